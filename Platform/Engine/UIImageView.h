// An image widget: the icons, frames and backgrounds of every screen. It shows one image file (or
// a sprite frame); while content adaptation is on its content size is the image's size, and an
// explicit size (or nine-slice stretching) stretches the image over the content rectangle. The cap
// insets of nine-slice stretching are kept for the record; headless there is nothing to slice.
// A missing image is logged and leaves the widget without an image (it draws nothing).
#pragma once

#include <string>

#include "Engine/Ref.h"
#include "Engine/Sprite.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

enum class TextureResType { Local, Plist };

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::Local);
    bool init() override;

    // False (logged) when the file or frame is missing; the widget then shows no image.
    bool loadTexture(const std::string& file, TextureResType type = TextureResType::Local);
    const std::string& getTextureFile() const { return file_; }
    TextureResType getTextureResType() const { return resType_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }

    // The renderer, for the few effects that act on the drawn sprite itself.
    Sprite* getVirtualRenderer() const { return renderer_.get(); }
    Size getAutoRenderSize() const override;

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;
    const char* getKindName() const override { return "ImageView"; }

protected:
    ImageView() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    RefPtr<Sprite> renderer_;
    std::string file_;
    TextureResType resType_ = TextureResType::Local;
    bool scale9_ = false;
    Rect capInsets_;
};

}  // namespace ui
}  // namespace engine
