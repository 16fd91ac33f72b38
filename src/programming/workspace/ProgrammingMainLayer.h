#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class LayerColor;
}
namespace engine::ui {
class MenuItemToggle;
}

class ProMethodGuideLayer;

// The programming screen: the host of the block canvas. What the blocks rely on so far: the run
// and palette flags, hiding the palette, the delete area with its highlight, the copy toggle and
// the open course tutorial. The screen registers itself and its canvas node with the editing
// controller when it is built.
class ProgrammingMainLayer : public engine::Layer {
public:
    static constexpr float kRunTick = 0.1f;
    static constexpr int kBucketTag = 1001;
    static constexpr int kLidTag = 1002;

    static ProgrammingMainLayer* create();
    ProgrammingMainLayer();
    ~ProgrammingMainLayer() override;

    bool init() override;

    // The screen's update, every 0.1 s from init: steps the running program while the run flag
    // is set, else nothing.
    void myupdate(float dt);

    // A program runs (canvas blocks then ignore touches).
    virtual bool getRunElement() const { return runElement_; }
    virtual void setRunElement(bool on) { runElement_ = on; }
    // The palette is shown (palette blocks take touches only then).
    virtual bool getShowMune() const { return showMune_; }
    virtual void setShowMune(bool on) { showMune_ = on; }

    // Hides the palette.
    void hideMune();
    // The delete area's highlight while a block is dragged: the area fades to 200, the bucket and
    // its lid fade in and the lid opens to 45 degrees (all over 0.1 s); off reverses it.
    void showLayerColor(bool on);
    bool getIsShowBucket() const { return isShowBucket_; }
    // The delete area; a block dropped inside its bounding box is deleted.
    engine::LayerColor* getBucketLayer() const;
    // The canvas node holding every canvas block.
    engine::Node* getEditingLayer() const { return editingLayer_.get(); }
    // The copy-mode toggle; the screen offers none, so it stays null unless one is set.
    engine::ui::MenuItemToggle* getCopyToggle() const;
    void setCopyToggle(engine::ui::MenuItemToggle* toggle);
    // The open course tutorial, null when none is open.
    ProMethodGuideLayer* getMethodGuideLayer() const;
    void setMethodGuideLayer(ProMethodGuideLayer* layer);

private:
    void createBucket();

    bool runElement_ = false;
    bool showMune_ = false;
    engine::WeakPtr<engine::LayerColor> bucketLayer_;
    bool isShowBucket_ = false;
    engine::WeakPtr<engine::Node> editingLayer_;
    engine::WeakPtr<engine::Node> menuListView_;
    engine::WeakPtr<engine::ui::MenuItemToggle> copyToggle_;
    engine::WeakPtr<ProMethodGuideLayer> methodGuideLayer_;
};
