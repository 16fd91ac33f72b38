#pragma once

#include <string>

#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

namespace testing_support {

// Touches in design (world) space, fed through the render view as a platform would. Creates a
// default render view when there is none.
class TouchInjector {
public:
    TouchInjector();

    void down(int id, const engine::Vec2& point);
    void move(int id, const engine::Vec2& point);
    void up(int id, const engine::Vec2& point);
    // Cancels the touch where it last was.
    void cancel(int id);

    // Down and up at the same point, within one frame.
    void tap(const engine::Vec2& point, int id = 0);
    // Taps the centre of the first node of that name, searched depth-first (the node itself first,
    // then its children in order) from the running scene; false when there is none.
    bool tapNode(const std::string& name, int id = 0);

    static engine::Node* findNode(engine::Node* root, const std::string& name);
    // The centre of the node's content rectangle in world space.
    static engine::Vec2 worldCenter(const engine::Node* node);
};

}  // namespace testing_support
