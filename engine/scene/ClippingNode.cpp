/*
 * Holds a retained stencil node beside the ordinary children and passes the lifecycle calls on to
 * it. Since the same node may also be a child, the forwarding tests isRunning() or the parent, so
 * that Node's own walk over the children does not run a callback a second time.
 */
#include "engine/scene/ClippingNode.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createObject<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createObject<ClippingNode>(stencil); }

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil is released, in case the old one holds the last reference to
    // the new one.
    if (stencil) stencil->retain();
    Node* old = stencil_;
    stencil_ = stencil;
    if (old) {
        // A stencil that is also our child leaves with the children, not here.
        if (isRunning() && old->isRunning() && old->getParent() != this) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->release();
    }
    if (stencil_ && isRunning() && !stencil_->isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // A stencil that is also a child was entered by Node::onEnter() just above and is already
    // running, so it is skipped.
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_ && stencil_->getParent() != this) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_ && stencil_->getParent() != this) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning() && stencil_->getParent() != this) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_ && stencil_->getParent() != this) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
