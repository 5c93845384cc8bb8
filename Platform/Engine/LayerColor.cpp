/*
 * Fills a rectangle with one colour, stored as the node's colour and opacity rather than in a
 * field of its own. The shorter create overloads lead to the longest one, and drawing and hit
 * testing both work from the node's current state, so later changes to colour, opacity or size
 * take effect.
 */
#include "Engine/LayerColor.h"

#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"

namespace engine {

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    // The size is read once, at creation.
    const Size& win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Follows Layer::init, which sets the window size, so that the requested size prevails.
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const {
    const Color3B& c = getColor();
    return Color4B(c.r, c.g, c.b, getOpacity());
}

void LayerColor::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    DrawCommand& command = recorder.add(DrawKind::LayerColor, *this, nodeToWorld);
    const Color3B& shown = getDisplayedColor();
    command.textColor = Color4B(shown.r, shown.g, shown.b, getDisplayedOpacity());
}

// Opacity plays no part: a fully transparent layer still counts as drawn within its rectangle.
bool LayerColor::drawsAtPoint(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace engine
