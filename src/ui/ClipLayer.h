#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// Lets one finger act at a time on what it covers: the oldest touch still down passes through to
// the nodes below; every touch that begins while another is down is swallowed (its begin for
// good; its moves and end until it becomes the oldest). Added after the content it guards.
class ClipLayer : public engine::Layer {
public:
    static ClipLayer* create();

    ~ClipLayer() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    size_t getActiveTouchCount() const { return activeTouches.size(); }

private:
    bool isFirst(const engine::Touch* touch) const;

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    // Compared only, never read through: begun and not yet ended, oldest first.
    std::vector<engine::Touch*> activeTouches;
};
