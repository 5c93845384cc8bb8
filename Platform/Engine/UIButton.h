// A button: a widget with three images (normal, pressed while the finger is down inside it,
// disabled while it is not enabled or not bright) and an optional title text centred on it. With
// the pressed action on, the shown image grows by the zoom scale while pressed (the title with
// it). An image left unset falls back to the normal one. Touch is on from creation. The content
// size is the normal image's size unless set (or nine-slice stretching is on).
#pragma once

#include <string>

#include "Engine/Label.h"
#include "Engine/Ref.h"
#include "Engine/Sprite.h"
#include "Engine/UIImageView.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

class Button : public Widget {
public:
    enum class State { Normal, Pressed, Disabled };

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = std::string(),
                          const std::string& disabled = std::string(),
                          TextureResType type = TextureResType::Local);
    bool init() override;

    // Each returns false (logged) when its file is missing; that image is then unset.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    bool loadTextureNormal(const std::string& file, TextureResType type = TextureResType::Local);
    bool loadTexturePressed(const std::string& file, TextureResType type = TextureResType::Local);
    bool loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::Local);
    const std::string& getNormalFile() const { return files_[0]; }
    const std::string& getPressedFile() const { return files_[1]; }
    const std::string& getDisabledFile() const { return files_[2]; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const;
    Label* getTitleRenderer() const { return title_.get(); }

    void setPressedActionEnabled(bool enabled) { zoomOnPress_ = enabled; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }

    // What the button shows now.
    State getDisplayState() const;
    const std::string& getDisplayedFile() const;
    Size getAutoRenderSize() const override;

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;
    const char* getKindName() const override { return "Button"; }

protected:
    Button() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void onPressStateChanged() override;

private:
    bool loadState(int index, const std::string& file, TextureResType type);
    Sprite* shownSprite() const;

    RefPtr<Sprite> images_[3];
    std::string files_[3];
    TextureResType types_[3] = {TextureResType::Local, TextureResType::Local, TextureResType::Local};
    RefPtr<Label> title_;
    Color3B titleColor_;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    bool scale9_ = false;
};

}  // namespace ui
}  // namespace engine
