/*
 * Shows one image through a single sprite that is either drawn at its own size or fitted to the
 * widget. Loading picks between the two from the adaptation and nine-slice flags, and later size
 * changes refit the sprite. The stored file name doubles as the sign that there is an image to
 * touch or clone.
 */
#include "Engine/UIImageView.h"

#include "Engine/Sprite.h"
#include "Engine/UIRenderer.h"

namespace engine {
namespace ui {

ImageView* ImageView::create() { return makeAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    ImageView* image = create();
    if (image) image->loadTexture(file, type);
    return image;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    renderer_ = Sprite::create();
    ignoreContentAdapt_ = true;
    return static_cast<bool>(renderer_);
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    const auto* image = dynamic_cast<const ImageView*>(&model);
    if (!image) return;
    // The nine-slice flag must be set before loadTexture, which reads it to decide whether the
    // image may set the content size.
    scale9_ = image->scale9_;
    capInsets_ = image->capInsets_;
    if (!image->file_.empty()) loadTexture(image->file_, image->resType_);
}

bool ImageView::loadTexture(const std::string& file, TextureResType type) {
    // On failure the sprite is blanked and the name cleared, while the content size stays as it
    // was.
    if (!loadSpriteImage(*renderer_, file, type == TextureResType::Plist)) {
        loadSpriteImage(*renderer_, std::string(), false);
        file_.clear();
        onSizeChanged();
        return false;
    }
    file_ = file;
    resType_ = type;
    if (ignoreContentAdapt_ && !scale9_) {
        setContentSizeFromRenderer(renderer_->getContentSize());
    } else {
        onSizeChanged();
    }
    return true;
}

void ImageView::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    // Stretching needs a size of its own, so adaptation is turned off; disabling nine-slice later
    // does not turn it back on.
    if (enabled) ignoreContentAdapt_ = false;
    onSizeChanged();
}

Size ImageView::getAutoRenderSize() const { return renderer_->getContentSize(); }

void ImageView::onSizeChanged() { fitRenderer(*renderer_, getContentSize()); }

void ImageView::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    visitRenderer(renderer_.get(), recorder, nodeToWorld);
}

bool ImageView::drawsAtPoint(const Vec2& nodePoint) const {
    if (file_.empty()) return false;
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace ui
}  // namespace engine
