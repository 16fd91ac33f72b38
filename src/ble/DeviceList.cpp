/*
 * Builds a grid of module tiles from the list CommonManager holds at that moment, and turns a tap
 * into a frame for the robot plus a colour screen on the running scene. init runs initUI, which
 * finds the scroll view and its "list" node before initList fills it through addItem. The colour
 * screen reports back through a callback that swaps the picture of the tapped tile. leave tells
 * the opener first and then removes the layer.
 */
#include "ble/DeviceList.h"

#include <cstdio>

#include "ble/BleMessageDataTool.h"
#include "ble/BlueService.h"
#include "ble/ColorChoice.h"
#include "ble/DeviceListGuide.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "platform/DataTolstatService.h"

std::string DeviceList::pictureOf(int type, int colour) {
    // The longest path, with an 11-character int, has 30 + 19 + 11 + 4 = 64 characters, so 96
    // bytes hold it with its terminator.
    char path[96];
    std::snprintf(path, sizeof path,
                  type == kMotorType ? "res/ui/deviceList/colorChoice/electric_machinery_%d.png"
                                     : "res/ui/deviceList/colorChoice/sensor_%d.png",
                  colour);
    return path;
}

bool DeviceList::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    // initUI returns nothing, so a null root is the sign that the layout failed; the listeners are
    // added after this check.
    if (!root) return false;
    for (const char* name : {"deviceConnected", "deviceDisconnected", "sendData", "ReceiveData"}) {
        addBlueEventListener(name);
    }
    return true;
}

void DeviceList::initUI() {
    root = engine::LayoutLoader::getInstance()->createNode(kLayout);
    if (!root) return;
    layoutRoot = root;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    CommonManager* common = CommonManager::getInstance();
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(root);

    scroll = dynamic_cast<engine::ui::ScrollView*>(KelTool::getNodeByName("scroll", root));
    list = scroll ? scroll->getChildByName("list") : nullptr;
    if (scroll) {
        scroll->setContentSize(visible);
        // The tiles are spread over the visible width: the view starts at its left edge.
        scroll->setPosition(common->convertPos(scroll->getPosition()));
    }
    if (list) list->setContentSize(visible);

    if (auto* back = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("return", root))) {
        back->addClickEventListener([this](engine::Ref*) { leave(); });
        back->setPosition(common->convertPos(back->getPosition()));
    }

    auto* blocker = engine::EventListenerTouchOneByOne::create();
    if (blocker) {
        // Claiming and swallowing each touch that reaches this listener keeps it from the screens
        // underneath.
        blocker->setSwallowTouches(true);
        blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);
    }

    // Needs list to be set already: addItem drops every tile while it is null.
    initList();

    if (!engine::UserDefault::getInstance()->getBoolForKey("devlistGuide", false)) {
        // Order 1 draws the guide above the layout, which was added with the default order.
        if (DeviceListGuide* guide = DeviceListGuide::create()) addChild(guide, 1);
    }
}

void DeviceList::initList() {
    const std::vector<DeviceInfo> modules = CommonManager::getInstance()->getDeviceList();
    for (size_t i = 0; i < modules.size(); ++i) addItem(modules[i], static_cast<int>(i));
}

engine::Vec2 DeviceList::getItemPos(int index) const {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // Each tile is centred in a quarter of the width. Index 5 at width 2048: column 5 mod 4 + 1 =
    // 2 gives x = 1024 - 256 = 768, and row 1 gives y = 600.
    return engine::Vec2(width * 0.25f * static_cast<float>(index % 4 + 1) - width * 0.125f,
                        900.0f - static_cast<float>(index / 4) * 300.0f);
}

void DeviceList::addItem(const DeviceInfo& module, int index) {
    if (!list) return;
    engine::Node* tile = engine::LayoutLoader::getInstance()->createNode(kTileLayout);
    if (!tile) return;
    auto* button = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("btn", tile));
    auto* label = dynamic_cast<engine::ui::Text*>(KelTool::getNodeByName("tx", tile));
    // A type that is neither motor nor sensor gets the third name, while pictureOf gives it the
    // sensor picture.
    const char* nameKey = module.type == kMotorType    ? "setDeviceName1"
                          : module.type == kSensorType ? "setDeviceName2"
                                                       : "setDeviceName3";
    if (label) label->setString(CommonManager::getInstance()->getStringByName(nameKey));
    // A colour without a picture shows none; the picture cache logs the missing file.
    if (button) button->loadTextureNormal(pictureOf(module.type, module.colorId));
    tile->setPosition(getItemPos(index));
    if (button) {
        // The listener keeps its own copy, because module refers to an element of initList's local
        // vector, which is gone before a tap can come.
        const DeviceInfo copy = module;
        button->addClickEventListener([this, copy](engine::Ref* sender) {
            tap(copy, dynamic_cast<engine::ui::Widget*>(sender));
        });
    }
    list->addChild(tile);
}

void DeviceList::tap(const DeviceInfo& module, engine::ui::Widget* button) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS);
    // Same header layout as the firmware frames: length 10, check byte at 3, module id (low 8
    // bits) at 4, group 2, no payload, command 10.
    unsigned char frame[10] = {0x50, 0x02, 0x0A, 0x00, static_cast<unsigned char>(module.id), 0x00, 0x01, 0x02, 0x00,
                               0x0A};
    // Byte 3 is still 0 while the check value is computed, and the send has to follow this line
    // because the value covers the final bytes.
    frame[3] = BleMessageDataTool::getInstance()->getCheckMessageDataValue(10, frame);
    BlueService::getInstance()->sendBytes(frame, 10);

    ColorChoice* colour = ColorChoice::create();
    if (!colour) return;
    // The id goes in before initData, which looks up the colour of that module and places the knob
    // on it.
    colour->setDeviceId(module.id);
    colour->initData();
    // The tile may be gone by the time the colour screen closes.
    const engine::WeakPtr<engine::ui::Button> tile(dynamic_cast<engine::ui::Button*>(button));
    const int type = module.type;
    // Captures the weak tile and the type but not this, so the callback does not depend on the
    // list still existing.
    colour->setCallBack([tile, type](int chosen) {
        if (engine::ui::Button* shown = tile.get()) shown->loadTextureNormal(pictureOf(type, chosen));
    });
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(colour);
}

void DeviceList::leave() {
    DataTolstatService::getInstance()->recordCountEvent("devlist_back");
    if (closeCallBack) {
        // Running a copy keeps the function alive even if the callback replaces or clears
        // closeCallBack.
        const std::function<void()> close = closeCallBack;
        close();
    }
    removeFromParent();
}
