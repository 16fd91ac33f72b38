/*
 * Assembles a course's share card, leaving the builder's fields, captions and photo to
 * ShareCardCore, which also holds the course id. The page keeps the course info, writes the title
 * from it and wires return, share and last, then has the core wire its own buttons. Sharing works
 * from the card as drawn: the node "all" is captured to a file, and a chooser with text made from
 * the card's labels opens above the page.
 */
#include "course/CourseShare.h"

#include <new>

#include "core/Voice_Type.h"
#include "course/ChoiceSupport.h"
#include "course/CourseProgram.h"
#include "course/CourseScreens.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "platform/DataTolstatService.h"
#include "ui/ShareChoice.h"

CourseShare* CourseShare::create(int courseId, const CourseInfoMap& info) {
    auto* card = new (std::nothrow) CourseShare();
    if (!card) return nullptr;
    // The id has to be in the core before initData runs, because it selects the stored stage that
    // fills the card.
    card->setCourseId(courseId);
    card->setCourseInfo(info);
    if (card->initCsb(kLayout) && card->init()) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

void CourseShare::registerOpener() {
    CourseScreens::getInstance()->setShareCardOpener(
        [](int courseId, const CourseInfoMap& info) -> engine::Node* { return create(courseId, info); });
}

void CourseShare::initData() {
    core.fill(CourseManager::getInstance()->getCourseStage(getCourseId()));
    if (auto* label = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) label->setString(courseInfo.text("name"));
    core.showCaptions();
}

void CourseShare::initClick() {
    // The same edge correction as on the programming page: a visible width of 2448 gives 1224 -
    // 1024 = 200, so both buttons move 200 to the left.
    const float shift = engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024;
    for (const char* edge : {"return", "last"}) {
        if (engine::Node* button = getNodeByName(edge)) button->setPositionX(button->getPositionX() - shift);
    }
    ChoiceSupport::onClick(this, "return", [this] { removeFromParent(); }, VOICE_CLOSE);
    ChoiceSupport::onClick(this, "share", [this] { share(); });
    ChoiceSupport::onClick(this, "last", [this] {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        // The new page takes its own copy of the info, so it does not depend on this card, which
        // goes right after.
        CourseProgram* page = CourseProgram::create(getCourseId(), courseInfo);
        if (scene && page) scene->addChild(page);
        removeFromParent();
    });
    core.wireButtons();
    BaseCsbLayer::initClick();
}

void CourseShare::onEnter() {
    DataTolstatService::getInstance()->recordCalculateEvent("course_program", getCourseId());
    BaseCsbLayer::onEnter();
}

void CourseShare::hideStage() {
    if (engine::Node* next = getNodeByName("next")) next->setVisible(false);
}

void CourseShare::share() {
    engine::Node* all = getNodeByName("all");
    // A layout without "all" gives no picture and leaves by the same early return as a failed
    // save, so the chooser does not open without a saved capture.
    engine::Image* picture = all ? engine::utils::captureNode(all, 1.0f) : nullptr;
    // The path is the same for all courses, so the file stands for the latest capture only.
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kCaptureFile;
    if (!picture || !picture->saveToFile(path, false)) {
        engine::log("CourseShare: the capture %s was not saved; nothing is shared", path.c_str());
        return;
    }
    ShareChoice* chooser = ShareChoice::create();
    if (!chooser) return;
    chooser->setTitleString("");
    chooser->setContentString(ShareCardCore::shareText(core.labelText("title"), core.labelText("time")));
    ChoiceSupport::addAbove(this, chooser);
}
