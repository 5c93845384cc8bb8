// A one-line text input: the nickname and gift-code fields. It shows its text, or the placeholder
// while the text is empty, and takes input only while attached to the input method (at most one
// field is attached at a time; attaching another detaches the first). A tap that ends on the field
// attaches it. Input arrives through `insertText` and `deleteBackward`, which the host's keyboard
// (or a test) calls on the attached field through `TextField::getAttached()`; with a maximum length
// (in code points) insertion keeps only what fits. Events, in the order things happen:
// AttachWithIME, DetachWithIME, InsertText (something was inserted), DeleteBackward (something
// was deleted). `setString` replaces the text without an event and without the length check.
#pragma once

#include <functional>
#include <string>

#include "Engine/Label.h"
#include "Engine/Ref.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

enum class TextFieldEventType { AttachWithIME = 0, DetachWithIME = 1, InsertText = 2, DeleteBackward = 3 };

class TextField : public Widget {
public:
    using EventCallback = std::function<void(Ref* sender, TextFieldEventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& font, float fontSize);
    bool init() override;
    ~TextField() override;

    // The field input goes to now, or null.
    static TextField* getAttached();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Code points of the text.
    std::size_t getStringLength() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color) { placeholderColor_ = color; refreshLabel(); }
    void setTextColor(const Color4B& color) { textColor_ = color; refreshLabel(); }
    const Color4B& getTextColor() const { return textColor_; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    void setMaxLengthEnabled(bool enabled) { maxLengthEnabled_ = enabled; }
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // Also turns the limit on.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    void attachWithIME();
    void didNotSelectSelf() { detachWithIME(); }
    void detachWithIME();
    bool isAttached() const { return getAttached() == this; }
    // Input while attached; ignored (false) otherwise.
    bool insertText(const std::string& text);
    bool deleteBackward();

    // The measured size of what is shown (text or placeholder).
    Size getAutoRenderSize() const override;
    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;
    void onExit() override;
    const char* getKindName() const override { return "TextField"; }

protected:
    TextField() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void onTouchEndedInside() override { attachWithIME(); }

private:
    void refreshLabel();
    void notify(TextFieldEventType type);

    RefPtr<Label> label_;
    std::string text_;
    std::string placeholder_;
    std::string font_ = "Arial";
    float fontSize_ = 20.f;
    Color4B textColor_;
    Color4B placeholderColor_{166, 166, 166, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    EventCallback callback_;
};

}  // namespace ui
}  // namespace engine
