/*
 * Builds the joystick screen, lays one handle per motor module in a grid and drives the scenery
 * around them. openOn runs init, which builds the layout before the handles because initList fills
 * the handle area that initUI creates. A scheduled step then calls updateMap, which spawns fish on
 * a random timer and scrolls the wave. The colour button pauses the handles and the layer, and
 * wakeUp resumes both, either when the module list closes or at once when it could not be opened.
 */
#include "shell/JoystickLayer.h"

#include <new>
#include <string>

#include "ble/DeviceList.h"
#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/action/BezierBy.h"
#include "engine/action/EaseAction.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/base/WeakPtr.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "platform/DataTolstatService.h"
#include "shell/JoystickGuide.h"
#include "shell/JoystickItem.h"

namespace {

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// A bounce that plays out unless the plant is already bouncing.
void bounceOnClick(engine::ui::Widget* plant, std::function<engine::ActionInterval*()> bounce) {
    plant->addClickEventListener([plant, bounce](engine::Ref*) {
        // bounce is a factory called for each accepted tap, so every run gets a fresh action.
        // Without the guard, a ScaleBy begun halfway through another would start from a squashed
        // size and could leave the plant misshapen.
        if (plant->getNumberOfRunningActions() == 0) plant->runAction(bounce());
    });
}

engine::ActionInterval* squash() {
    // Half width and one and a half height in 0.3 seconds; the reverse multiplies by 2 and 2/3, so
    // the plant is back at its own scale after 0.6 seconds.
    auto* sink = engine::ScaleBy::create(0.3f, 0.5f, 1.5f);
    return engine::Sequence::create(engine::EaseAction::sineIn(sink), engine::EaseAction::sineIn(sink->reverse()));
}

engine::ActionInterval* rock() {
    auto* turn = engine::RotateBy::create(0.2f, 20.0f);
    // Turns of +20, -20, -20 and +20 degrees add up to zero, so the plant ends at its starting
    // angle after 0.8 seconds. The clone keeps one action object from standing twice in the
    // sequence.
    return engine::Sequence::create(turn, turn->reverse(), turn->reverse(), turn->clone());
}

}  // namespace

JoystickLayer* JoystickLayer::openOn(engine::Node* parent) {
    if (!parent) return nullptr;
    auto* joystick = new (std::nothrow) JoystickLayer();
    if (!joystick || !joystick->init()) {
        // Before autorelease nothing else owns the object, so a failed init is cleaned up by hand;
        // delete accepts null when the allocation itself failed.
        delete joystick;
        return nullptr;
    }
    joystick->autorelease();
    parent->addChild(joystick, 0);
    return joystick;
}

bool JoystickLayer::init() {
    if (!engine::Layer::init()) return false;
    if (!initUI()) return false;
    initList();
    if (!engine::UserDefault::getInstance()->getBoolForKey(JoystickGuide::kDoneKey, false)) {
        if (JoystickGuide* guide = JoystickGuide::create()) addChild(guide, 10);
    }
    return true;
}

void JoystickLayer::onEnter() {
    DataTolstatService::getInstance()->recordPage("operations");
    engine::Layer::onEnter();
}

bool JoystickLayer::initUI() {
    layoutRoot_ = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!layoutRoot_) return false;
    const engine::Size visible = visibleSize();
    listView_ = dynamic_cast<engine::ui::ListView*>(layoutRoot_->getChildByName("scroll"));
    if (listView_) {
        listView_->setContentSize(visible);
        handleArea_ = engine::ui::Layout::create();
        handleArea_->setContentSize(visible);
        handleArea_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        listView_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The list is centred on x 1750 and as wide as the visible area, so its left edge is 1750
        // minus half that width. The title is placed at the same x below: 726 for a width of 2048.
        listView_->setPosition(1750.0f, 768.0f);
        listView_->pushBackCustomItem(handleArea_);
        listView_->forceDoLayout();
    }
    layoutRoot_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layoutRoot_->setPosition(visible.width / 2, visible.height / 2);
    addChild(layoutRoot_);

    if (engine::Node* title = layoutRoot_->getChildByName("title")) {
        title->setPositionX(1750.0f - visible.width / 2);
        if (auto* back = dynamic_cast<engine::ui::Button*>(title->getChildByName("return"))) {
            back->addClickEventListener([this](engine::Ref*) { onReturn(); });
        }
        if (auto* colour = dynamic_cast<engine::ui::Button*>(title->getChildByName("colorBtn"))) {
            colour->addClickEventListener([this](engine::Ref*) { onColour(); });
            // Shifts the button by the difference from a 2048-point width: nothing at 2048, 684 to
            // the right at 2732.
            colour->setPositionX(colour->getPositionX() + visible.width - 2048.0f);
        }
    }
    waveSpeed_ = kWaveSpeed;
    schedule([this](float dt) { updateMap(dt); }, "updateMap");
    for (const char* group : {"th1", "th2"}) {
        if (engine::Node* node = layoutRoot_->getChildByName(group)) initThings(node);
    }
    // With both at zero the first update only adds its dt, as 0 > 0 is false, and the next one
    // spawns the first fish.
    nextFishTime_ = 0.0f;
    accumulated_ = 0.0f;
    return true;
}

void JoystickLayer::initList() {
    // Cleared before the children are removed, so items_ does not keep pointers to destroyed
    // handles.
    items_.clear();
    if (!handleArea_) return;
    handleArea_->removeAllChildren();
    const std::vector<DeviceInfo> motors = CommonManager::getInstance()->getDeviceByType(kMotorType);
    for (size_t i = 0; i < motors.size(); ++i) addItem(motors[i], static_cast<int>(i));
}

void JoystickLayer::addItem(const DeviceInfo& module, int index) {
    if (!handleArea_) return;
    JoystickItem* item = JoystickItem::create(module);
    if (!item) return;
    item->setPosition(getPos(index));
    items_.push_back(item);
    handleArea_->addChild(item);
}

// The remainder picks the column and the integer division the row. At width 2048, index 4 is
// column 1, row 1: x = 682.7 + 341.3 = 1024, y = 900 - 600 = 300.
engine::Vec2 JoystickLayer::getPos(int index) {
    const float width = visibleSize().width;
    return engine::Vec2(width / 3.0f * static_cast<float>(index % 3) + width / 6.0f,
                        900.0f - 600.0f * static_cast<float>(index / 3));
}

void JoystickLayer::refresh() {
    for (JoystickItem* item : items_) {
        item->resume();
        item->initJoystickUI();
    }
}

void JoystickLayer::onReturn() {
    DataTolstatService::getInstance()->recordCountEvent("o_backBtn");
    // Leaving the scene graph sends each handle's stop.
    removeFromParent();
    // removeFromParent may have released the last reference to this layer, so no member is touched
    // from here on.
    VoiceManager::getInstance()->playBackgroundMusic(MUSIC_HOME, true);
}

void JoystickLayer::onColour() {
    DataTolstatService::getInstance()->recordCountEvent("o_deviceList");
    for (JoystickItem* item : items_) item->pause();
    pause();
    // Without a module list nothing would ever wake the joystick again.
    if (!openModuleList()) wakeUp();
}

void JoystickLayer::wakeUp() {
    resume();
    refresh();
}

bool JoystickLayer::openModuleList() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    auto* list = new (std::nothrow) DeviceList();
    if (!list || !list->init()) {
        delete list;
        return false;
    }
    list->autorelease();
    // The joystick may be gone by the time the list closes (the scene replaced under both).
    engine::WeakPtr<JoystickLayer> self(this);
    list->setCloseCallBack([self] {
        if (JoystickLayer* joystick = self.get()) joystick->wakeUp();
    });
    scene->addChild(list);
    return true;
}

void JoystickLayer::updateMap(float dt) {
    if (accumulated_ > nextFishTime_) {
        spawnFish();
    } else {
        accumulated_ += dt;
    }
    if (layoutRoot_) {
        if (engine::Node* wave = layoutRoot_->getChildByName("wave")) movingBackground(wave, dt);
    }
}

void JoystickLayer::spawnFish() {
    engine::Random* random = engine::Random::getInstance();
    // The added 1 keeps the wait at a second or more. Both timers are reset before the early
    // returns, so a missing layout or picture costs one attempt per wait instead of one per frame.
    nextFishTime_ = static_cast<float>(random->randomInt(0, 6) + 1);
    accumulated_ = 0.0f;
    if (!layoutRoot_) return;
    engine::Sprite* fish = engine::Sprite::create("ui/control/control_fish.png");
    if (!fish) return;
    fish->setName(kFishName);
    if (engine::Sprite* tail = engine::Sprite::create("ui/control/control_fish_tail.png")) {
        tail->setPosition(0.0f, fish->getContentSize().height / 2 - 5.0f);
        auto* wag = engine::MoveBy::create(0.2f, engine::Vec2(0.0f, 10.0f));
        tail->runAction(engine::RepeatForever::create(engine::Sequence::create(wag, wag->reverse())));
        fish->addChild(tail);
    }
    const engine::Size root = layoutRoot_->getContentSize();
    const float u1 = random->random01();
    // Starts 30 points left of the layout, at a height between 50 and half the layout: 50 to 768
    // when it is 1536 high.
    fish->setPosition(-30.0f, 50.0f + u1 * (root.height / 2 - 50.0f));
    layoutRoot_->addChild(fish);
    const float u2 = random->random01();
    const float u3 = random->random01();
    const float u4 = random->random01();
    const float u5 = random->random01();
    // Offsets from the start, not positions. The last one, width + 80 with no rise, ends the swim
    // 50 points beyond the right edge at the starting height, since the fish set out from -30.
    // RemoveSelf then takes it off the layout.
    const engine::BezierBy::Curve path{{u2 * root.width / 2, root.height / 4 + u3 * root.height / 4},
                                       {root.width / 2 + u4 * root.width / 2, u5 * root.height / 4},
                                       {root.width + 80.0f, 0.0f}};
    fish->runAction(engine::Sequence::create(engine::BezierBy::create(kFishSeconds, path), engine::RemoveSelf::create()));
}

void JoystickLayer::movingBackground(engine::Node* node, float dt) {
    float x = node->getPositionX() + waveSpeed_ * dt;
    if (x > kWaveWrap) x = 0.0f;
    node->setPositionX(x);
}

void JoystickLayer::initThings(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        auto* plant = dynamic_cast<engine::ui::Widget*>(child);
        if (!plant) continue;
        const std::string& name = plant->getName();
        // A plant named with both words rocks: the later handler replaces the earlier.
        if (name.find("kelp") != std::string::npos) bounceOnClick(plant, squash);
        if (name.find("aquatic") != std::string::npos) bounceOnClick(plant, rock);
    }
}
