#pragma once

#include <functional>
#include <string>

class BaseCsbLayer;
namespace engine {
class Layer;
class Node;
}  // namespace engine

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
    // Puts a pop-up on the running scene above the screen that opened it: at the local z-order of
    // the opener's top-level screen (0 when it has none), so, added later, it is drawn on top.
    static void addAbove(engine::Node* opener, engine::Node* popup);
    // Enables or disables the widget of that name (when there is one).
    static void enable(BaseCsbLayer* layer, const std::string& name, bool enabled);
};
