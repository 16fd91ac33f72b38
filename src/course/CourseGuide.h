#pragma once

#include <functional>

#include "ui/BaseCsbLayer.h"

namespace engine {
class ClippingNode;
}
namespace engine::ui {
class Button;
class ImageView;
class Text;
}  // namespace engine::ui

// The course menu's first-use guide ("res/csb/guide/courseGuide.csb", whose root is a plain node
// of size 0 placed at (0, 0), so its coordinates are the screen's). It dims the screen and points
// at one part of the menu a step at a time, either drawing a copy of it above the dim or cutting
// the dim away in its shape (step 2). It only lays steps out: the menu's guide driver picks them,
// hands over each highlight and ends the guide, through nextCallback, called after "next".
class CourseGuide : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/guide/courseGuide.csb";

    static CourseGuide* create();

    void initUI() override;
    void initData() override {}
    void initClick() override;

    // Shows step `step` with `highlight`, whose position is in screen coordinates.
    void initClip(engine::Node* highlight, int step);
    // Lays out the mascot, arrow, text and "next" of steps 1 to 6; any other does nothing.
    void showGuide(int step);

    int getStep() const { return step_; }
    engine::Node* getHighlight() const { return highlight_; }
    engine::ClippingNode* getClipper() const { return clipper_; }

    std::function<void()> nextCallback;

private:
    friend class BaseCsbLayer;
    CourseGuide() = default;

    engine::ui::Button* next_ = nullptr;
    engine::ui::ImageView* pemra_ = nullptr;
    engine::ui::ImageView* jiantou_ = nullptr;
    engine::ui::Text* toast_ = nullptr;
    int step_ = 1;
    engine::ClippingNode* clipper_ = nullptr;
    engine::Node* highlight_ = nullptr;
};
