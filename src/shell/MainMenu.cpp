/*
 * Builds the wheel of three entries from its layout, animates it and opens the screen behind the
 * entry the home scene taps. init() leads through initUI() to the captions; playAni() is a
 * separate call for the owner and ends in the callback given to setIntroEnded(), followed by the
 * idle loops of playAnimation(). The intro raises busy_ and lowers it just before that callback,
 * and the three openers refuse to open while it is set. Taps come in through onClickByIndex(), and
 * an opener calls opened() once its screen is up, so the count and the last entry follow screens
 * shown, not taps.
 */
#include "shell/MainMenu.h"

#include <string>

#include "ble/BlueCommon.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "course/CourseMenu.h"
#include "engine/action/CallFunc.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/DataTolstatService.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "shell/JoystickLayer.h"
#include "ui/DialogFactory.h"

namespace {

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// The child of "main" and the idle loop it plays.
struct IdleLoop {
    const char* child;
    const char* animation;
};

// playAnimation() gives each row a timeline of its own, so rows can share an animation name. A row
// whose child is absent from the layout is skipped there.
const IdleLoop kIdleLoops[] = {
    {"elementBtn", "balloon_animation0"}, {"balloon_s", "balloon_animation0"}, {"honey", "honey_animation0"},
    {"classBtn", "classBtn_animation0"},  {"Image_1", "classBtn_animation0"},  {"Image_2", "classBtn_animation0"},
    {"Image_3", "classBtn_animation0"},   {"Image_4", "classBtn_animation0"},  {"ship", "ship_animation0"},
    {"bub", "ship_animation0"},           {"operateBtn", "ship_animation0"},
};

// Does nothing when the button or its text node is missing or of another type. With centred false
// the alignment stays as the layout has it.
void caption(engine::ui::Button* button, const char* node, const char* key, float size, bool centred) {
    if (!button) return;
    auto* text = dynamic_cast<engine::ui::Text*>(button->getChildByName(node));
    if (!text) return;
    text->setString(CommonManager::getInstance()->getStringByName(key));
    if (centred) {
        text->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        text->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    }
    text->setFontSize(size);
}

}  // namespace

bool MainMenu::init() {
    if (!engine::Layer::init()) return false;
    // No size: the wheel turns and scales about its position.
    setContentSize(engine::Size(0.0f, 0.0f));
    return initUI();
}

bool MainMenu::initUI() {
    engine::Node* root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    // Only a missing layout fails init(). A missing button just leaves its pointer null, which the
    // loop below and caption() both test for.
    if (!root) return false;
    // main() finds the root again by this name, so the two strings must stay equal.
    root->setName("main");
    root->setPosition(0.0f, 0.0f);
    addChild(root);
    operateButton_ = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("operateBtn", this));
    classButton_ = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("classBtn", this));
    elementButton_ = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("elementBtn", this));
    // The home scene decides what a touch does; the buttons let it through.
    for (engine::ui::Button* button : {operateButton_, classButton_, elementButton_}) {
        if (button) button->setEnabled(false);
    }
    initData();
    return true;
}

engine::Node* MainMenu::main() const { return getChildByName("main"); }

void MainMenu::initData() {
    const int language = CommonManager::getInstance()->language;
    // Languages 0 and 1 get captions of size 100, other values 50. The home scene calls this
    // method again on "changeLanguage", so it sets text and size afresh each time.
    const float size = language == 0 || language == 1 ? 100.0f : 50.0f;
    caption(operateButton_, "operateTx", "operate", size, true);
    caption(elementButton_, "operateTx_0", "programming", size, false);
    caption(classButton_, "classTx", "course", size, false);
}

void MainMenu::playAni(bool start) {
    if (!start) return;
    engine::Node* root = main();
    engine::Timeline* timeline = root ? engine::LayoutLoader::getInstance()->createTimeline(kLayout) : nullptr;
    if (!timeline) return;
    // The hook is set before the timeline starts. From here the intro runs as a chain: last frame,
    // home music, turning of the root, callback, idle loops.
    timeline->setLastFrameCallFunc([this] {
        VoiceManager::getInstance()->playBackgroundMusic(MUSIC_HOME, true);
        engine::Node* wheel = main();
        if (!wheel) return;
        // 1080 degrees is 3 x 360, so the root ends upright and the rotation the scene gives to
        // the whole MainMenu alone decides which entry is on top.
        wheel->runAction(engine::Sequence::create(engine::RotateTo::create(kIntroTurnSeconds, 1080.0f),
                                                  engine::CallFunc::create([this] {
                                                      if (introEnded_) {
                                                          // Lowered before the callback, so that whatever the
                                                          // callback starts can already open an entry.
                                                          busy_ = false;
                                                          introEnded_();
                                                      }
                                                      playAnimation();
                                                  })));
    });
    timeline->gotoFrameAndPlay(0, kIntroFrames, false);
    busy_ = true;
    root->runAction(timeline);
}

void MainMenu::playAnimation() {
    engine::Node* root = main();
    if (!root) return;
    auto* loader = engine::LayoutLoader::getInstance();
    for (const IdleLoop& loop : kIdleLoops) {
        engine::Node* child = root->getChildByName(loop.child);
        engine::Timeline* timeline = child ? loader->createTimeline(kLayout) : nullptr;
        if (!timeline) continue;
        child->runAction(timeline);
        timeline->play(loop.animation, true);
    }
    // "honey" runs a second timeline beside its row in the table: frames 0 to 5 of its own layout,
    // looped.
    engine::Node* honey = root->getChildByName("honey");
    engine::Timeline* wings = honey ? loader->createTimeline(kHoneyLayout) : nullptr;
    if (wings) {
        honey->runAction(wings);
        wings->gotoFrameAndPlay(0, 5, true);
    }
}

MainMenu::Entry MainMenu::entryAt(int position) {
    // The % operator keeps the sign of the left operand: -4 % 3 is -1, which becomes 2 (courses),
    // while 4 % 3 is 1 (joystick).
    const int i = position % 3;
    return static_cast<Entry>(i < 0 ? i + 3 : i);
}

const char* MainMenu::entryName(Entry entry) {
    switch (entry) {
    case kProgramming: return "programming";
    case kJoystick: return "joystick";
    default: return "courses";
    }
}

engine::ui::Button* MainMenu::getEntryButton(Entry entry) const {
    switch (entry) {
    case kProgramming: return elementButton_;
    case kJoystick: return operateButton_;
    default: return classButton_;
    }
}

void MainMenu::onClickByIndex(int i) {
    // The home scene passes a remainder of 3, between -2 and 2, so adding 3 once is enough: -1
    // becomes 2. A value still outside 0 to 2 opens nothing.
    if (i < 0) i += 3;
    engine::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
    switch (i) {
    case kProgramming: openProgramming(); break;
    case kJoystick: openJoystick(); break;
    case kCourses: openCourses(); break;
    default: break;
    }
}

void MainMenu::opened(Entry entry) {
    ++openedCount_;
    lastOpened_ = entry;
}

void MainMenu::openProgramming() {
    // Counted before the busy test, so a tap that is turned away is still recorded; the other two
    // openers do the same.
    DataTolstatService::getInstance()->recordCountEvent("program_btn");
    engine::Scene* scene = runningScene();
    if (busy_ || !scene) return;
    // A programming screen already in the scene is found by name and used again. Only a new one is
    // named, added and given the next dialogZOrder, while cutScenes(0) runs for both.
    auto* screen = dynamic_cast<ProgrammingMainLayer*>(scene->getChildByName("ProgrammingMainLayer"));
    if (!screen) {
        screen = ProgrammingMainLayer::create();
        if (!screen) return;
        CommonManager* common = CommonManager::getInstance();
        screen->setName("ProgrammingMainLayer");
        scene->addChild(screen, ++common->dialogZOrder);
    }
    screen->cutScenes(0);
    VoiceManager::getInstance()->playVoice(VOICE_SELECT);
    VoiceManager::getInstance()->playVoiceNavigation("programming");
    opened(kProgramming);
}

void MainMenu::openJoystick() {
    DataTolstatService::getInstance()->recordCountEvent("operate_btn");
    if (busy_) return;
    BlueService* link = BlueService::getInstance();
    // The conditions are tested one per tap, in order: Bluetooth on, GPS on, location permission,
    // device connected. The first that fails starts its own request and returns; nothing resumes
    // the opening here, so the next tap tests from the top again.
    if (!link->isBluetoothEnable()) {
        link->enableBluetooth();
        return;
    }
    if (!link->isGPSEnable()) {
        link->enableGPS();
        return;
    }
    if (!link->checkLocationPermission()) {
        link->requestLocationPermission();
        return;
    }
    CommonManager* common = CommonManager::getInstance();
    if (!link->getIsConnected()) {
        DialogFactory::getInstance()->showDialog(common->getStringByName("toast"), common->getStringByName("ble_disconnect"),
                                                 &MainMenu::onConnectPromptConfirmed, nullptr, false, "dialog");
        return;
    }
    // The sound, the music and opened() wait until the layer is really up.
    if (!JoystickLayer::openOn(runningScene())) return;
    VoiceManager* voice = VoiceManager::getInstance();
    voice->playVoice(VOICE_SELECT);
    voice->playBackgroundMusic(MUSIC_JOYSTICK, true);
    voice->playVoiceNavigation("operate");
    opened(kJoystick);
}

void MainMenu::onConnectPromptConfirmed(int button) {
    // Runs when the prompt is answered, later than the tap, so the running scene is looked up here
    // and not carried over. Any button but 1 leaves things as they are.
    if (button != 1) return;
    engine::Scene* scene = runningScene();
    BlueCommon* host = BlueCommon::create(BLUE_TYPE_SCAN);
    if (scene && host) scene->addChild(host, 1);
}

void MainMenu::openCourses() {
    DataTolstatService::getInstance()->recordCountEvent("usage_btn");
    if (busy_) return;
    KelTool::kelLog("class");
    engine::Scene* scene = runningScene();
    CourseMenu* menu = CourseMenu::create();
    if (!scene || !menu) return;
    scene->addChild(menu);
    VoiceManager* voice = VoiceManager::getInstance();
    voice->playVoice(VOICE_SELECT);
    voice->playBackgroundMusic(MUSIC_COURSE, true);
    voice->playVoiceNavigation("course");
    opened(kCourses);
}
