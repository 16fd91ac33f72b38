/*
 * Runs the home scene from construction through the wheel's intro to touch, title-bar and back-key
 * handling. build() leads to init(), where initUI() starts the intro; its end calls
 * menuCallBack(), which shows the title bar, puts the wheel in its working place and lowers busy_,
 * at once for the guide or after a short swing. Until then touches are claimed but ignored.
 * Afterwards a touch turns the wheel by changing angle_, the scene's own record of the wheel's
 * rotation, and its end snaps to a multiple of 120 degrees or taps the entry on top. Code that
 * rotates menu_ must keep angle_ in step.
 */
#include "shell/MainMenuScene.h"

#include <cmath>
#include <new>

#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "course/CoursePlayVideo.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "platform/DataTolstatService.h"
#include "platform/ToolService.h"
#include "settings/SettingLayer.h"
#include "settings/UserInfoLayer.h"
#include "shell/ExitDialog.h"
#include "shell/MainGuide.h"
#include "shell/MainMenu.h"
#include "shell/SceneBuild.h"
#include "ui/ClipLayer.h"
#include "ui/NoticeDialog.h"

namespace {

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

bool guideSeen() { return engine::UserDefault::getInstance()->getBoolForKey(MainGuide::kDoneKey, false); }

// A non-negative draw of the engine's shared source.
int draw() { return static_cast<int>(engine::Random::getInstance()->next() & 0x7fffffffu); }

// The clockwise angle of a point about the pivot, in degrees by the rule's 3.14.
float turnOf(const engine::Vec2& point, const engine::Vec2& pivot) {
    // Passing x before y to atan2 puts zero straight up and makes clockwise positive, as node
    // rotation is. With the pivot at (500, 0), a finger at (600, 400) gives atan2(100, 400), about
    // 14 degrees. The jump from 180 to -180 lies straight below the pivot; the wheel's pivot has
    // height 0, so a finger above it does not cross the jump.
    return std::atan2(point.x - pivot.x, point.y - pivot.y) / 3.14f * 180.0f;
}

void addToRunningScene(engine::Node* layer) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene && layer) scene->addChild(layer);
}

}  // namespace

MainMenuScene* MainMenuScene::build() { return build(Decoration()); }

MainMenuScene* MainMenuScene::build(const Decoration& decoration) {
    auto* scene = new (std::nothrow) MainMenuScene();
    if (!scene) return nullptr;
    // Set before finishSceneBuild() because initUI() reads the counts while init() runs.
    scene->decoration_ = decoration;
    scene->angle_ = 0.0f;
    scene->busy_ = true;
    return finishSceneBuild(scene);
}

bool MainMenuScene::init() {
    if (!engine::Scene::init()) return false;
    // initUI() comes first: initClick() attaches to the buttons it finds, and the listeners use
    // menu_ without a null test.
    if (!initUI()) return false;
    initClick();
    // busy_ is still true here, so this call only shows or hides the notice button; the dialog can
    // come no earlier than the end of the intro.
    showNotice();
    initTitle();
    // One finger at a time reaches the home (and what is opened over it later lies above this).
    if (ClipLayer* clip = ClipLayer::create()) addChild(clip);
    VoiceManager* voice = VoiceManager::getInstance();
    voice->playVoice(VOICE_POWER_ON);
    voice->playVoiceNavigation("AppName");
    return true;
}

void MainMenuScene::onEnter() {
    DataTolstatService::getInstance()->recordPage("main");
    engine::Scene::onEnter();
}

void MainMenuScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    ToolService::getInstance()->checkUpdate();
}

bool MainMenuScene::initUI() {
    CommonManager* common = CommonManager::getInstance();
    const engine::Size visible = visibleSize();
    engine::Node* layout = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!layout) return false;
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(visible.width / 2, visible.height / 2);
    layout->setName("main");
    layout->setContentSize(visible);
    common->changeCsb(layout, false);
    addChild(layout);

    if (engine::Node* title = layout->getChildByName("title")) {
        // Hidden during the intro; menuCallBack() shows it again.
        title->setVisible(false);
        common->changeCsbTitle(title);
        blueButton_ = dynamic_cast<engine::ui::Button*>(title->getChildByName("blue"));
        noticeButton_ = dynamic_cast<engine::ui::Button*>(title->getChildByName("notice"));
        setButton_ = dynamic_cast<engine::ui::Button*>(title->getChildByName("set"));
        userButton_ = dynamic_cast<engine::ui::Button*>(title->getChildByName("user"));
    }
    // A button missing from the layout stays null and simply gets no listener; the same holds for
    // the three in initClick().
    if (noticeButton_) {
        noticeButton_->addClickEventListener([this](engine::Ref*) {
            DataTolstatService::getInstance()->recordCountEvent("notice_btn");
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
            if (NoticeDialog* notice = NoticeDialog::create()) addChild(notice);
        });
    }

    for (int i = 0; i < decoration_.clouds; ++i) {
        addDecoration(layout, "ui/mainmenu/icon_mainmenu_cloud.png", 0.1f * visible.height);
    }
    for (int i = 0; i < decoration_.stars; ++i) {
        addDecoration(layout, "ui/mainmenu/icon_mainmenu_star.png", 0.35f * visible.height);
    }

    auto* menu = new (std::nothrow) MainMenu();
    if (!menu) return false;
    menu->setIntroEnded(nullptr);
    menu->setBusy(false);
    if (!menu->init()) {
        // autorelease() has not been called yet at this point, so a wheel that fails init() is
        // deleted by hand.
        delete menu;
        return false;
    }
    menu->autorelease();
    menu_ = menu;
    // Half size in the middle of the screen is for the intro only; menuCallBack() sets the working
    // scale and place.
    menu_->setScale(0.5f);
    menu_->setPosition(visible.width / 2, visible.height / 2);
    // Set before playAni(), whose last step calls it. This is the only way from the intro to
    // menuCallBack().
    menu_->setIntroEnded([this] { menuCallBack(); });
    menu_->playAni(true);
    busy_ = true;
    addChild(menu_);
    return true;
}

// Adds one picture that drifts outward from a pivot on the vertical centre line, growing from
// nothing to double size. The holder carries the direction, so the picture only ever moves along
// the holder's own y axis.
void MainMenuScene::addDecoration(engine::Node* layout, const char* picture, float pivotHeight) {
    const float width = visibleSize().width;
    engine::Node* holder = engine::Node::create();
    holder->setPosition(0.5f * width, pivotHeight);
    const int r1 = draw();
    const int r2 = draw();
    // Gives -80 up to just under 80 degrees: a fraction below 1 plus a whole number from 0 to 7,
    // times 20, minus 80. With r1 = 50 and r2 = 3 that is 3.495 x 20 - 80, about -10 degrees.
    holder->setRotation(static_cast<float>((r1 % 101 / 101.0 + r2 % 8) * 20.0 - 80.0));
    engine::ui::ImageView* image = engine::ui::ImageView::create(picture);
    if (image) {
        image->setPosition(0.0f, 0.0f);
        image->setScale(0.0f);
        holder->addChild(image);
        const int r3 = draw();
        const int r4 = draw();
        // Between 0 and just under 12 seconds, for example (0.495 + 60) / 10, about 6 seconds. The
        // wait is inside the repeated sequence, so each picture keeps its own period of wait plus
        // 12 seconds and they do not drift in step.
        const auto wait = static_cast<float>((r3 % 101 / 101.0 + r4 % 120) / 10.0);
        // After the flight, Place and the zero-length ScaleTo put the picture back at the pivot
        // with no size, so the next round starts unseen.
        image->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(wait),
            engine::Spawn::create(engine::ScaleTo::create(12.0f, 2.0f), engine::MoveTo::create(12.0f, engine::Vec2(0, 2048))),
            engine::Place::create(engine::Vec2(0.0f, 0.0f)), engine::ScaleTo::create(0.0f, 0.0f))));
    }
    layout->addChild(holder);
}

void MainMenuScene::initClick() {
    auto* dispatcher = getEventDispatcher();
    if (blueButton_) {
        blueButton_->addClickEventListener([](engine::Ref*) {
            DataTolstatService::getInstance()->recordCountEvent("ble_btn");
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
            CommonManager::getInstance()->initBlue();
        });
    }
    if (setButton_) {
        setButton_->addClickEventListener([](engine::Ref*) {
            DataTolstatService::getInstance()->recordCountEvent("set_btn");
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
            // Built by hand: until autorelease() hands it over, a failed init() must delete it.
            // Deleting null, after a failed allocation, has no effect.
            auto* settings = new (std::nothrow) SettingLayer();
            if (!settings || !settings->init()) {
                delete settings;
                return;
            }
            settings->autorelease();
            addToRunningScene(settings);
        });
    }
    if (userButton_) {
        userButton_->addClickEventListener([](engine::Ref*) {
            DataTolstatService::getInstance()->recordCountEvent("user_btn");
            VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
            addToRunningScene(UserInfoLayer::create());
        });
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
        if (key == engine::EventKeyboard::KeyCode::KEY_BACK) onBackKey();
    };
    keys->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    // The event can come at any time. During the intro it only updates the button, since
    // showNotice() tests busy_ before it opens the dialog.
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("checkNotice", [this](engine::EventCustom*) { showNotice(); }), this);
    dispatcher->addEventListenerWithSceneGraphPriority(engine::EventListenerCustom::create("changeLanguage",
                                                                                          [this](engine::EventCustom*) {
                                                                                              menu_->initData();
                                                                                              initTitle();
                                                                                          }),
                                                       this);
}

void MainMenuScene::initTitle() {
    engine::Node* layout = getChildByName("main");
    engine::Node* title = layout ? layout->getChildByName("title") : nullptr;
    auto* text = title ? dynamic_cast<engine::ui::ImageView*>(title->getChildByName("titleTx")) : nullptr;
    if (!text) return;
    // Shown at the picture's own size.
    text->ignoreContentAdaptWithSize(true);
    text->loadTexture(CommonManager::getInstance()->getResByName("ui/mainmenu/mainmenu_title"));
}

// The button follows whether a notice is ready. The dialog also needs the intro to be over and the
// guide to have been finished once, so a first run shows the button without the dialog.
void MainMenuScene::showNotice() {
    if (!CommonManager::getInstance()->getNoticeIsReady()) {
        if (noticeButton_) noticeButton_->setVisible(false);
        return;
    }
    if (noticeButton_) noticeButton_->setVisible(true);
    if (busy_ || !guideSeen()) return;
    addToRunningScene(NoticeDialog::create());
}

void MainMenuScene::menuCallBack() {
    const engine::Size visible = visibleSize();
    if (engine::Node* layout = getChildByName("main")) {
        if (engine::Node* title = layout->getChildByName("title")) title->setVisible(true);
    }
    menu_->setScale(1.0f);
    // The pivot moves to the middle of the bottom edge, so only the upper part of the wheel is on
    // screen.
    menu_->setPosition(0.5f * visible.width, 0.0f);
    // 120 degrees is position 1, so the joystick entry is on top when the home opens.
    menu_->setRotation(120.0f);
    if (guideSeen()) {
        // Swings to 180 degrees and back, 2.5 seconds in all. busy_ stays true until the final
        // callback, because a finger turning the wheel meanwhile would work against these actions.
        menu_->runAction(engine::Sequence::create(engine::RotateTo::create(1.0f, 180.0f), engine::DelayTime::create(0.5f),
                                                  engine::RotateTo::create(1.0f, 120.0f), engine::CallFunc::create([this] {
                                                      angle_ = 120.0f;
                                                      busy_ = false;
                                                      showNotice();
                                                  })));
        return;
    }
    // The rotation was set above without touching angle_, so the record is brought level before
    // touches are let in.
    angle_ = 120.0f;
    busy_ = false;
    if (MainGuide* guide = MainGuide::create()) addChild(guide);
}

bool MainMenuScene::isIgnored(const engine::Touch* touch) const {
    for (const engine::Touch* t : ignored_) {
        if (t == touch) return true;
    }
    return false;
}

void MainMenuScene::forget(const engine::Touch* touch) {
    for (auto it = ignored_.begin(); it != ignored_.end(); ++it) {
        if (*it == touch) {
            ignored_.erase(it);
            return;
        }
    }
}

bool MainMenuScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (busy_) {
        // Claimed although unused, so that its end also arrives and forget() can drop the pointer.
        // Left in the list, it would silence a later touch that has the same address.
        ignored_.push_back(touch);
        return true;
    }
    moved_ = false;
    // Between touches angle_ is a whole multiple of 120, so the division is exact for negative
    // turns too: -240 gives -2. The value is the position the touch starts from, which its end
    // steps away from or returns to.
    index_ = static_cast<int>(angle_) / 120;
    return true;
}

void MainMenuScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (busy_ || isIgnored(touch)) return;
    const engine::Vec2 pivot = menu_->getPosition();
    // Adds the angle the finger swept since its last report, so the wheel follows from wherever it
    // was gripped, and angle_ can grow past 360 or below 0.
    angle_ += turnOf(touch->getLocation(), pivot) - turnOf(touch->getPreviousLocation(), pivot);
    menu_->setRotation(angle_);
    // Never cleared within a touch: a finger that strays over 20 and comes back still counts as a
    // drag and opens nothing.
    if (touch->getLocation().distance(touch->getStartLocation()) > kMoveSlack) moved_ = true;
}

void MainMenuScene::snapTo(float target) {
    menu_->runAction(engine::RotateBy::create(kSnapSeconds, target - angle_));
    // Takes the target at once, while the picture needs kSnapSeconds to get there. The turn is
    // relative, so it must be worked out from the old angle_ first.
    angle_ = target;
}

void MainMenuScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Tested before busy_, so that an ignored touch leaves the list even if the intro is still
    // running when it ends.
    if (isIgnored(touch)) {
        forget(touch);
        return;
    }
    if (busy_) return;
    const float here = static_cast<float>(index_) * 120.0f;
    if (moved_) {
        const float dx = touch->getLocation().x - touch->getStartLocation().x;
        // A drag moves one position at most, counted from where the touch began. From position 1,
        // with angle_ dragged to 134, a travel of 80 to the right snaps to 240 (a turn of 106), 80
        // to the left snaps to 0, and 30 either way goes back to 120.
        snapTo(dx > kDragStep ? here + 120.0f : dx < -kDragStep ? here - 120.0f : here);
        VoiceManager::getInstance()->playVoice(VOICE_SWITCH);
        return;
    }
    // A tap can still have turned the wheel a little, within the 20 allowed, so it is set straight
    // first.
    snapTo(here);
    const engine::Size visible = visibleSize();
    const engine::Vec2 at = touch->getLocation();
    const bool inside = at.x >= 0.2f * visible.width && at.x <= 0.8f * visible.width && at.y >= 0.15f * visible.height &&
                        at.y <= 0.75f * visible.height;
    // The remainder keeps its sign: position 4 gives 1, position -1 gives -1, and onClickByIndex()
    // turns the latter into 2.
    if (inside) menu_->onClickByIndex(index_ % 3);
}

// Treated as an end, so an ignored touch leaves the list and a half-turned wheel still settles on
// a position.
void MainMenuScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

// The first rule that matches wins. An exit dialog already up, or one of the two layers named
// below, uses up the key with no effect; a playing course video is left next; "firmwareUpdate"
// then blocks the key too. Only when none of these is found does the exit dialog open. A new layer
// with its own back behaviour needs its test before that last line.
void MainMenuScene::onBackKey() {
    if (getChildByName(ExitDialog::kName)) return;
    for (const char* blocking : {"WebPropLayer", "BlueConnet"}) {
        if (KelTool::getNodeByName(blocking, this)) return;
    }
    if (auto* video = dynamic_cast<CoursePlayVideo*>(KelTool::getNodeByName(CoursePlayVideo::kName, this))) {
        video->exit();
        return;
    }
    if (KelTool::getNodeByName("firmwareUpdate", this)) return;
    ExitDialog::show();
}
