#pragma once

#include <functional>
#include <string>

class BaseCsbLayer;
namespace engine {
class Layer;
}

// What the share card's pop-ups do alike: the dim backdrop under their layout and buttons that
// play the key-press sound before their action.
class ChoiceSupport {
public:
    // A window-sized black layer at opacity 200, z-order 0 (the layout sits at 1).
    static void addBackdrop(engine::Layer* layer);
    // Wires the layer's button of that name, when there is one: the sound, then `action`; the
    // layer is kept alive while the action runs, so an action may remove it.
    static void onClick(BaseCsbLayer* layer, const std::string& name, std::function<void()> action, int sound = 1);
    // Moves a node of that name to x (when there is one).
    static void placeX(BaseCsbLayer* layer, const std::string& name, float x);
    // Enables or disables the widget of that name (when there is one).
    static void enable(BaseCsbLayer* layer, const std::string& name, bool enabled);
};
