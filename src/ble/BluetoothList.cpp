/*
 * Runs the scan screen from its entrance animation to the automatic pick of a controller. Entering
 * starts a scan, and each "blueNameEvent" text goes through eventCallback to take, which filters
 * it and hands the first match to addBluetoothItem. That sets picked_, which shuts out later
 * reports and refreshes, and starts the timed connect and exit. Leaving the scene stops the scan.
 */
#include "ble/BluetoothList.h"


#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace {

// The window the refresh button and the icon rise into, in the list view's parent.
constexpr float kWindowX = 664.0f;
constexpr float kWindowY = 408.0f;
constexpr float kWindowSize = 800.0f;

}  // namespace

BluetoothList* BluetoothList::create() { return createWithCsb<BluetoothList>(kLayout); }

void BluetoothList::initUI() {
    KelTool::kelLog("initUI");
    listView = dynamic_cast<engine::ui::ListView*>(getNodeByName("blueList"));
    if (!listView) return;
    listView->setContentSize(engine::Size(engine::Director::getInstance()->getVisibleSize().width, 650.0f));
    listView->setVisible(false);
    listView->setScrollBarEnabled(false);
}

void BluetoothList::initData() {
    KelTool::kelLog("initData");
    CommonManager::getInstance()->clearDevice();
}

void BluetoothList::initClick() {
    BaseCsbLayer::initClick();
    refresh_ = dynamic_cast<engine::ui::Button*>(getNodeByName("refresh"));
    icon_ = getNodeByName("icon");
    if (!refresh_ || !icon_ || !listView || !listView->getParent()) return;
    // Removing a node from its parent drops the parent's reference. These two keep the button and
    // the icon alive until the clip takes them over as children.
    const engine::RefPtr<engine::Node> keepRefresh(refresh_);
    const engine::RefPtr<engine::Node> keepIcon(icon_);
    refresh_->removeFromParentAndCleanup(false);
    icon_->removeFromParentAndCleanup(false);

    // Both nodes go down by the button's height and rise by the same amount, so they end where the
    // layout put them. With the button at y 300 and the icon at 420, they start at 0 and 120. The
    // button starts beneath the window's y of 408 and so comes into view from below.
    const float rise = refresh_->getPositionY();
    for (engine::Node* node : {static_cast<engine::Node*>(refresh_), icon_}) {
        node->setPositionY(node->getPositionY() - rise);
    }
    refresh_->runAction(engine::Sequence::create(engine::MoveBy::create(0.7f, engine::Vec2(0, rise)),
                                                 engine::CallFunc::create([this] {
                                                     spin(3.0f);
                                                     listView->setVisible(true);
                                                 })));
    icon_->runAction(engine::MoveBy::create(0.7f, engine::Vec2(0, rise)));

    // Serves as the stencil of the clip: its area decides where the button and the icon show, and
    // it is not drawn as a picture of its own.
    auto* window = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), kWindowSize, kWindowSize);
    auto* clip = window ? engine::ClippingNode::create(window) : nullptr;
    if (!clip) return;
    window->setPosition(kWindowX, kWindowY);
    clip->addChild(refresh_);
    clip->addChild(icon_);
    listView->getParent()->addChild(clip, 0);

    refresh_->addClickEventListener([this](engine::Ref*) { onRefresh(); });
    refresh_->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        using Type = engine::ui::Widget::TouchEventType;
        if (type == Type::BEGAN) spin(1.0f);
        if (type == Type::ENDED || type == Type::CANCELED) spin(3.0f);
    });
}

void BluetoothList::spin(float secondsPerTurn) {
    // One such action turns 360 degrees in the given time, so a smaller value is faster: 3.0 gives
    // 120 degrees a second, 1.0 gives 360.
    if (refresh_) refresh_->runAction(engine::RepeatForever::create(engine::RotateBy::create(secondsPerTurn, 360.0f)));
}

void BluetoothList::onRefresh() {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    // The pick is made: the screen is on its way out.
    if (picked_) return;
    // Forgetting the seen addresses lets a device reported before the refresh count as new again.
    seenDevices_.clear();
    if (listView) listView->removeAllItems();
    BlueService::getInstance()->scan();
}

void BluetoothList::onEnter() {
    engine::log("onEnter");
    BaseCsbLayer::onEnter();
}

void BluetoothList::onEnterTransitionDidFinish() {
    // The listeners are in place before the scan starts, so an early report is not lost. Their
    // priority follows this node in the scene graph, which ties them to it.
    auto* dispatcher = getEventDispatcher();
    for (const char* name : {"deviceConnected", "blueNameEvent"}) {
        auto* listener = engine::EventListenerCustom::create(name, [this](engine::EventCustom* event) {
            // Handling an event can lead to the opener's code and to the removal of this screen,
            // so a reference is held until the callback returns.
            const engine::RefPtr<BluetoothList> keep(this);
            eventCallback(event);
        });
        if (listener) dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    }
    BlueService::getInstance()->scan();
    BaseCsbLayer::onEnterTransitionDidFinish();
}

void BluetoothList::onExit() {
    engine::log("onExit");
    // Also reached when the screen removes itself after a pick, so no scan outlives it.
    BlueService::getInstance()->stopScan();
    BaseCsbLayer::onExit();
}

void BluetoothList::scan() { BlueService::getInstance()->scan(); }

bool BluetoothList::discontains(const std::string& text, const std::string& part) {
    return text.find(part) == std::string::npos;
}

void BluetoothList::eventCallback(engine::EventCustom* event) {
    if (!event || event->getEventName() != "blueNameEvent") return;
    // The text belongs to the sender and is valid during the event only; take works on views of it
    // and copies what it keeps.
    if (const auto* text = static_cast<const char*>(event->getUserData())) take(text);
}

void BluetoothList::addBluetoothList(const std::string& text) { take(text); }

void BluetoothList::take(std::string_view text) {
    // Most reports come from foreign devices: they cost a search or two and nothing more.
    if (picked_) return;
    const size_t amp = text.find('&');
    if (amp == std::string_view::npos) return;
    const std::string_view name = text.substr(0, amp);
    const std::string_view rest = text.substr(amp + 1);
    // Without a second "&" the whole rest is the address. "Orrin7&A1B2&x" gives the name "Orrin7"
    // and the address "A1B2"; the "x" is dropped.
    const std::string_view address = rest.substr(0, rest.find('&'));
    if (engine::LogSink::getInstance()->wanted()) {
        // A view has no closing 0, so the length is passed along with the pointer.
        KelTool::kelLog("blue name == %.*s", static_cast<int>(name.size()), name.data());
    }
    if (name.find(kControllerPrefix) == std::string_view::npos) return;
    // No address to connect to.
    if (address.empty()) return;
    const std::string key(address);
    if (seenDevices_.count(key)) return;
    seenDevices_[key] = std::string(name);
    // The opener is given the localised "deviceName" text as display name, not the name the radio
    // reported.
    addBluetoothItem(key, CommonManager::getInstance()->getStringByName("deviceName"));
}

void BluetoothList::addBluetoothItem(const std::string& address, const std::string& displayName) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    // Set at once, not when the connect runs, so that a report arriving in the 0.4 s before it
    // cannot start a second pick.
    picked_ = true;
    const float drop = refresh_ ? refresh_->getPositionY() : 0.0f;
    if (refresh_) {
        spin(3.0f);
        // This drop takes 0.8 s but the screen goes after 0.7 s, so it is cut short: from y 300
        // the button has come down 262.5 by then.
        refresh_->runAction(engine::MoveBy::create(0.8f, engine::Vec2(0, -drop)));
    }
    // Runs after this method has returned, so the address and name are captured as copies. It must
    // come before leave, since removing the screen ends the actions that are still waiting.
    const auto connect = [this, address, displayName] {
        BlueService::getInstance()->connect(address);
        if (chosen_) {
            // Called through a copy, so the opener may replace the handler from within it.
            const Chosen chosen = chosen_;
            chosen(address, displayName);
        }
    };
    const auto leave = [this] { removeFromParent(); };
    if (!icon_) {
        // Without its icon the screen still keeps the timing.
        runAction(engine::Spawn::create(
            engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create(connect)),
            engine::Sequence::create(engine::DelayTime::create(0.7f), engine::CallFunc::create(leave))));
        return;
    }
    icon_->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create(connect)),
        engine::Sequence::create(engine::MoveBy::create(0.7f, engine::Vec2(0, -drop)), engine::CallFunc::create(leave))));
}
