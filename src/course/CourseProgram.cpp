/*
 * Fills the programming stage from its layout and turns its buttons into ways to the manual, the
 * joystick or the programming screen. initUI finds the labels that initData then writes to, so it
 * has to run first, and both the texts and the tip depend on the id and info stored by create. The
 * pages it opens join the running scene instead of becoming children of this one. Going back to
 * the manual replaces the page, while the joystick opens over it.
 */
#include "course/CourseProgram.h"

#include <new>

#include "ble/BlueCommon.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseFolder.h"
#include "course/CourseScreens.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "shell/JoystickLayer.h"
#include "ui/CacheGifData.h"
#include "ui/DialogFactory.h"

using engine::ui::Button;

CourseProgram* CourseProgram::create(int courseId, CourseInfoMap info) {
    CourseProgram* page = new (std::nothrow) CourseProgram();
    if (!page) return nullptr;
    page->setCourseId(courseId);
    page->setCourseInfo(std::move(info));
    // The layout loads first, and init() is skipped when that fails. Either failure falls through
    // to the delete below, before the page has been autoreleased.
    if (page->initCsb(kLayout) && page->init()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

std::string CourseProgram::tipPath(int courseId) { return CourseFolder::path(courseId, true) + "course_a3.gif"; }

void CourseProgram::initUI() {
    // A name that is missing, or that belongs to a node of another type, leaves the pointer null,
    // and initData then skips that text.
    title_ = dynamic_cast<engine::ui::Text*>(getNodeByName("title"));
    description_ = dynamic_cast<engine::ui::Text*>(getNodeByName("des"));
}

void CourseProgram::initData() {
    if (description_) description_->setString(courseInfo_.text("programdesc"));
    if (title_) title_->setString(courseInfo_.text("name"));
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(tipPath(courseId_));
    engine::Node* holder = getNodeByName("tip");
    auto* tip = new (std::nothrow) CacheGifData();
    // The tests run left to right, so init() is tried only with an object, a resolved path and a
    // holder at hand. One delete serves every failure, since deleting null does nothing, and the
    // page goes on without a tip.
    if (!tip || path.empty() || !holder || !tip->init(path)) {
        delete tip;
        return;
    }
    tip->autorelease();
    tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // These coordinates are in the holder's space; with the anchor at the centre, they place the
    // middle of the tip.
    tip->setPosition(435.0f, 500.0f);
    tip->setScale(0.8f);
    holder->addChild(tip);
}

void CourseProgram::initClick() {
    // Half of what the visible width has beyond 2048. At 2400 the shift is 1200 - 1024 = 176, so
    // return and last move 176 to the left; at 2048 they stay, and on a narrower view the shift is
    // negative and moves them right.
    const float shift = engine::Director::getInstance()->getVisibleSize().width * 0.5f - 1024.0f;
    auto* back = dynamic_cast<Button*>(getNodeByName("return"));
    auto* last = dynamic_cast<Button*>(getNodeByName("last"));
    for (Button* button : {back, last}) {
        if (button) button->setPositionX(button->getPositionX() - shift);
    }
    if (back) {
        back->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_CLOSE, false);
            removeFromParent();
        });
    }
    if (last) {
        last->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            engine::Node* manual = CourseScreens::getInstance()->manual(courseId_, courseInfo_, false);
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            // The page goes only when the manual has come in its place.
            if (!manual || !scene) return;
            scene->addChild(manual);
            removeFromParent();
        });
    }
    if (auto* next = dynamic_cast<Button*>(getNodeByName("next"))) {
        next->setEnabled(false);
        next->setVisible(false);
    }
    auto* startBtn = dynamic_cast<Button*>(getNodeByName("startBtn"));
    auto* operateBtn = dynamic_cast<Button*>(getNodeByName("operateBtn"));
    CommonManager* common = CommonManager::getInstance();
    if (startBtn) startBtn->setTitleText(common->getStringByName("programming"));
    if (operateBtn) operateBtn->setTitleText(common->getStringByName("operate"));
    // The flag comes from the course manager's record, not from the page's copy of the info. A
    // course without it still shows its texts and tip, but neither of the two buttons.
    const bool programmable = CourseManager::getInstance()->getCourseInfo(courseId_).isProgram;
    for (Button* button : {operateBtn, startBtn}) {
        if (button) button->setVisible(programmable);
    }
    if (operateBtn) operateBtn->addClickEventListener([this](engine::Ref*) { operate(); });
    if (startBtn) {
        startBtn->addClickEventListener([this](engine::Ref*) {
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
            openProgramming(courseId_);
        });
    }
    BaseCsbLayer::initClick();
}

void CourseProgram::hideStage() {
    // initClick has already hidden next, so after it has run only last changes here.
    for (const char* name : {"last", "next"}) {
        if (engine::Node* button = getNodeByName(name)) button->setVisible(false);
    }
}

// Nothing resumes the checks after a request, so the user presses again and they restart from the
// top. With Bluetooth off and the location permission missing, the first press asks for Bluetooth,
// the second for the permission, and only a third gets as far as the connection.
void CourseProgram::operate() {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    BlueService* blue = BlueService::getInstance();
    if (!blue->isBluetoothEnable()) {
        blue->enableBluetooth();
        return;
    }
    if (!blue->isGPSEnable()) {
        blue->enableGPS();
        return;
    }
    if (!blue->checkLocationPermission()) {
        blue->requestLocationPermission();
        return;
    }
    if (blue->getIsConnected()) {
        openJoystick();
        return;
    }
    CommonManager* common = CommonManager::getInstance();
    DialogFactory::getInstance()->showDialog(
        common->getStringByName("toast"), common->getStringByName("ble_disconnect"),
        [](int button) {
            // The handler captures nothing, so it does not need the page to be still open when the
            // answer comes; the running scene is looked up at that moment. Answers other than 1 do
            // nothing.
            if (button != 1) return;
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            BlueCommon* host = BlueCommon::create(BLUE_TYPE_SCAN);
            // Order 1 draws the scan page above siblings added with the default order 0.
            if (scene && host) scene->addChild(host, 1);
        },
        nullptr, false, "dialog", "OK", "Cancel");
}

void CourseProgram::openJoystick() {
    // Above the page, which stays open underneath and closes with its own buttons.
    JoystickLayer::openOn(engine::Director::getInstance()->getRunningScene());
}

// Static and driven by its argument alone, so a caller can go straight to a course's tutorial
// without opening this page.
ProgrammingMainLayer* CourseProgram::openProgramming(int courseId) {
    // The running scene's screen when there is one, else a new one added to it.
    ProgrammingMainLayer* screen = ProgramControl::screen();
    if (screen) screen->cutScenes(courseId);
    return screen;
}
