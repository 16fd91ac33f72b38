#pragma once

#include <optional>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace host {

// What scenarios ask of the scene graph: nodes by name, their centre, their text, their class.
class NodeQuery {
public:
    // The first node named `name` in pre-order (the node, then its children in order) that is
    // visible along with every ancestor up to `root`; null when there is none.
    static engine::Node* findVisible(engine::Node* root, const std::string& name);
    // The first node of that name, visible or not.
    static engine::Node* find(engine::Node* root, const std::string& name);
    // True when `root` is the node or one of its ancestors.
    static bool isUnder(const engine::Node* node, const engine::Node* root);
    // True when the node and all its ancestors are visible.
    static bool isShown(const engine::Node* node);
    // The centre of the node's content rectangle in world (design) space.
    static engine::Vec2 worldCenter(const engine::Node* node);
    // The string of a label, text or text field, the title of a button; nothing for other nodes.
    static std::optional<std::string> textOf(const engine::Node* node);
    // What a sprite shows: its picture file (relative to the resource root when under it), or for
    // a picture made from pixels (a GIF frame) its texture's key in the texture cache.
    static std::string pictureOf(const engine::Sprite* sprite);
    // The node's dynamic class, demangled, with its namespace ("engine::Sprite", "SplashScene").
    static std::string className(const engine::Node* node);
    // True when `name` is the class name, or the class name without its namespaces.
    static bool isClass(const engine::Node* node, const std::string& name);
    // One line per node, indented two blanks per level: class, name, position, scale, picture,
    // visibility, text.
    static std::string describeTree(const engine::Node* root);

    // The topmost direct child of class T (the last in draw order), or null.
    template <class T>
    static T* topChild(engine::Node* parent) {
        if (!parent) return nullptr;
        const auto& children = parent->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* hit = dynamic_cast<T*>(*it)) return hit;
        }
        return nullptr;
    }
};

}  // namespace host
