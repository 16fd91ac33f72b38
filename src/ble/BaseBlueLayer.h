#pragma once

#include <string>
#include <vector>

#include "engine/event/EventCustom.h"
#include "ui/BaseCsbLayer.h"

// Base of the screens that hear the robot events: each registers its listeners on itself, bound
// to eventCallback, which it overrides. Listeners bound to the layer go when it leaves the scene.
class BaseBlueLayer : public BaseCsbLayer {
public:
    // Without a layout file.
    static BaseBlueLayer* create();
    // The screen's init (hooks run, modal), whatever it answers, then the window size; true.
    bool init() override;

    virtual void eventCallback(engine::EventCustom* event) {}

protected:
    // Listens to `eventName` with scene-graph priority on this layer, bound to eventCallback.
    void addBlueEventListener(const std::string& eventName);

    std::vector<std::string> eventNames;
};
