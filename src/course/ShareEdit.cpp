/*
 * Fills and wires the share card layer of one course. initData sets the captions and placeholder
 * texts, initOther then lays the course's record and catalogue name over them, and initClick hooks
 * up the buttons. Most of the card's work is passed on to core, which is built on this layer.
 */
#include "course/ShareEdit.h"

#include "core/CommonManager.h"
#include "core/Voice_Type.h"
#include "course/ChoiceSupport.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "ui/ShareChoice.h"

ShareEdit* ShareEdit::create() { return createWithCsb<ShareEdit>(kLayout); }

void ShareEdit::initData() {
    CommonManager* common = CommonManager::getInstance();
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("maintitle"))) {
        title->setString(common->getStringByName("my_share"));
    }
    core.showCaptions();
    // Shown until initOther puts the course's own values there.
    for (const auto& [label, key] : {std::pair<const char*, const char*>{"name", "share_nameToast"}, {"desc", "share_descToast"}}) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(getNodeByName(label))) text->setString(common->getStringByName(key));
    }
}

void ShareEdit::initOther(int courseId) {
    core.setCourseId(courseId);
    auto* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "course/base/" + std::to_string(courseId);
    files->addSearchPath(folder, true);
    files->addSearchResolutionsOrder(folder + "/", true);
    courseInfo = files->getValueMapFromFile(folder + "/courseInfo.plist");
    // A course without a record gets a default one from this call, so the card has values to show;
    // that record reaches the stage file only when a later save writes the list.
    core.fill(CourseManager::getInstance()->getCourseStage(courseId));
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) {
        // The catalogue's own name, whatever the language.
        title->setString(CourseManager::getInstance()->getCourseInfo(courseId).name);
    }
}

void ShareEdit::initClick() {
    if (engine::Node* back = getNodeByName("return")) {
        // Shifts the button left by half of the visible width beyond 2048: at 2436 wide that is
        // 1218 - 1024 = 194, at 2048 nothing. The shift starts from the current position, so a
        // second call would add to it.
        back->setPositionX(back->getPositionX() - (engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024));
    }
    ChoiceSupport::onClick(this, "return", [this] { removeFromParent(); }, VOICE_CLOSE);
    ChoiceSupport::onClick(this, "share", [this] { share(); });
    core.wireButtons();
    BaseCsbLayer::initClick();
}

void ShareEdit::share() {
    ShareChoice* chooser = ShareChoice::create();
    if (!chooser) return;
    chooser->setTitleString("");
    // Reads the labels rather than the stored record, so the shared text follows what the card
    // shows.
    chooser->setContentString(ShareCardCore::shareText(core.labelText("title"), core.labelText("time")));
    ChoiceSupport::addAbove(this, chooser);
}
