#pragma once

#include <vector>

#include "core/DeviceInfo.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
namespace ui {
class Button;
class PageView;
}  // namespace ui
}  // namespace engine
class ElementDropList;

// The motor colour chooser: the colours of the modules the controller reported, each once and in
// index order, four swatches a page. A swatch tap marks it and writes the colour into the block at
// once; the chooser stays open (the page view behind the swatch takes the touch) until a touch ends
// anywhere else on it, which closes it. It swallows every touch, so nothing below it is touched.
class ColorEdit : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/programming/proColorLayer.csb";
    static constexpr const char* kSwatchLayout = "csb/programming/proColorNode.csb";
    static constexpr int kSwatchesPerPage = 4;

    static ColorEdit* create();
    ColorEdit();
    ~ColorEdit() override;
    // The dim layer, the layout, one swatch per colour; false when the layout does not load.
    bool init() override;

    // Watched, not owned: once the widget is gone a choice goes nowhere.
    virtual ElementDropList* getDropListDelegate() const;
    virtual void setDropListDelegate(ElementDropList* widget);

    // A swatch's colour button or name plate was tapped.
    void onClickColorItem(engine::Ref* sender);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The colour indices offered for a module list: those of 0..13, ascending, each once.
    static std::vector<int> offeredColors(const std::vector<DeviceInfo>& modules);

    engine::ui::PageView* getPageView() const { return pageView_; }
    const std::vector<engine::ui::Button*>& getSwatchButtons() const { return swatchButtons_; }

private:
    void addSwatch(int n, int colour, const engine::Size& page);

    engine::WeakPtr<ElementDropList> dropListDelegate_;
    // Every swatch's "Button_1" and "Button_2", in the order made; nodes of the layout.
    std::vector<engine::ui::Button*> swatchButtons_;
    engine::ui::PageView* pageView_ = nullptr;
};
