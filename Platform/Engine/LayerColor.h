// A layer filled with one colour: the darkening backdrops, black transition curtains and the
// tutorial's dim layer. The colour's alpha becomes the node's opacity; the drawn rectangle is the
// content size (the window unless given).
#pragma once

#include "Engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Transparent black over the window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    // The colour with the node's own opacity as alpha.
    Color4B getColor4B() const;
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;

protected:
    LayerColor() = default;
};

}  // namespace engine
