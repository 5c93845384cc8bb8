/*
 * Provides two text widgets: one hands its string, font and colours to an inner label, the other
 * stores a string with cell metrics and records a single draw command. In the label-backed one,
 * changes of string, font or font size pass through refreshSize(), which measures the label or
 * keeps a fixed area, depending on ignoreContentAdapt_. Both branches end in onSizeChanged(),
 * which centres the label in the widget. The label has to exist before a setter runs, so init()
 * makes it first.
 */
#include "Engine/UIText.h"

#include "Engine/DrawRecorder.h"
#include "Engine/UIRenderer.h"

namespace engine {
namespace ui {

namespace {
const char* const kDefaultFont = "Arial";
constexpr float kDefaultFontSize = 20.f;
}  // namespace

// --- Text --------------------------------------------------------------------------------------

Text* Text::create() { return makeAutoreleased<Text>(); }

// Returns null when the widget can't be made. Each setter measures again, so the content size
// already fits the text on return.
Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    Text* widget = create();
    if (!widget) return nullptr;
    widget->setFontName(font);
    widget->setFontSize(fontSize);
    widget->setString(text);
    return widget;
}

bool Text::init() {
    if (!Widget::init()) return false;
    // The setters and getters use label_ without a null check, so it is made here before anything
    // else touches it.
    label_ = makeLabel(std::string(), kDefaultFont, kDefaultFontSize);
    ignoreContentAdapt_ = true;
    refreshSize();
    return true;
}

Widget* Text::createCloneInstance() const { return Text::create(); }

// A model of another kind gives only the base properties. The size isn't settled here:
// Widget::copyProperties() does that afterwards, by measuring again or by calling setContentSize()
// with the model's size, which also sets area_ through onSizeChanged().
void Text::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    const auto* text = dynamic_cast<const Text*>(&model);
    if (!text) return;
    setFontName(text->getFontName());
    setFontSize(text->getFontSize());
    setTextColor(text->getTextColor());
    if (text->getOutlineSize() > 0) enableOutline(text->getOutlineColor(), text->getOutlineSize());
    label_->setAlignment(text->getTextHorizontalAlignment(), text->getTextVerticalAlignment());
    area_ = text->area_;
    setString(text->getString());
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    refreshSize();
}

const std::string& Text::getString() const { return label_->getString(); }
std::size_t Text::getStringLength() const { return label_->getStringLength(); }

void Text::setFontName(const std::string& font) {
    // Holds a reference to the old label, because its settings are still read after label_ points
    // to the new one.
    const RefPtr<Label> old = label_;
    // The font is given when a label is made, so a new font means a new label. A pointer taken
    // earlier from getVirtualRenderer() no longer refers to the label that is shown.
    label_ = makeLabel(old->getString(), font, old->getFontSize());
    label_->setTextColor(old->getTextColor());
    if (old->getOutlineSize() > 0) label_->enableOutline(old->getOutlineColor(), old->getOutlineSize());
    label_->setAlignment(old->getHorizontalAlignment(), old->getVerticalAlignment());
    label_->setDimensions(old->getDimensions().width, old->getDimensions().height);
    refreshSize();
}

const std::string& Text::getFontName() const { return label_->getFont(); }

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    refreshSize();
}

float Text::getFontSize() const { return label_->getFontSize(); }
// The colour, outline and alignment setters only forward to the label. They don't call
// refreshSize(), so the widget's content size stays as it was.
void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }
const Color4B& Text::getTextColor() const { return label_->getTextColor(); }
void Text::enableOutline(const Color4B& color, int width) { label_->enableOutline(color, width); }
void Text::disableOutline() { label_->disableOutline(); }
int Text::getOutlineSize() const { return label_->getOutlineSize(); }
const Color4B& Text::getOutlineColor() const { return label_->getOutlineColor(); }
void Text::setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }
TextHAlignment Text::getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
void Text::setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }
TextVAlignment Text::getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

void Text::setTextAreaSize(const Size& size) {
    // Both sides must be zero or less to leave area mode. Size(200, 0) still counts as an area and
    // is passed on to setContentSize().
    if (size.width <= 0 && size.height <= 0) {
        area_ = Size();
        // The dimensions are cleared before the next call, which takes the label's size through
        // getAutoRenderSize(). With the old wrap width still set, the measured size would be that
        // of the wrapped text.
        label_->setDimensions(0, 0);
        ignoreContentAdaptWithSize(true);
        return;
    }
    // Turns adaptation off and reaches onSizeChanged(), which stores area_ and gives the label its
    // dimensions.
    setContentSize(size);
}

Size Text::getAutoRenderSize() const { return label_->getContentSize(); }

void Text::refreshSize() {
    if (ignoreContentAdapt_) {
        // Lifts the wrap limits first, so that the size read on the next line is the natural size
        // of the text.
        label_->setDimensions(0, 0);
        setContentSizeFromRenderer(label_->getContentSize());
    } else {
        onSizeChanged();
    }
}

// Runs after both ways of setting the size. An adapting widget only centres its label, since its
// size came from the label; a fixed one also makes its size the text area. A fixed size of 200 x
// 60 gives label dimensions of 200 x 60 and the position (100, 30).
void Text::onSizeChanged() {
    const Size& size = getContentSize();
    if (!ignoreContentAdapt_) {
        area_ = size;
        label_->setDimensions(size.width, size.height);
    }
    label_->setPosition(Vec2(size.width / 2, size.height / 2));
}

void Text::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    visitRenderer(label_.get(), recorder, nodeToWorld);
}

// The point is in the widget's own space, with the origin at the rectangle's corner. An empty
// string draws nowhere, whatever the size.
bool Text::drawsAtPoint(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    return !getString().empty() && Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

// --- TextAtlas ---------------------------------------------------------------------------------

TextAtlas* TextAtlas::create() { return makeAutoreleased<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, float itemWidth,
                             float itemHeight, const std::string& startCharMap) {
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return atlas;
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    // Must be set before the first setProperty(), or setString() would leave the content size
    // alone.
    ignoreContentAdapt_ = true;
    return true;
}

Widget* TextAtlas::createCloneInstance() const { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    const auto* atlas = dynamic_cast<const TextAtlas*>(&model);
    if (!atlas) return;
    // setProperty() takes the start character as a string, so the stored char is wrapped in a
    // string of length one.
    setProperty(atlas->text_, atlas->charMap_, atlas->itemWidth_, atlas->itemHeight_, std::string(1, atlas->startChar_));
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, float itemWidth,
                            float itemHeight, const std::string& startCharMap) {
    charMap_ = charMapFile;
    // Negative cell sizes become 0, so the measured size can't turn negative.
    itemWidth_ = itemWidth < 0 ? 0 : itemWidth;
    itemHeight_ = itemHeight < 0 ? 0 : itemHeight;
    // Only the first byte counts; an empty string falls back to '0'.
    startChar_ = startCharMap.empty() ? '0' : startCharMap[0];
    // Comes last because it computes the content size from the cell sizes stored above.
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    if (ignoreContentAdapt_) setContentSizeFromRenderer(getAutoRenderSize());
}

// One cell per byte of the string, in a single row. "1250" with cells of 20 x 30 gives 80 x 30,
// and an empty string gives 0 x 0.
Size TextAtlas::getAutoRenderSize() const {
    return Size(itemWidth_ * static_cast<float>(text_.size()), text_.empty() ? 0.f : itemHeight_);
}

void TextAtlas::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    // An empty string adds no command to the recorder.
    if (text_.empty()) return;
    DrawCommand& command = recorder.add(DrawKind::Label, *this, nodeToWorld);
    command.text = text_;
    command.font = charMap_;
    command.fontSize = itemHeight_;
    command.texture = charMap_;
    command.hAlign = TextHAlignment::Center;
    command.vAlign = TextVAlignment::Center;
}

bool TextAtlas::drawsAtPoint(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    return !text_.empty() && Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace ui
}  // namespace engine
