#pragma once

#include <functional>

namespace engine {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// What the first-use guides of the connection screens share: the press of their "next" and the
// text of a step.
class GuideStep {
public:
    // A press: the spoken prompts stop and the key sound plays.
    static void pressed();
    // "next" titled with the text of key "next"; a click is a press, then `show`.
    static void bindNext(engine::ui::Button* next, std::function<void()> show);
    // The step's text of `key` at (x, y), and its spoken prompt.
    static void say(engine::ui::Text* toast, const char* key, float x, float y);
};
