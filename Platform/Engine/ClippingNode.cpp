/*
 * Wraps the drawing of a subtree in clip commands and answers whether a world point lies in the
 * stencil. The stencil is not in the child list, so each scene callback is passed on to it by
 * hand, and visit draws it between the stencil marks before the children. Both visit and
 * isPointInStencil place it by this node's world transform.
 */
#include "Engine/ClippingNode.h"

#include <algorithm>

#include "Engine/DrawRecorder.h"

namespace engine {
namespace {

// Depth-first search that stops at the first node drawing at the point. An invisible node hides
// its whole subtree. The point is taken into each node's own space by the inverse transform, while
// the child's transform is chained onto its parent's for the next level.
bool drawsAtWorldPoint(const Node& node, const AffineTransform& nodeToWorld, const Vec2& worldPoint) {
    if (!node.isVisible()) return false;
    if (node.drawsAtPoint(nodeToWorld.inverse().apply(worldPoint))) return true;
    for (const Node* child : node.getChildren()) {
        if (drawsAtWorldPoint(*child, nodeToWorld.concat(child->getNodeToParentTransform()), worldPoint)) return true;
    }
    return false;
}

}  // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = new ClippingNode();
    ClippingNode* made = finishCreate(node, node->init());
    if (made) made->setStencil(stencil);
    return made;
}

bool ClippingNode::init() { return Node::init(); }

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // While this node runs, the old stencil has to leave before the pointer is replaced, since the
    // assignment may drop its last reference.
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = RefPtr<Node>(stencil);
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) { alphaThreshold_ = std::clamp(threshold, 0.f, 1.f); }

bool ClippingNode::isPointInStencil(const Vec2& worldPoint) const {
    // Without a stencil no point is inside, so isPointShown is false everywhere, or true
    // everywhere when inverted.
    if (!stencil_) return false;
    const AffineTransform stencilToWorld = getNodeToWorldTransform().concat(stencil_->getNodeToParentTransform());
    return drawsAtWorldPoint(*stencil_, stencilToWorld, worldPoint);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

// The exit callbacks run in the reverse order of the enter callbacks: stencil first, then this
// node and its children.
void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(DrawRecorder& recorder, const AffineTransform& parentToWorld) {
    // Returning before beginClip keeps the clip marks paired, as an invisible node then records
    // neither of them.
    if (!isVisible()) return;
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    recorder.beginClip(*this, nodeToWorld, inverted_, alphaThreshold_);
    if (stencil_) {
        recorder.beginStencil();
        // The stencil gets nodeToWorld as its parent transform, while Node::visit below takes
        // parentToWorld because it handles this same node.
        stencil_->visit(recorder, nodeToWorld);
        recorder.endStencil();
    }
    // The children, clipped, in the usual order around this node's own (empty) drawing.
    Node::visit(recorder, parentToWorld);
    recorder.endClip(*this, nodeToWorld);
}

}  // namespace engine
