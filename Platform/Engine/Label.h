// A text on screen, in a TTF font file or a system font. Headless, text is measured by fixed,
// documented metrics instead of glyphs, so layouts that depend on text size are deterministic:
//   - each UTF-8 code point below 0x80 is 0.5 x font size wide, every other code point (and every
//     byte of malformed UTF-8) 1.0 x font size;
//   - a line is 1.2 x font size high; "\n" starts a new line;
//   - with a dimensions width above 0 lines wrap to it: at the last space that fits, or before the
//     code point that would overflow when the line has no space (texts without spaces);
//   - the content size is the dimensions where they are above 0, otherwise the widest line by
//     the number of lines x line height; an outline does not change it.
// A TTF font file that cannot be found is logged and the label is still made (it measures the
// same), so a missing font never takes a screen down. The anchor is the centre.
#pragma once

#include <string>
#include <vector>

#include "Engine/Node.h"

namespace engine {

class Label : public Node {
public:
    static constexpr float kAsciiWidth = 0.5f;
    static constexpr float kOtherWidth = 1.0f;
    static constexpr float kLineHeight = 1.2f;

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;
    bool initWithFont(const std::string& text, const std::string& font, bool isTTF, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Number of code points.
    std::size_t getStringLength() const;

    const std::string& getFont() const { return font_; }  // font file (TTF) or system font name
    bool isTTF() const { return isTTF_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void enableOutline(const Color4B& color, int width = -1);
    void disableOutline() { outlineWidth_ = 0; }
    int getOutlineSize() const { return outlineWidth_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }

    void setAlignment(TextHAlignment h) { hAlignment_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) { hAlignment_ = h; vAlignment_ = v; }
    void setHorizontalAlignment(TextHAlignment h) { hAlignment_ = h; }
    void setVerticalAlignment(TextVAlignment v) { vAlignment_ = v; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }

    // The laid-out lines (after wrapping) and their metrics.
    const std::vector<std::string>& getLines() const { return lines_; }
    std::size_t getLineCount() const { return lines_.size(); }
    float getLineHeight() const { return fontSize_ * kLineHeight; }

    // The metrics above, for layout code and tests.
    static float measureWidth(const std::string& line, float fontSize);
    static std::vector<std::string> layoutLines(const std::string& text, float fontSize, float maxWidth);

    void draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) override;
    bool drawsAtPoint(const Vec2& nodePoint) const override;

protected:
    Label() = default;

private:
    void relayout();

    std::string text_;
    std::string font_;
    bool isTTF_ = false;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B textColor_;
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace engine
