// A bar that shows part of its image by a percentage (HP, rage, experience, progress bars). The
// percentage is kept within 0-100; the shown part grows from the left edge (direction Left) or
// from the right edge (Right). Recorded as a progress-bar command whose value is the percentage
// and whose quad is the shown part.
#pragma once

#include <string>

#include "Engine/Ref.h"
#include "Engine/Sprite.h"
#include "Engine/UIImageView.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0.f);
    bool init() override;

    // False (logged) when the file is missing; the bar then shows no image.
    bool loadTexture(const std::string& file, TextureResType type = TextureResType::Local);
    const std::string& getTextureFile() const { return file_; }
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // The shown part of the content, in node space.
    Rect getShownRect() const;
    Size getAutoRenderSize() const override;

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;
    const char* getKindName() const override { return "LoadingBar"; }

protected:
    LoadingBar() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

private:
    RefPtr<Sprite> renderer_;
    std::string file_;
    TextureResType resType_ = TextureResType::Local;
    float percent_ = 0.f;
    Direction direction_ = Direction::Left;
};

}  // namespace ui
}  // namespace engine
