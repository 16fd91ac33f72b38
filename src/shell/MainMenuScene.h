#pragma once

#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class Touch;
}
namespace engine::ui {
class Button;
}
class MainMenu;

// The home scene: the title bar (Bluetooth, notice, settings, user), drifting clouds and stars and
// the main wheel, which the scene turns with the finger, snaps to a position 120 degrees apart and
// taps. It starts the wheel's intro, then the first-run guide or a swing of the wheel, pops the
// server notice up, and holds the back-key rule for every layer opened over it.
class MainMenuScene : public engine::Scene {
public:
    static constexpr const char* kLayout = "res/csb/other/mainmenuScene.csb";
    static constexpr int kClouds = 10;
    static constexpr int kStars = 60;
    static constexpr float kSnapSeconds = 0.2f;
    static constexpr float kMoveSlack = 20.0f;  // a touch that strays further is a drag
    static constexpr float kDragStep = 50.0f;   // horizontal travel that turns the wheel a step

    // How many pictures drift over the home: the app's are 10 clouds and 60 stars (other counts
    // are for measuring how the home scales with them).
    struct Decoration {
        int clouds = kClouds;
        int stars = kStars;
    };

    // The one way the home is built: angle 0, busy, init(). Null (nothing kept) when init() fails.
    static MainMenuScene* build();
    static MainMenuScene* build(const Decoration& decoration);

    // False without the layout or the wheel.
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    bool initUI();
    void initClick();
    void initTitle();
    void showNotice();
    void menuCallBack();
    // The back key's rule; see the rules in order in the code.
    void onBackKey();

    MainMenu* getMenu() const { return menu_; }
    float getAngle() const { return angle_; }
    bool getBusy() const { return busy_; }
    engine::ui::Button* getNoticeButton() const { return noticeButton_; }
    // The wheel position (angle / 120) the scene last snapped to.
    int getPosition() const { return static_cast<int>(angle_) / 120; }

    MainMenuScene() = default;

private:
    void addDecoration(engine::Node* layout, const char* picture, float pivotHeight);
    void snapTo(float target);
    bool isIgnored(const engine::Touch* touch) const;
    void forget(const engine::Touch* touch);

    MainMenu* menu_ = nullptr;
    engine::ui::Button* blueButton_ = nullptr;
    engine::ui::Button* noticeButton_ = nullptr;
    engine::ui::Button* setButton_ = nullptr;
    engine::ui::Button* userButton_ = nullptr;
    Decoration decoration_;
    float angle_ = 0.0f;
    bool busy_ = true;
    int index_ = 0;
    bool moved_ = false;
    // Touches begun while busy: ignored to their end, even once the intro is over. Compared only.
    std::vector<const engine::Touch*> ignored_;
};
