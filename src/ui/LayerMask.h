#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
}  // namespace engine

// A modal dim layer: black at opacity 200 over the visible size ("LayerColor"), claiming and
// swallowing every touch that reaches it. Screens put it behind their own layout. A variant adds a
// turning spinner and a text.
class LayerMask : public engine::Layer {
public:
    static LayerMask* create();

    ~LayerMask() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The spinner variant: layer init, the dim layer, the spinner "bg/ui_lang_white.png" at the
    // visible centre and the text 70 units below it.
    virtual bool init(std::string text);

    // The dim layer and the swallowing listener. Safe to call again: a second call adds nothing
    // and returns the same dim layer.
    engine::LayerColor* initResources();

    engine::Label* getLabel() const { return label; }

private:
    engine::Label* label = nullptr;
    engine::LayerColor* colorLayer = nullptr;
    engine::EventListenerTouchOneByOne* maskListener = nullptr;
};
