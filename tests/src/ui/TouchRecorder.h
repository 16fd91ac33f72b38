#pragma once

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"

// A layer that claims every touch and writes down what it sees: "began 0", "moved 1", "ended 0"...
// (the touch id). Put it below the layer under test.
class TouchRecorder : public engine::Layer {
public:
    static TouchRecorder* create() { return engine::createObject<TouchRecorder>(); }

    bool init() override {
        if (!engine::Layer::init()) return false;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            note("began", t);
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { note("moved", t); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { note("ended", t); };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { note("cancelled", t); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }

    std::vector<std::string> seen;

private:
    void note(const char* what, engine::Touch* t) { seen.push_back(std::string(what) + " " + std::to_string(t->getID())); }
};
