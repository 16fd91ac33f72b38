#pragma once

#include "ui/BaseCsbLayer.h"

namespace engine {
class ClippingNode;
class LayerColor;
}  // namespace engine
namespace engine::ui {
class Button;
class ImageView;
class Text;
}  // namespace engine::ui

// The home scene's first-run guide: the screen darkened but for a hole over one title-bar button
// at a time (Bluetooth, notice, settings, user), each with an arrow and a text, then a hand swiping
// the wheel. "next" moves on; the notice step is left out when no notice is ready at the first tap.
// Leaving the last step stores "mainGuide" true and removes the guide. Modal.
class MainGuide : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/guide/mainGuide.csb";
    static constexpr const char* kStencil = "res/ui/guide/guidezz.png";
    static constexpr const char* kDoneKey = "mainGuide";

    // Null when the layout does not load.
    static MainGuide* create();

    void initUI() override;
    void initData() override;
    void initClick() override;
    // The next step, or the end.
    void showGuide();

    // How many steps have been started.
    int getStep() const { return step_; }
    engine::ClippingNode* getDim() const { return dim_; }

    MainGuide() = default;

private:
    void showTitleStep(int row);
    void showWheelStep();

    engine::ui::Button* nextButton_ = nullptr;
    engine::Node* pemraNode_ = nullptr;
    engine::ui::ImageView* arrow_ = nullptr;
    engine::ui::ImageView* swipeArrow_ = nullptr;
    engine::Node* hand_ = nullptr;
    engine::ui::Text* tipText_ = nullptr;
    engine::ClippingNode* dim_ = nullptr;
    engine::LayerColor* dark_ = nullptr;
    int step_ = 1;
};
