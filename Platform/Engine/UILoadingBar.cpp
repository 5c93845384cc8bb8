/*
 * Keeps an image in a private sprite and records a percentage of it, measured across the content
 * width. The sprite is not added as a child: it supplies the image's size and texture path, while
 * the bar records its own quad. Drawing and hit testing both take the shown part from one
 * rectangle, so they agree on it, and both do nothing while no file name is stored.
 */
#include "Engine/UILoadingBar.h"

#include "Engine/DrawRecorder.h"
#include "Engine/Sprite.h"
#include "Engine/UIRenderer.h"

namespace engine {
namespace ui {

LoadingBar* LoadingBar::create() { return makeAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(file);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    renderer_ = Sprite::create();
    ignoreContentAdapt_ = true;
    return static_cast<bool>(renderer_);
}

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    const auto* bar = dynamic_cast<const LoadingBar*>(&model);
    if (!bar) return;
    // A model without an image is skipped, so the clone keeps the empty sprite it was created
    // with.
    if (!bar->file_.empty()) loadTexture(bar->file_, bar->resType_);
    percent_ = bar->percent_;
    direction_ = bar->direction_;
}

bool LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    const bool loaded = loadSpriteImage(*renderer_, file, type == TextureResType::Plist);
    // A failed load leaves the sprite as it was, so the previous image is cleared here; otherwise
    // its size would still feed the content size below.
    if (!loaded) loadSpriteImage(*renderer_, std::string(), false);
    file_ = loaded ? file : std::string();
    resType_ = type;
    if (ignoreContentAdapt_) setContentSizeFromRenderer(renderer_->getContentSize());
    return loaded;
}

void LoadingBar::setPercent(float percent) { percent_ = percent < 0.f ? 0.f : (percent > 100.f ? 100.f : percent); }

// With a content width of 200 and 25 percent, the part is 50 wide and starts at x 0 for Left or at
// 150 for Right.
Rect LoadingBar::getShownRect() const {
    const Size& size = getContentSize();
    const float width = size.width * percent_ / 100.f;
    const float x = direction_ == Direction::Left ? 0.f : size.width - width;
    return Rect(x, 0, width, size.height);
}

Size LoadingBar::getAutoRenderSize() const { return renderer_->getContentSize(); }

void LoadingBar::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    if (file_.empty()) return;
    DrawCommand& command = recorder.add(DrawKind::ProgressBar, *this, nodeToWorld);
    const Rect shown = getShownRect();
    // Each corner is transformed by itself, counter-clockwise from the minimum corner, so the quad
    // follows a rotated or skewed node.
    command.quad[0] = nodeToWorld.apply(Vec2(shown.getMinX(), shown.getMinY()));
    command.quad[1] = nodeToWorld.apply(Vec2(shown.getMaxX(), shown.getMinY()));
    command.quad[2] = nodeToWorld.apply(Vec2(shown.getMaxX(), shown.getMaxY()));
    command.quad[3] = nodeToWorld.apply(Vec2(shown.getMinX(), shown.getMaxY()));
    command.texture = renderer_->getTexturePath();
    command.value = percent_;
}

bool LoadingBar::drawsAtPoint(const Vec2& nodePoint) const {
    return !file_.empty() && getShownRect().containsPoint(nodePoint);
}

}  // namespace ui
}  // namespace engine
