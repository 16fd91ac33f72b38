/*
 * Builds one course card from its layout and opens the share editor when its button is tapped.
 * create stores the course id and the callback, then runs the initialisation; initUI finds the
 * nodes that initData fills and initClick wires. A tap puts the course folder in front of the
 * search paths, opens the editor above the card, then runs the callback.
 */
#include "course/MyShareItem.h"

#include <new>

#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/ChoiceSupport.h"
#include "course/ShareEdit.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"

MyShareItem* MyShareItem::create(int courseId, std::function<void()> callback) {
    auto* item = new (std::nothrow) MyShareItem();
    if (!item) return nullptr;
    // Set before initialisation because initData reads the id for the texts and the picture path.
    item->courseId = courseId;
    item->callBack = std::move(callback);
    if (item->initCsb(kLayout) && item->init()) {
        item->autorelease();
        return item;
    }
    // Not yet autoreleased on this path, so the item has to be deleted here.
    delete item;
    return nullptr;
}

void MyShareItem::initUI() {
    if (layoutRoot) {
        const engine::Size size = layoutRoot->getContentSize();
        // The node takes the layout's size, with the layout root placed at the middle of that
        // area.
        layoutRoot->setPosition(size.width * 0.5f, size.height * 0.5f);
        setContentSize(size);
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon = KelTool::getNodeByName("icon", this);
    name = KelTool::getNodeByName("name", this);
    num = KelTool::getNodeByName("num", this);
    btn = KelTool::getNodeByName("btn", this);
}

void MyShareItem::initData() {
    const CourseListInfo info = CourseManager::getInstance()->getCourseInfo(courseId);
    if (auto* text = dynamic_cast<engine::ui::Text*>(num)) text->setString(KelTool::intToString(info.courseId));
    if (auto* text = dynamic_cast<engine::ui::Text*>(name)) text->setString(info.name);
    if (auto* picture = dynamic_cast<engine::ui::ImageView*>(icon)) {
        picture->loadTexture(engine::FileUtils::getInstance()->getWritablePath() + "course/base/" +
                             std::to_string(courseId) + "/course_a4.png");
    }
}

void MyShareItem::initClick() {
    if (auto* button = dynamic_cast<engine::ui::Widget*>(btn)) {
        button->addClickEventListener([this](engine::Ref*) { open(); });
    }
}

void MyShareItem::open() {
    // Holds the item until the end of the method, so that callBack can still be read if opening
    // the editor or the callback itself drops the item from its parent.
    engine::RefPtr<MyShareItem> keep(this);
    VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
    auto* files = engine::FileUtils::getInstance();
    files->setSearchResolutionsOrder({});
    // Added at the front and before the editor is created, so files looked up by plain name come
    // from this course first.
    files->addSearchPath(files->getWritablePath() + "/course/base/" + std::to_string(courseId) + "/", true);
    if (ShareEdit* editor = ShareEdit::create()) {
        editor->initOther(courseId);
        ChoiceSupport::addAbove(this, editor);
    }
    if (callBack) callBack();
}
