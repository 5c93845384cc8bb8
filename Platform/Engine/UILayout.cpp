/*
 * Records a panel's background and, when clipping is on, wraps the panel's whole visit in a clip
 * bracket. Colour and image are independent: the colour is recorded first and the image over it.
 * The image sprite is refitted whenever the size or the image changes.
 */
#include "Engine/UILayout.h"

#include "Engine/DrawRecorder.h"
#include "Engine/Sprite.h"
#include "Engine/UIRenderer.h"

namespace engine {
namespace ui {

Layout* Layout::create() { return makeAutoreleased<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // Panels are placed by their bottom-left corner, like the screens they make up.
    setAnchorPoint(Vec2(0, 0));
    return true;
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    const auto* layout = dynamic_cast<const Layout*>(&model);
    if (!layout) return;
    colorType_ = layout->colorType_;
    color_ = layout->color_;
    endColor_ = layout->endColor_;
    colorOpacity_ = layout->colorOpacity_;
    clipping_ = layout->clipping_;
    // The copy loads its own sprite from the file name, so the two panels do not share one that
    // each would fit to its own size.
    if (!layout->imageFile_.empty()) setBackGroundImage(layout->imageFile_);
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    color_ = start;
    endColor_ = end;
}

bool Layout::setBackGroundImage(const std::string& file) {
    // An empty name removes the image and counts as success.
    if (file.empty()) {
        image_.reset();
        imageFile_.clear();
        return true;
    }
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return false;
    image_ = sprite;
    imageFile_ = file;
    // A new sprite starts at its image's size and must be fitted to the panel now, as no size
    // change may follow.
    onSizeChanged();
    return true;
}

void Layout::onSizeChanged() {
    if (image_) fitRenderer(*image_, getContentSize());
}

void Layout::visit(DrawRecorder& recorder, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(recorder, parentToWorld);
        return;
    }
    // This transform serves only the bracket and its stencil. Widget::visit below still gets the
    // parent's transform, since passing this one would apply the panel's own placement twice.
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    recorder.beginClip(*this, nodeToWorld, false, 1.f);
    recorder.beginStencil();
    const Size& size = getContentSize();
    DrawCommand& stencil = recorder.add(DrawKind::Shapes, *this, nodeToWorld);
    DrawShape rect;
    // The corners are transformed one by one, so a rotated or scaled panel clips to its real
    // outline. A panel of 200 by 100 gives (0,0), (200,0), (200,100) and (0,100) before the
    // transform.
    rect.points = {nodeToWorld.apply(Vec2(0, 0)), nodeToWorld.apply(Vec2(size.width, 0)),
                   nodeToWorld.apply(Vec2(size.width, size.height)), nodeToWorld.apply(Vec2(0, size.height))};
    stencil.shapes.assign(1, rect);
    recorder.endStencil();
    Widget::visit(recorder, parentToWorld);
    recorder.endClip(*this, nodeToWorld);
}

void Layout::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    if (colorType_ != BackGroundColorType::None) {
        DrawCommand& command = recorder.add(DrawKind::LayerColor, *this, nodeToWorld);
        // The colour's opacity is scaled by the displayed one, rounding down: 155 at a displayed
        // 128 gives 19840 / 255 = 77.
        const unsigned alpha = colorOpacity_ * getDisplayedOpacity() / 255u;
        command.textColor = Color4B(color_.r, color_.g, color_.b, static_cast<uint8_t>(alpha));
        // A gradient's top colour goes with it as the outline colour.
        if (colorType_ == BackGroundColorType::Gradient) {
            command.gradient = true;
            command.outlineColor = Color4B(endColor_.r, endColor_.g, endColor_.b, static_cast<uint8_t>(alpha));
        }
    }
    visitRenderer(image_.get(), recorder, nodeToWorld);
}

bool Layout::drawsAtPoint(const Vec2& nodePoint) const {
    // A panel with neither colour nor image counts as drawing nowhere, even over its full
    // rectangle.
    if (colorType_ == BackGroundColorType::None && !image_) return false;
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace ui
}  // namespace engine
