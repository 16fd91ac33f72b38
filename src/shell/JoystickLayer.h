#pragma once

#include <vector>

#include "core/DeviceInfo.h"
#include "engine/scene/Layer.h"

namespace engine::ui {
class Layout;
class ListView;
}  // namespace engine::ui
class JoystickItem;

// The remote control: one vertical handle (JoystickItem) per motor module over an underwater
// scene, a colour button that opens the module list (the joystick and its handles wait while it is
// open), and return. Fish swim across on random curves, the wave scrolls, plants bounce when
// tapped. No factory: openers allocate it, run init(), drop it when that fails and add it to the
// running scene at z-order 0, all through openOn.
class JoystickLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "res/csb/device/joystick1.csb";
    static constexpr int kMotorType = 17091;
    static constexpr float kWaveSpeed = 22.0f;    // points per second
    static constexpr float kWaveWrap = 2048.0f;   // past this x the wave starts again at 0
    static constexpr float kFishSeconds = 20.0f;  // a fish's swim across
    static constexpr const char* kFishName = "control_fish";

    JoystickLayer() = default;

    // What every opener does: a new joystick, initialised and added to `parent` at z-order 0. Null
    // (and nothing added) when init fails.
    static JoystickLayer* openOn(engine::Node* parent);

    // False without the layout; a missing node leaves its part inert.
    bool init() override;
    void onEnter() override;

    bool initUI();
    // The handles anew, one per motor module of the module list.
    void initList();
    void addItem(const DeviceInfo& module, int index);
    // Rows of three from (W/6, 900), 600 apart downward.
    static engine::Vec2 getPos(int index);
    // Every handle resumes and re-reads its module's colour.
    void refresh();
    // The decoration step of one frame: fish and wave.
    void updateMap(float dt);
    void movingBackground(engine::Node* node, float dt);
    // Click bounces for the plants among the node's direct children.
    void initThings(engine::Node* node);

    const std::vector<JoystickItem*>& getItems() const { return items_; }
    engine::Node* getLayoutRoot() const { return layoutRoot_; }
    float getNextFishTime() const { return nextFishTime_; }
    float getAccumulatedTime() const { return accumulated_; }

private:
    void onReturn();
    void onColour();
    void spawnFish();
    // Opens the module list with a close callback that resumes the joystick; false when it
    // cannot be built.
    bool openModuleList();
    void wakeUp();

    engine::Node* layoutRoot_ = nullptr;
    std::vector<JoystickItem*> items_;
    float waveSpeed_ = kWaveSpeed;
    float nextFishTime_ = 0.0f;
    float accumulated_ = 0.0f;
    engine::ui::ListView* listView_ = nullptr;
    engine::ui::Layout* handleArea_ = nullptr;
};
