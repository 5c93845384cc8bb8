/*
 * Lays out and draws text using fixed widths per code point. Changes to the text, font size or
 * dimensions go through relayout, which splits the text into lines, wraps them and derives the
 * content size from the result; colours, outline and alignment leave the layout alone. Measuring
 * and wrapping share the same two code point helpers, so their widths agree. Drawing records the
 * unwrapped text with its wrap width instead of the stored lines.
 */
#include "Engine/Label.h"

#include <algorithm>
#include <set>

#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"

namespace engine {
namespace {

// Length in bytes of the UTF-8 code point starting at `text[i]`; 1 for a malformed byte.
std::size_t codePointLength(const std::string& text, std::size_t i) {
    // The lead byte sets the expected length, and each following byte must have the form 10xxxxxx.
    // A stray continuation byte, a lead of 0xF8 or more, or a sequence cut off by the end of the
    // text counts as 1. The result is at least 1, so loops that step by it always advance.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) length = 4;
    else if (lead >= 0xE0) length = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0) length = 2;
    if (length == 1 || i + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// A single byte of 0x80 or above is malformed and takes the wide metric. At font size 20, "A" is
// 10 wide and "é" 20.
float codePointWidth(const std::string& text, std::size_t i, std::size_t length, float fontSize) {
    const bool ascii = length == 1 && static_cast<unsigned char>(text[i]) < 0x80;
    return (ascii ? Label::kAsciiWidth : Label::kOtherWidth) * fontSize;
}

// Splits one paragraph (no "\n") into lines of at most maxWidth.
void wrapParagraph(const std::string& paragraph, float fontSize, float maxWidth, std::vector<std::string>& out) {
    // Example with font size 10 and maxWidth 20 for "ab cde": "ab c" is exactly 20 and still fits,
    // "d" would make 25, so "ab" is emitted and the next line starts at "c". The space at the
    // break belongs to neither line.
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string::npos;  // byte index of the last space in the line
    float width = 0;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        const std::size_t length = codePointLength(paragraph, i);
        const float w = codePointWidth(paragraph, i, length, fontSize);
        // The second condition puts at least one code point on each line; without it a maxWidth
        // narrower than a character would loop forever.
        if (width + w > maxWidth && i > lineStart) {
            if (lastSpace != std::string::npos) {
                out.push_back(paragraph.substr(lineStart, lastSpace - lineStart));
                lineStart = lastSpace + 1;
            } else {
                out.push_back(paragraph.substr(lineStart, i - lineStart));
                lineStart = i;
            }
            // No space can lie between the break and i, since the break was at the last one.
            lastSpace = std::string::npos;
            // Whatever was already read past the break counts towards the new line. The same code
            // point is then tested again, as this remainder may still leave no room for it.
            width = Label::measureWidth(paragraph.substr(lineStart, i - lineStart), fontSize);
            continue;
        }
        if (paragraph[i] == ' ') lastSpace = i;
        width += w;
        i += length;
    }
    // Also gives an empty paragraph its one empty line.
    out.push_back(paragraph.substr(lineStart));
}

}  // namespace

Label* Label::create() {
    Label* label = new Label();
    return finishCreate(label, label->init());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new Label();
    return finishCreate(label, label->initWithFont(text, fontFile, true, fontSize, dimensions, hAlignment, vAlignment));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new Label();
    return finishCreate(label,
                        label->initWithFont(text, fontName, false, fontSize, dimensions, hAlignment, vAlignment));
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Even an empty label gets a size: width 0 and one line of height, 14.4 at the default font
    // size of 12.
    relayout();
    return true;
}

bool Label::initWithFont(const std::string& text, const std::string& font, bool isTTF, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (isTTF && !FileUtils::getInstance()->isFileExist(font)) {
        static std::set<std::string> reported;  // once per font file
        if (reported.insert(font).second) QEL_LOGE("Label: font file \"%s\" not found", font.c_str());
    }
    text_ = text;
    font_ = font;
    isTTF_ = isTTF;
    // A size of zero or less falls back to 12 here, whereas setFontSize ignores it and keeps the
    // current one.
    fontSize_ = fontSize > 0 ? fontSize : 12.f;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // Comes last because init lays out the text from the fields set above.
    return init();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// Malformed bytes count as one each, as they do when measured.
std::size_t Label::getStringLength() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text_.size(); i += codePointLength(text_, i)) ++count;
    return count;
}

void Label::setFontSize(float size) {
    if (size <= 0) return;
    fontSize_ = size;
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    // The default of -1 becomes 1, because a stored width of 0 means no outline.
    outlineWidth_ = width > 0 ? width : 1;
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

float Label::measureWidth(const std::string& line, float fontSize) {
    float width = 0;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = codePointLength(line, i);
        width += codePointWidth(line, i, length, fontSize);
        i += length;
    }
    return width;
}

// Returns at least one line. "a\n" gives "a" and an empty line, since the text after the last
// newline is a paragraph too. A maxWidth of 0 or less turns wrapping off.
std::vector<std::string> Label::layoutLines(const std::string& text, float fontSize, float maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (maxWidth > 0) {
            wrapParagraph(paragraph, fontSize, maxWidth, lines);
        } else {
            lines.push_back(paragraph);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Must run after each change to text_, fontSize_ or dimensions_, or lines_ and the content size go
// stale. Without dimensions, "ab\ncde" at font size 20 measures 30 by 48: three narrow characters
// wide, two lines of 24 high.
void Label::relayout() {
    lines_ = layoutLines(text_, fontSize_, dimensions_.width);
    float widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, measureWidth(line, fontSize_));
    const float height = static_cast<float>(lines_.size()) * getLineHeight();
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : widest,
                        dimensions_.height > 0 ? dimensions_.height : height));
}

void Label::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    if (text_.empty()) return;
    DrawCommand& command = recorder.add(DrawKind::Label, *this, nodeToWorld);
    command.text = text_;
    command.font = font_;
    command.fontSize = fontSize_;
    command.textColor = textColor_;
    command.outlineColor = outlineColor_;
    command.outlineWidth = outlineWidth_;
    command.wrapWidth = dimensions_.width;
    command.hAlign = hAlignment_;
    command.vAlign = vAlignment_;
}

// An empty label is not hit, matching draw, which records nothing for it.
bool Label::drawsAtPoint(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    return !text_.empty() && Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace engine
