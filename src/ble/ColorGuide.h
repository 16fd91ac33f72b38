#pragma once

#include "engine/math/Vec2.h"
#include "ui/BaseCsbLayer.h"

namespace engine {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The colour screen's one-step first-use guide ("res/csb/guide/coloreditGuide.csb"): a hand
// beside the knob. It lets touches through to the knob, whose first drag ends it for good.
class ColorGuide : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/guide/coloreditGuide.csb";

    static ColorGuide* create();

    void initUI() override;
    void initData() override;
    // Nothing: the knob under the guide stays reachable.
    void initClick() override {}

    // Starts the hand's animation beside the knob (in the 2048-wide design).
    void initHander(const engine::Vec2& knob);
    // Ends the guide: "coloreditGuide" = true, removed.
    void guideClick();
    void showStep();
    float getHandBaseX() const { return handBaseX; }

private:
    engine::ui::Button* next = nullptr;
    engine::Node* hand = nullptr;
    engine::ui::Text* toast = nullptr;
    int step = 0;
    float handBaseX = 0.0f;
};
