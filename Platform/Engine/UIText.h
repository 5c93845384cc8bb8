// Text widgets. `Text` shows a string in a TTF file or a system font, with a text colour and an
// optional outline; its content size is the measured text (the label's fixed metrics) unless a
// text area is set, in which case lines wrap to the area's width. `TextAtlas` shows digits and
// signs drawn from a character-map image of fixed-size cells starting at a given character; its
// content size is the number of characters times the cell size. Neither takes touches unless
// asked to.
#pragma once

#include <string>

#include "Engine/Label.h"
#include "Engine/Ref.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    // Number of code points.
    std::size_t getStringLength() const;
    void setFontName(const std::string& font);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableOutline(const Color4B& color, int width = 1);
    void disableOutline();
    int getOutlineSize() const;
    const Color4B& getOutlineColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    // A text area of this size: lines wrap to its width (adaptation off). A zero size returns to
    // the measured size.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return area_; }

    Label* getVirtualRenderer() const { return label_.get(); }
    Size getAutoRenderSize() const override;

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;
    const char* getKindName() const override { return "Text"; }

protected:
    Text() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    // The shown string changed; re-measure.
    void refreshSize();

    RefPtr<Label> label_;
    Size area_;
};

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, float itemWidth,
                             float itemHeight, const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMap_; }
    float getItemWidth() const { return itemWidth_; }
    float getItemHeight() const { return itemHeight_; }
    char getStartChar() const { return startChar_; }
    Size getAutoRenderSize() const override;

    // Recorded as a label command whose font is the character-map image and whose font size is
    // the cell height.
    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;
    const char* getKindName() const override { return "TextAtlas"; }

protected:
    TextAtlas() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

private:
    std::string text_;
    std::string charMap_;
    float itemWidth_ = 0.f;
    float itemHeight_ = 0.f;
    char startChar_ = '0';
};

}  // namespace ui
}  // namespace engine
