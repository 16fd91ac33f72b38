/*
 * Simulates touches by calling the render view's touch handlers directly. Each gesture is sent as
 * a list of one id and one point, and tap() and tapNode() are built from down() and up(). Nodes
 * are found by name from the running scene and hit at their centre in world space.
 */
#include "support/TouchInjector.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace testing_support {

namespace {

// Asks the director each time, so touches go to the view it holds now; the constructor makes sure
// there is one.
engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }

}  // namespace

TouchInjector::TouchInjector() {
    auto* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("test"));
}

void TouchInjector::down(int id, const engine::Vec2& point) { view()->touchesBegan({id}, {point}); }

void TouchInjector::move(int id, const engine::Vec2& point) { view()->touchesMoved({id}, {point}); }

void TouchInjector::up(int id, const engine::Vec2& point) { view()->touchesEnded({id}, {point}); }

void TouchInjector::cancel(int id) {
    engine::Touch* touch = view()->getTouch(id);
    // An id the view has no touch for is ignored.
    if (touch) view()->touchesCancelled({id}, {touch->getLocation()});
}

void TouchInjector::tap(const engine::Vec2& point, int id) {
    down(id, point);
    up(id, point);
}

bool TouchInjector::tapNode(const std::string& name, int id) {
    engine::Node* node = findNode(engine::Director::getInstance()->getRunningScene(), name);
    if (!node) return false;
    tap(worldCenter(node), id);
    return true;
}

engine::Node* TouchInjector::findNode(engine::Node* root, const std::string& name) {
    // Also covers a director with no running scene, so tapNode() returns false then.
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findNode(child, name)) return found;
    }
    return nullptr;
}

engine::Vec2 TouchInjector::worldCenter(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // A node of content size 100 x 40 gives the local point (50, 20), which is then converted to
    // world space.
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

}  // namespace testing_support
