#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/BaseCsbLayer.h"

// How the connection host starts.
enum BlueType : int32_t {
    BLUE_TYPE_SCAN = 1,     // scan list first, then the connect screen
    BLUE_TYPE_CONNECT = 2,  // the connect screen
};

// The full-screen host of the robot-connection flow, named "BlueCommon", built from
// "res/csb/ble/bluetoothCommon.csb" and modal: an animated landscape, a return button and one inner
// screen at a time under its layout root, first the scan list "BluetoothList", then the connect
// screen "BlueConnet", whose end removes the host. On first use it shows the guide.
class BlueCommon : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/ble/bluetoothCommon.csb";
    // Points per second by the first of these its name contains.
    static constexpr float kTree4Speed = -7.0f;
    static constexpr float kTree3Speed = -10.0f;
    static constexpr float kTree2Speed = -13.0f;
    static constexpr float kTreeNodeSpeed = -16.0f;
    static constexpr float kWaveSpeed = 19.0f;
    static constexpr float kGrassSpeed = -22.0f;

    // Named "BlueCommon"; type 1 shows the scan list, type 2 the connect screen, any other value
    // only the landscape. Null when the layout does not load.
    static BlueCommon* create(BlueType type);
    static BlueCommon* create();
    ~BlueCommon() override;

    virtual BlueType getBlueType() const { return blueType; }
    virtual void setBlueType(BlueType type) { blueType = type; }

    void initUI() override;
    void initData() override;
    void initClick() override;
    void onEnter() override;

    void initOther(BlueType type);
    void initScanList();
    void initConnet();
    // One frame of the scrolling landscape.
    void updateMap(float dt);
    // Moves one node by the speed its name gives (none: left alone), wrapping at the visible width.
    void movingBackground(engine::Node* node, float dt);
    // Starts the swaying of the reeds and grass tufts of one group.
    void animationReed(engine::Node* group);

    // The speed a landscape node's name gives, 0 for none.
    float speedOf(const std::string& name) const;
    float getVisibleWidth() const { return visibleWidth; }

private:
    // The moving nodes and their speeds, found once: the landscape's children do not change.
    struct Mover {
        engine::Node* node;
        float speed;
    };
    void findMovers();
    void move(engine::Node* node, float speed, float dt) const;
    void onReturn();

    BlueType blueType = BLUE_TYPE_SCAN;
    float treeNodeSpeed = kTreeNodeSpeed;
    float tree2Speed = kTree2Speed;
    float tree3Speed = kTree3Speed;
    float tree4Speed = kTree4Speed;
    float waveSpeed = kWaveSpeed;
    float grassSpeed = kGrassSpeed;
    float visibleWidth = 0.0f;

    engine::RefPtr<engine::Node> treeGroup_;
    // The children of "tree" the movers were taken from; the list is built again when they change.
    std::vector<engine::Node*> treeChildren_;
    std::vector<Mover> movers_;
    std::vector<engine::RefPtr<engine::Node>> strips_;  // wave, wave_1, grass, grass_0
};
