#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
}

// The home wheel of the three main entries: programming (0), the joystick (1) and the courses (2),
// 120 degrees apart, entry k mod 3 on top when the wheel is turned 120 x k degrees clockwise. It
// plays its intro and idle animations and opens an entry when the home scene taps it; it takes no
// touches of its own. It has no size, so it turns and scales about its position.
class MainMenu : public engine::Layer {
public:
    using Callback = std::function<void()>;
    enum Entry { kProgramming = 0, kJoystick = 1, kCourses = 2 };

    static constexpr const char* kLayout = "res/csb/other/mainmenu.csb";
    static constexpr const char* kHoneyLayout = "res/csb/other/honeyNode.csb";
    static constexpr int kIntroFrames = 90;
    static constexpr float kIntroTurnSeconds = 2.0f;

    MainMenu() = default;

    // False without the layout.
    bool init() override;
    bool initUI();
    // Captions for the current language.
    void initData();
    // The intro: the timeline's 90 frames, the home music, three turns, then the intro-ended
    // callback and the idle animations.
    void playAni(bool start);
    void playAnimation();
    // Opens entry i; -1 and -2 count as 2 and 1. The home music stops first, whatever opens.
    void onClickByIndex(int i);

    void setIntroEnded(Callback callback) { introEnded_ = std::move(callback); }
    bool getBusy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }
    engine::ui::Button* getEntryButton(Entry entry) const;
    // The entries opened so far and the last one (-1 before any).
    int getOpenedCount() const { return openedCount_; }
    int getLastOpened() const { return lastOpened_; }

    // The entry a wheel position shows on top (positions may be negative).
    static Entry entryAt(int position);
    static const char* entryName(Entry entry);

private:
    void openProgramming();
    void openJoystick();
    void openCourses();
    void opened(Entry entry);
    static void onConnectPromptConfirmed(int button);
    engine::Node* main() const;

    Callback introEnded_;
    engine::ui::Button* operateButton_ = nullptr;
    engine::ui::Button* classButton_ = nullptr;
    engine::ui::Button* elementButton_ = nullptr;
    bool busy_ = false;
    int openedCount_ = 0;
    int lastOpened_ = -1;
};
