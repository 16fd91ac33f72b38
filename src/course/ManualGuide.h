#pragma once

#include <functional>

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

// The build manual's first-use guide over "res/csb/guide/courseGuide.csb": a dim layer with one
// hole the manual supplies per page, the mascot, an arrow, a text and "next", over four pages (the
// last one dims everything and marks the screen's edges). It only lays out and counts its pages;
// the manual ends it through nextCallback, called after every tap on "next". Modal.
class ManualGuide : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/guide/courseGuide.csb";
    static constexpr int kPages = 4;

    // Null when the layout does not load.
    static ManualGuide* create();

    // Dim layer and clipping node, the layout root shifted onto the screen, page 1.
    void initUI() override;
    void initData() override {}
    // "next": the key-press sound, the next page while there is one, then nextCallback.
    void initClick() override;

    virtual int getGuideAllNum() const { return guideAllNum_; }
    virtual void setGuideAllNum(int pages) { guideAllNum_ = pages; }

    // Lays out page 1 to 4; any other number changes nothing. The current page stays.
    void showGuide(int page);
    // The hole: `stencil`, placed in design coordinates, shifted as the layout root is and made
    // the clipping node's stencil in place of the previous one.
    void initClip(engine::Node* stencil);

    int getPage() const { return page_; }
    engine::ClippingNode* getClipper() const { return clipper_; }
    // Page 4's dim layer (null before it).
    engine::LayerColor* getFullDim() const { return fullDim_; }

    std::function<void()> nextCallback;

private:
    friend class BaseCsbLayer;
    ManualGuide() = default;
    void dimWholeScreen();

    engine::ui::Button* next_ = nullptr;
    engine::ui::ImageView* pemra_ = nullptr;
    engine::ui::ImageView* jiantou_ = nullptr;
    engine::ui::Text* toast_ = nullptr;
    int page_ = 0;
    int guideAllNum_ = 0;
    engine::ClippingNode* clipper_ = nullptr;
    engine::LayerColor* fullDim_ = nullptr;
};
