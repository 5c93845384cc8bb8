/*
 * Implements a text input that shows either its text or a placeholder through one label and edits
 * only at the end of the text. A tap leads to attachWithIME(), which makes the field the target in
 * gAttached, a pointer shared by all fields; insertText() and deleteBackward() refuse to work on
 * any other field. An edit changes text_, then calls refreshLabel() and then notify(), so a
 * handler sees the new text and size. Lengths and cuts count UTF-8 code points, not bytes.
 */
#include "Engine/UITextField.h"

#include "Engine/Label.h"
#include "Engine/UIRenderer.h"

namespace engine {
namespace ui {

namespace {

// Holds no reference. onExit() and the destructor clear it, so it doesn't outlive the field it
// points to.
TextField* gAttached = nullptr;

// UTF-8 continuation bytes have the form 10xxxxxx. In the pair C3 A9 only A9 matches, so the pair
// counts as one code point.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        if (!isContinuation(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

// The first `count` code points of the text.
std::string firstCodePoints(const std::string& text, std::size_t count) {
    // Cuts where the next code point starts, so a character's continuation bytes stay with it. For
    // the bytes 61 C3 A9 62 and a count of 2, the loop stops at index 3 and returns the first
    // three bytes.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

}  // namespace

TextField* TextField::create() { return makeAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& font, float fontSize) {
    TextField* field = create();
    if (!field) return nullptr;
    field->setFontName(font);
    field->setFontSize(fontSize);
    field->setPlaceHolder(placeholder);
    return field;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    ignoreContentAdapt_ = true;
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

TextField::~TextField() {
    // No event is sent here, as notify() would take a new reference to an object that is already
    // being destroyed.
    if (gAttached == this) gAttached = nullptr;
}

TextField* TextField::getAttached() { return gAttached; }

Widget* TextField::createCloneInstance() const { return TextField::create(); }

void TextField::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    const auto* field = dynamic_cast<const TextField*>(&model);
    if (!field) return;
    // The fields are set directly, not through the setters, so the label is built once at the end.
    // Being attached is not copied.
    text_ = field->text_;
    placeholder_ = field->placeholder_;
    font_ = field->font_;
    fontSize_ = field->fontSize_;
    textColor_ = field->textColor_;
    placeholderColor_ = field->placeholderColor_;
    maxLengthEnabled_ = field->maxLengthEnabled_;
    maxLength_ = field->maxLength_;
    callback_ = field->callback_;
    label_.reset();
    refreshLabel();
}

std::size_t TextField::getStringLength() const { return codePoints(text_); }

void TextField::setString(const std::string& text) {
    text_ = text;
    refreshLabel();
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void TextField::setFontName(const std::string& font) {
    font_ = font;
    // refreshLabel() uses the font only when it makes a label, so the old label is dropped to have
    // the new font take effect.
    label_.reset();
    refreshLabel();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    refreshLabel();
}

void TextField::setMaxLength(int length) {
    // A negative length becomes 0, which blocks all insertion. Text already present is not
    // shortened.
    maxLength_ = length < 0 ? 0 : length;
    maxLengthEnabled_ = true;
}

void TextField::refreshLabel() {
    const bool showPlaceholder = text_.empty();
    const std::string& shown = showPlaceholder ? placeholder_ : text_;
    if (!label_) label_ = makeLabel(shown, font_, fontSize_);
    label_->setString(shown);
    label_->setFontSize(fontSize_);
    label_->setTextColor(showPlaceholder ? placeholderColor_ : textColor_);
    if (ignoreContentAdapt_) {
        setContentSizeFromRenderer(label_->getContentSize());
    } else {
        // With a fixed size the content size stays and only the label is centred again.
        onSizeChanged();
    }
}

void TextField::onSizeChanged() {
    // There is no label until the first refreshLabel().
    if (!label_) return;
    const Size& size = getContentSize();
    label_->setPosition(Vec2(size.width / 2, size.height / 2));
}

Size TextField::getAutoRenderSize() const { return label_ ? label_->getContentSize() : Size(); }

void TextField::notify(TextFieldEventType type) {
    if (!callback_) return;
    const RefPtr<TextField> keepAlive(this);
    // The callback may drop the last other reference to the field, or replace the listener while
    // it runs. The reference and the copy of the function keep both valid until it returns.
    const EventCallback callback = callback_;
    callback(this, type);
}

void TextField::attachWithIME() {
    if (gAttached == this) return;
    // The old field gets its detach event before this one becomes the target, so handlers see
    // detach and then attach.
    if (gAttached) gAttached->detachWithIME();
    gAttached = this;
    notify(TextFieldEventType::AttachWithIME);
}

void TextField::detachWithIME() {
    if (gAttached != this) return;
    // Cleared before the event, so isAttached() is already false in the handler.
    gAttached = nullptr;
    notify(TextFieldEventType::DetachWithIME);
}

void TextField::onExit() {
    detachWithIME();
    Widget::onExit();
}

bool TextField::insertText(const std::string& text) {
    if (gAttached != this || text.empty()) return false;
    std::string accepted = text;
    if (maxLengthEnabled_) {
        const std::size_t length = codePoints(text_);
        // With a limit of 6 and 4 code points present, room is 2 and "abc" is cut to "ab". The
        // comparison comes first because setString() may have exceeded the limit, and the unsigned
        // subtraction would then wrap.
        const std::size_t room = static_cast<std::size_t>(maxLength_) > length ? maxLength_ - length : 0;
        accepted = firstCodePoints(text, room);
    }
    if (accepted.empty()) return false;
    text_ += accepted;
    refreshLabel();
    notify(TextFieldEventType::InsertText);
    return true;
}

bool TextField::deleteBackward() {
    if (gAttached != this || text_.empty()) return false;
    // Steps back from the last byte to the start of its code point. For 61 C3 A9 it moves from 2
    // to 1, and one deletion leaves 61.
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
    text_.erase(cut);
    refreshLabel();
    notify(TextFieldEventType::DeleteBackward);
    return true;
}

void TextField::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    if (label_ && !label_->getString().empty()) visitRenderer(label_.get(), recorder, nodeToWorld);
}

// The whole rectangle counts even when nothing is shown.
bool TextField::drawsAtPoint(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace ui
}  // namespace engine
