// A panel: a widget that holds other widgets, optionally with a background (a solid colour, a
// two-colour gradient, or an image) and optionally clipping its children to its content rectangle.
// Screens use it for their modal backdrops ("Panel_geceng", a black panel at opacity 155 that
// takes touches and so swallows everything behind it) and for groups of widgets ("Panel_reward").
// Its size is set, never taken from its content. Clipping is recorded as a clip bracket whose
// stencil is the content rectangle, and it also limits where the children can be touched.
#pragma once

#include <string>

#include "Engine/Ref.h"
#include "Engine/Sprite.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

enum class BackGroundColorType { None, Solid, Gradient };

class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { color_ = color; }
    // The gradient runs from `start` at the bottom to `end` at the top.
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return color_; }
    const Color3B& getBackGroundEndColor() const { return endColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { colorOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }

    // An image stretched over the content; false (logged, no image) when the file is missing.
    bool setBackGroundImage(const std::string& file);
    const std::string& getBackGroundImage() const { return imageFile_; }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(DrawRecorder& recorder, const AffineTransform& parentToWorld) override;
    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    // The background (colour or image) covers the whole content rectangle.
    bool drawsAtPoint(const Vec2& nodePoint) const override;
    const char* getKindName() const override { return "Layout"; }

protected:
    Layout() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::None;
    Color3B color_;
    Color3B endColor_;
    uint8_t colorOpacity_ = 255;
    bool clipping_ = false;
    std::string imageFile_;
    RefPtr<Sprite> image_;
};

}  // namespace ui
}  // namespace engine
