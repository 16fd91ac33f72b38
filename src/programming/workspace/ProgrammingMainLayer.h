#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/math/Size.h"
#include "engine/scene/Layer.h"

namespace engine {
class LayerColor;
class Ref;
}  // namespace engine
namespace engine::ui {
class ListView;
class MenuItemToggle;
class Slider;
class TextField;
}  // namespace engine::ui

class ElementMenu;
class ProMethodGuideLayer;

// The programming screen: the block canvas in a scroll view, the palette with its four category
// tabs, the delete area, the run/stop toggle, the program's name, the zoom slider and the title
// bar (back, saved programs, save, new). It slides in from above when opened and out again on
// back, and stays in the running scene (as "ProgrammingMainLayer"), so the next opening finds the
// canvas as it was left. Its 0.1 s tick steps a running program, also while it is out of sight.
//
// The block model reaches it through ElementOperation: the run and palette flags, hiding the
// palette, the delete area and its highlight, the copy toggle (never set: the screen offers no copy
// mode) and the open course tutorial, which the screen also advances on tab taps and on run and
// stop.
//
// Children: the layout root at z-order 0; the block editors at 1 under their own names; a saved-
// program list; the first-use guide at 100; the tutorial overlay at 200.
class ProgrammingMainLayer : public engine::Layer {
public:
    static constexpr float kRunTick = 0.1f;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kNewButtonPause = 2.0f;
    static constexpr int kBucketTag = 1001;
    static constexpr int kLidTag = 1002;
    // The slide in and out; back is ignored while it runs.
    static constexpr int kSlideTag = 5101;
    static constexpr int kZoomStartPercent = 66;
    static constexpr int kCategoryCount = 4;

    static ProgrammingMainLayer* create();
    ProgrammingMainLayer();
    ~ProgrammingMainLayer() override;

    // Builds the screen one screen above the visible area. False when the layout cannot load
    // (its missing nodes are only skipped).
    bool init() override;

    virtual bool getRunElement() const { return runElement_; }
    virtual void setRunElement(bool on) { runElement_ = on; }
    virtual bool getShowMune() const { return showMune_; }
    virtual void setShowMune(bool on) { showMune_ = on; }
    virtual bool getIsExistsArchive() const { return isExistsArchive_; }
    virtual void setIsExistsArchive(bool on) { isExistsArchive_ = on; }
    virtual bool getIsMethod() const { return isMethod_; }
    virtual void setIsMethod(bool on) { isMethod_ = on; }
    virtual int32_t getCruArchiveId() const { return cruArchiveId_; }
    virtual void setCruArchiveId(int32_t id) { cruArchiveId_ = id; }
    // The palette blocks of the shown category, from the last kind to the first.
    virtual std::vector<ElementMenu*> getMenuList() const;
    virtual void setMenuList(const std::vector<ElementMenu*>& list);

    // --- opening and leaving
    // Slides the screen in; at the end the course tutorial (n, a course id) or, on the first free
    // opening (n 0), the first-use guide.
    void cutScenes(int n);
    // The back button: ignored while the screen slides; else it slides out, then exitLayer.
    void backClick();
    // The end of the slide out: the entry masks go and a running program stops.
    void exitLayer();
    bool isSliding() const;

    // --- the canvas program
    // The saved program of that id on an empty canvas (an id no record has: the canvas stays
    // empty, the id kept for the next save).
    void initByArchive(int32_t archiveId);
    // An empty canvas, the default name, no saved program, zoom at its start.
    void clearData();
    // No block on the canvas and none listed.
    void clearCanvas();
    // An empty canvas and the course's tutorial over the screen (an open one is closed first).
    void initByGuide(int courseId);
    // Saves the canvas program as a new record or into the open one; the dialog tells whether it
    // was stored. True when it was.
    bool saveClick(engine::Ref* sender);
    // Asks whether to save first, then starts a new program; the button rests for 2 s.
    void newFileClick(engine::Ref* sender);
    // Opens the saved-program list over the screen.
    void archiveClick();
    // The zoom slider's percent: kept within 20..80, the canvas scaled to percent / 100 x 1.5.
    void zoomTo(int percent, bool released);
    // Every language-dependent text again, the palette and the run toggle rebuilt.
    void initText();

    // --- palette, delete area and run control
    void listInit();
    void createMune(int category);
    void showMune(int category);
    void hideMune();
    void onClickRadioButton(engine::Ref* sender);
    void showLayerColor(bool show);
    void playClick(engine::Ref* sender);
    // Applies the run flag: the run mask and the start, or the stop; the tutorial moves on.
    void runElement();
    // The tick: steps a running program.
    void myupdate(float dt);

    int getCruMenuIndex() const { return cruMenuIndex_; }
    bool getIsShowBucket() const { return isShowBucket_; }
    engine::ui::ListView* getMenuListView() const;
    // The delete area; a block dropped inside its bounding box is deleted.
    engine::LayerColor* getBucketLayer() const;
    // The canvas node holding every canvas block.
    engine::Node* getEditingLayer() const { return editingLayer_.get(); }
    engine::Node* getRootNode() const { return rootNode_.get(); }
    engine::ui::MenuItemToggle* getPlayToggle() const;
    // The copy-mode toggle; the screen offers none, so it stays null unless one is set.
    engine::ui::MenuItemToggle* getCopyToggle() const;
    void setCopyToggle(engine::ui::MenuItemToggle* toggle);
    // The open course tutorial, null when none is open.
    ProMethodGuideLayer* getMethodGuideLayer() const;
    void setMethodGuideLayer(ProMethodGuideLayer* layer);

private:
    engine::Node* layoutNode(const char* name) const;
    engine::ui::TextField* nameField() const;
    engine::ui::Slider* zoomSlider() const;
    void initCanvas();
    void initTitleBar();
    void initBtn();
    void createBucket();
    void buildToggle();
    void enterShown(int n);
    void showSaveResult(bool saved);

    int cruMenuIndex_ = -1;
    engine::WeakPtr<engine::ui::ListView> menuListView_;
    bool runElement_ = false;
    bool showMune_ = false;
    engine::WeakPtr<engine::LayerColor> bucketLayer_;
    bool isShowBucket_ = false;
    engine::WeakPtr<engine::Node> editingLayer_;
    engine::WeakPtr<engine::Node> rootNode_;
    engine::WeakPtr<engine::ui::MenuItemToggle> copyToggle_;
    engine::WeakPtr<engine::ui::MenuItemToggle> playToggle_;
    bool isExistsArchive_ = false;
    bool isMethod_ = false;
    int32_t cruArchiveId_ = 0;
    std::vector<engine::WeakPtr<ElementMenu>> menuList_;
    engine::WeakPtr<ProMethodGuideLayer> methodGuideLayer_;
    // The visible size when the back button was wired: where the screen waits out of sight.
    engine::Size visibleSize_;
};
