#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/math/Size.h"
#include "engine/scene/Layer.h"
#include "programming/workspace/GuideDataBase.h"
#include "programming/workspace/GuideDataManage.h"

namespace engine {
class ClippingNode;
class Event;
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

class ElementUnit;

// A course's programming tutorial over the programming screen. It dims the screen but for a
// highlight where an animated hand and a pulsing ring show what to do, and lets through only the
// touches that begin inside the highlight's central half: a palette tab to tap, a block to drag
// out, the run button. A tab tap, a palette block dropped on the canvas and a run or a stop move
// it on, whatever the step asked (the screen and the block model call nextGuide). Steps that need
// no hand write into the block just dropped and move on at once; the end step removes the
// overlay, as its back button does.
//
// It reaches the screen through ElementOperation whenever it needs it and clears the screen's
// pointer to it when it ends itself.
class ProMethodGuideLayer : public engine::Layer {
public:
    static constexpr int kDimOpacity = 140;

    static ProMethodGuideLayer* create();
    ProMethodGuideLayer();
    ~ProMethodGuideLayer() override;

    bool init() override;

    // Reads the course's steps and performs the first one.
    void initGuide(int courseId);
    // Performs the step; one that needs no user moves on at once.
    void setStep(const GuideDataBase& step);
    // The step after the current one, performed; nothing at the last one.
    void nextGuide();
    // A canvas number block showing `text` ("FileNode_1"/"Button_1"), on the canvas and registered
    // with the editing controller; null without a canvas.
    ElementUnit* createElement(const std::string& text);
    void backBtnClick() {}
    // Ends the tutorial as its back button does.
    void close();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The step shown now (all zero before the first).
    const GuideDataBase& getCurrentStep() const { return current_; }
    bool hasStep() const { return hasStep_; }
    engine::Sprite* getHighlight() const { return highlight_; }
    engine::Sprite* getHand() const { return hand_; }
    engine::Node* getLightNode() const { return light_; }
    engine::LayerColor* getDimLayer() const { return dim_; }
    // Whether a touch at the world point reaches the screen below.
    bool letsThrough(const engine::Vec2& world) const;

private:
    enum class Outcome { Waits, MovesOn, Ended };

    // One step on its own; what follows it.
    Outcome perform(const GuideDataBase& step);
    // Performs the steps after the current one until one waits for the user, the tutorial ends,
    // the list runs out or every step of the list has been performed once in this call.
    void advance();
    // The step after the first one with the current id; false at the end of the list.
    bool findNext(const GuideDataManage::StepList& list, GuideDataBase& next) const;
    void pulse();
    bool pointAtTab(int tab);
    bool pointAtToggle();
    bool writeNumber(ElementUnit* block, int value);
    bool setSound(ElementUnit* block, int value, const std::string& node);
    bool fillOperands(ElementUnit* block, int first, int second);
    bool setDirection(ElementUnit* block, int value, const std::string& node);
    void placeHighlight();
    void end();

    GuideDataBase current_;
    bool hasStep_ = false;
    engine::ClippingNode* clipping_ = nullptr;
    engine::LayerColor* dim_ = nullptr;
    engine::Sprite* highlight_ = nullptr;
    engine::Node* light_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Size visibleSize_;
};
