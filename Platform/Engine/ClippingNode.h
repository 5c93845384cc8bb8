// Shows its children only where its stencil draws (or, inverted, only where it does not): the
// tutorial darkens the screen except for a hole over the button to tap. The stencil is a node of
// its own (retained, not a child) placed in the clipping node's space; it enters and leaves the
// scene with the clipping node. The frame record brackets the clipped children with ClipBegin
// and ClipEnd and lists the stencil's drawing as stencil commands. Headless there are no pixels,
// so the alpha threshold is recorded but any drawn shape counts as stencil.
#pragma once

#include "Engine/Node.h"
#include "Engine/Ref.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Kept within [0, 1].
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }

    // Whether the stencil (any visible node of its subtree) draws at a world point.
    bool isPointInStencil(const Vec2& worldPoint) const;
    // Whether the children show at a world point: in the stencil, or outside it when inverted.
    bool isPointShown(const Vec2& worldPoint) const { return isPointInStencil(worldPoint) != inverted_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawRecorder& recorder, const AffineTransform& parentToWorld) override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.f;
};

}  // namespace engine
