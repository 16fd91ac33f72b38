/*
 * Lets the user recolour one module by dragging a knob along a track of 13 colours. init builds
 * the layout, hooks up the touches and, until "coloreditGuide" is set, puts a guide on top;
 * initData then places the knob for the module named by deviceId. Dragging only moves the knob;
 * letting go turns its position into a colour and sends it to CommonManager. The return button
 * reports the last colour to the opener and removes the layer.
 */
#include "ble/ColorChoice.h"

#include <algorithm>
#include <cmath>

#include "ble/ColorGuide.h"
#include "ble/DeviceList.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "platform/DataTolstatService.h"

ColorChoice* ColorChoice::create() { return engine::createObject<ColorChoice>(); }

float ColorChoice::knobX(int colour) {
    if (colour == 1) return kTrackStart;
    if (colour == 13) return kTrackEnd;
    // The two end colours sit on the ends of the track; those between are one kStep apart. 606/11
    // is about 55.09, so colour 2 lies at kStep + 363.91.
    return static_cast<float>((colour - 1) * kStep + 419.0 - 606.0 / 11.0);
}

int ColorChoice::colourAt(float x) {
    if (x < 420.0f) return 1;
    if (x > 1630.0f) return 13;
    // Rounding up gives each step's upper edge to that step: x 420 is still colour 1, anything
    // above it up to 420 + kStep is colour 2. The cap below holds the result at 13 if the last
    // step ends before 1630.
    const int colour = static_cast<int>(std::ceil((static_cast<double>(x) - 420.0) / kStep)) + 1;
    return std::min(colour, 13);
}

bool ColorChoice::init() {
    if (!engine::Layer::init()) return false;
    setDeviceId(0);
    setDeviceColor(0);
    initUI();
    if (!root) return false;
    initClick();
    if (!engine::UserDefault::getInstance()->getBoolForKey("coloreditGuide", false) && !guide) {
        // The way out is blocked while the guide is up; the first drag of the knob in slide opens
        // it again.
        if (auto* back = dynamic_cast<engine::ui::Widget*>(KelTool::getNodeByName("return", root))) back->setEnabled(false);
        guide = ColorGuide::create();
        if (guide) addChild(guide, 2);
    }
    return true;
}

void ColorChoice::initUI() {
    if (auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(shade, 0);
    root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!root) return;
    layoutRoot = root;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(root, 1);
    if (auto* back = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("return", root))) {
        back->addClickEventListener([this](engine::Ref*) { leave(); });
        // It keeps its place at the visible left edge.
        back->setPositionX(back->getPositionX() - (visible.width * 0.5f - 1024.0f));
    }
}

void ColorChoice::initData() {
    // The module is looked up by deviceId, so that must be set before this runs. An id of -1
    // leaves the current colour as it is.
    const DeviceInfo module = CommonManager::getInstance()->getDeviceInfo(deviceId);
    if (module.id != -1) setDeviceColor(module.colorId);
    engine::Node* knob = KelTool::getNodeByName("choice", this);
    if (knob) knob->setPositionX(knobX(deviceColor));
    initIcon();
    // Comes after the knob is placed, because the guide is given the knob's final position.
    if (guide && knob) guide->initHander(knob->getPosition());
}

void ColorChoice::initIcon() {
    const DeviceInfo module = CommonManager::getInstance()->getDeviceInfo(deviceId);
    const bool motor = module.type == DeviceList::kMotorType;
    if (auto* name = dynamic_cast<engine::ui::Text*>(root ? KelTool::getNodeByName("name", root) : nullptr)) {
        name->setString(CommonManager::getInstance()->getStringByName(motor ? "setDeviceName1" : "setDeviceName2"));
    }
    serialText = module.sn;
    if (auto* picture = dynamic_cast<engine::ui::ImageView*>(root ? KelTool::getNodeByName("device", root) : nullptr)) {
        // The picture takes its colour from the module record, not from deviceColor, and any type
        // other than the motor uses picture type 0.
        picture->loadTexture(DeviceList::pictureOf(motor ? DeviceList::kMotorType : 0, module.colorId));
    }
}

void ColorChoice::initClick() {
    if (auto* knob = dynamic_cast<engine::ui::Widget*>(KelTool::getNodeByName("choice", this))) {
        knob->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            slide(static_cast<int>(type));
        });
    }
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    if (!blocker) return;
    blocker->setSwallowTouches(true);
    // Claiming the touch and swallowing it keeps it from whatever lies beneath this layer.
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);
}

void ColorChoice::slide(int type) {
    using Type = engine::ui::Widget::TouchEventType;
    auto* knob = dynamic_cast<engine::ui::Widget*>(KelTool::getNodeByName("choice", this));
    if (!knob) return;
    switch (static_cast<Type>(type)) {
        case Type::BEGAN: break;
        case Type::MOVED: {
            if (guide) {
                if (auto* back = dynamic_cast<engine::ui::Widget*>(KelTool::getNodeByName("return", root))) {
                    back->setEnabled(true);
                }
                // The guide may remove itself in guideClick, so a reference is held through the
                // call. The member is cleared first, so later moves skip this block.
                const engine::RefPtr<ColorGuide> ending(guide);
                guide = nullptr;
                ending->guideClick();
            }
            const float width = engine::Director::getInstance()->getVisibleSize().width;
            // Turns the screen x into the centred layout's x: at width 2400 a touch at 1500 gives
            // 1500 - 1200 + 1024 = 1324. The result is then held within the track.
            const float x = knob->getTouchMovePosition().x - width * 0.5f + 1024.0f;
            knob->setPositionX(std::min(std::max(x, kTrackStart), kTrackEnd));
            break;
        }
        case Type::ENDED: release(true); break;
        // A cancelled drag still applies the colour under the knob; it is only left out of the
        // statistics.
        case Type::CANCELED: release(false); break;
    }
}

void ColorChoice::release(bool recorded) {
    engine::Node* knob = KelTool::getNodeByName("choice", this);
    if (!knob) return;
    const int colour = colourAt(knob->getPositionX());
    // A drag that ends within the same colour sends and records nothing.
    if (colour == deviceColor) return;
    setDeviceColor(colour);
    if (recorded) DataTolstatService::getInstance()->recordCalculateEvent("changeColor", colour);
    // Must come before initIcon, which reads the colour back from CommonManager.
    CommonManager::getInstance()->setColor(deviceId, colour);
    initIcon();
}

void ColorChoice::onEnter() {
    DataTolstatService::getInstance()->recordCountEvent("o_colorchange");
    BaseBlueLayer::onEnter();
}

void ColorChoice::leave() {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    if (callBack) {
        // The opener is told before the layer is removed, as removal may destroy it. The copy
        // keeps the function alive if the opener replaces callBack meanwhile.
        const std::function<void(int)> report = callBack;
        report(deviceColor);
    }
    removeFromParent();
}
