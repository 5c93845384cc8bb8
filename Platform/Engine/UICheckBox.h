// A check box: a background image with a cross image shown while selected. A tap that ends on it
// flips the selection and reports Selected or Unselected; `setSelected` changes it silently.
#pragma once

#include <functional>
#include <string>

#include "Engine/Ref.h"
#include "Engine/Sprite.h"
#include "Engine/UIImageView.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

enum class CheckBoxEventType { Selected, Unselected };

class CheckBox : public Widget {
public:
    using EventCallback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::Local);
    bool init() override;

    // Each false (logged) when the file is missing.
    bool loadTextureBackGround(const std::string& file, TextureResType type = TextureResType::Local);
    bool loadTextureFrontCross(const std::string& file, TextureResType type = TextureResType::Local);
    const std::string& getBackGroundFile() const { return files_[0]; }
    const std::string& getCrossFile() const { return files_[1]; }

    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }
    Size getAutoRenderSize() const override;

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;
    const char* getKindName() const override { return "CheckBox"; }

protected:
    CheckBox() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void onTouchEndedInside() override;

private:
    bool load(int index, const std::string& file, TextureResType type);

    RefPtr<Sprite> images_[2];
    std::string files_[2];
    TextureResType types_[2] = {TextureResType::Local, TextureResType::Local};
    bool selected_ = false;
    EventCallback callback_;
};

}  // namespace ui
}  // namespace engine
