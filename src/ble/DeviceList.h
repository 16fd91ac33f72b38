#pragma once

#include <functional>
#include <vector>

#include "ble/BaseBlueLayer.h"
#include "core/DeviceInfo.h"
#include "engine/math/Vec2.h"

namespace engine {
namespace ui {
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

// The module list ("res/csb/device/deviceList.csb"): one tile per listed module, four to a row;
// a tap writes the module's tap frame and opens its colour screen. Built once when it opens.
// There is no create: the opener constructs it, runs init(), autoreleases it, may set the close
// callback and adds it (the joystick to the running scene, the dialog factory under a name).
class DeviceList : public BaseBlueLayer {
public:
    static constexpr const char* kLayout = "res/csb/device/deviceList.csb";
    static constexpr const char* kTileLayout = "res/csb/device/deviceInfo.csb";
    static constexpr int kMotorType = 17091;
    static constexpr int kSensorType = 18012;

    DeviceList() = default;

    // The layout, the tiles and the four robot-event listeners (none of the base's start-up
    // steps); false when the layout does not load.
    bool init() override;
    void initUI() override;
    // The list does not follow the link.
    void eventCallback(engine::EventCustom*) override {}

    void initList();
    void addItem(const DeviceInfo& module, int index);
    // x = W / 4 (index mod 4 + 1) - W / 8, y = 900 - 300 (index div 4), W the visible width.
    engine::Vec2 getItemPos(int index) const;

    std::function<void()> getCloseCallBack() const { return closeCallBack; }
    void setCloseCallBack(std::function<void()> callback) { closeCallBack = std::move(callback); }

    // The tile picture of a module: the motor picture for 17091, the sensor picture otherwise.
    static std::string pictureOf(int type, int colour);
    engine::Node* getList() const { return list; }

private:
    void leave();
    void tap(const DeviceInfo& module, engine::ui::Widget* button);

    std::function<void()> closeCallBack;
    std::vector<engine::Node*> nodeList;  // nothing uses it
    engine::Node* root = nullptr;
    engine::ui::ScrollView* scroll = nullptr;
    engine::Node* list = nullptr;
};
