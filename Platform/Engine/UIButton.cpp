/*
 * Keeps three sprites and a title label and chooses, from the widget's enabled, bright and
 * highlighted flags, which sprite is drawn. Loading an image goes through loadState, which records
 * the file name; an empty name marks the image as unset and makes the normal one stand in for it.
 * Changes of size or title text lead to onSizeChanged, which fits the sprites, centres the title
 * and then has onPressStateChanged apply the press zoom. The sprites and the label are made in
 * init and used without null checks afterwards, so init must succeed first.
 */
#include "Engine/UIButton.h"

#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Engine/UIRenderer.h"

namespace engine {
namespace ui {

namespace {
// Indices into images_, files_ and types_. The header's file getters use the literal numbers 0 to
// 2, so the two must stay in step.
constexpr int kNormal = 0;
constexpr int kPressed = 1;
constexpr int kDisabled = 2;
const char* const kDefaultTitleFont = "Arial";
constexpr float kDefaultTitleSize = 14.f;
}  // namespace

Button* Button::create() { return makeAutoreleased<Button>(); }

// The result of loadTextures is not passed on: a button whose file failed to load is still
// returned, with that image unset.
Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    for (RefPtr<Sprite>& image : images_) {
        image = Sprite::create();
        if (!image) return false;
    }
    title_ = makeLabel(std::string(), kDefaultTitleFont, kDefaultTitleSize);
    // Lets loadState take the content size from the normal image until nine-slice stretching is
    // switched on.
    ignoreContentAdapt_ = true;
    setTouchEnabled(true);
    return true;
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    const auto* button = dynamic_cast<const Button*>(&model);
    if (!button) return;
    // Copied before the images because loadState reads it to decide whether the normal image sets
    // the content size.
    scale9_ = button->scale9_;
    for (int i = 0; i < 3; ++i) {
        if (!button->files_[i].empty()) loadState(i, button->files_[i], button->types_[i]);
    }
    // The label is built anew from the model's text, font and size, so the colour has to be
    // applied to it afterwards.
    title_ = makeLabel(button->getTitleText(), button->getTitleFontName(), button->getTitleFontSize());
    setTitleColor(button->titleColor_);
    zoomOnPress_ = button->zoomOnPress_;
    zoomScale_ = button->zoomScale_;
}

bool Button::loadState(int index, const std::string& file, TextureResType type) {
    Sprite& image = *images_[index];
    const bool loaded = loadSpriteImage(image, file, type == TextureResType::Plist);
    // A failed load may not leave the previous picture behind, so the sprite is loaded again with
    // an empty name and the file name is cleared below.
    if (!loaded) loadSpriteImage(image, std::string(), false);
    files_[index] = loaded ? file : std::string();
    types_[index] = type;
    // Only the normal image may set the button's size. Otherwise the size stays and the new image
    // is fitted to it.
    if (index == kNormal && ignoreContentAdapt_ && !scale9_) {
        setContentSizeFromRenderer(image.getContentSize());
    } else {
        onSizeChanged();
    }
    return loaded;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    bool ok = loadTextureNormal(normal, type);
    // An empty name keeps the current pressed or disabled image. The load stands before "&& ok" so
    // that it runs even after an earlier failure: a missing normal file still lets the pressed one
    // load, and the result is false.
    if (!pressed.empty()) ok = loadTexturePressed(pressed, type) && ok;
    if (!disabled.empty()) ok = loadTextureDisabled(disabled, type) && ok;
    return ok;
}

bool Button::loadTextureNormal(const std::string& file, TextureResType type) { return loadState(kNormal, file, type); }
bool Button::loadTexturePressed(const std::string& file, TextureResType type) { return loadState(kPressed, file, type); }
bool Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    return loadState(kDisabled, file, type);
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
    onSizeChanged();
}

const std::string& Button::getTitleText() const { return title_->getString(); }

void Button::setTitleColor(const Color3B& color) {
    // Remembered here because setTitleFontName replaces the label and must colour the new one.
    titleColor_ = color;
    title_->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

void Button::setTitleFontSize(float size) {
    title_->setFontSize(size);
    onSizeChanged();
}

float Button::getTitleFontSize() const { return title_->getFontSize(); }

void Button::setTitleFontName(const std::string& font) {
    // Makes a new label, so a pointer taken earlier from getTitleRenderer no longer refers to the
    // button's title.
    title_ = makeLabel(title_->getString(), font, title_->getFontSize());
    setTitleColor(titleColor_);
    onSizeChanged();
}

const std::string& Button::getTitleFontName() const { return title_->getFont(); }

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    // The content size must stop following the image once it is to be stretched. Disabling does
    // not turn this back on.
    if (enabled) ignoreContentAdapt_ = false;
    onSizeChanged();
}

Button::State Button::getDisplayState() const {
    // Tested first, so a disabled or dimmed button shows as disabled even while highlighted.
    if (!isEnabled() || !isBright()) return State::Disabled;
    return isHighlighted() ? State::Pressed : State::Normal;
}

Sprite* Button::shownSprite() const {
    const State state = getDisplayState();
    const int index = state == State::Pressed ? kPressed : (state == State::Disabled ? kDisabled : kNormal);
    // With no pressed file, a pressed button gets the normal sprite here, and the zoom then acts
    // on that one.
    return files_[index].empty() ? images_[kNormal].get() : images_[index].get();
}

const std::string& Button::getDisplayedFile() const {
    const State state = getDisplayState();
    const int index = state == State::Pressed ? kPressed : (state == State::Disabled ? kDisabled : kNormal);
    return files_[index].empty() ? files_[kNormal] : files_[index];
}

// Uses the normal image whatever the state, so pressing or disabling does not alter the size.
Size Button::getAutoRenderSize() const { return images_[kNormal]->getContentSize(); }

void Button::onSizeChanged() {
    const Size& size = getContentSize();
    for (const RefPtr<Sprite>& image : images_) fitRenderer(*image, size);
    title_->setPosition(Vec2(size.width / 2, size.height / 2));
    onPressStateChanged();
}

void Button::onPressStateChanged() {
    const float zoom = zoomOnPress_ && getDisplayState() == State::Pressed ? 1.f + zoomScale_ : 1.f;
    Sprite* shown = shownSprite();
    const Size& size = getContentSize();
    // Fitted again before zooming so that the factor multiplies a fresh scale. With zoomScale_ 0.1
    // a fitted scale of 2 becomes 2.2; without the refit a second call would make it 2.42. The
    // title's scale is assigned outright and needs no such step.
    fitRenderer(*shown, size);
    shown->setScaleX(shown->getScaleX() * zoom);
    shown->setScaleY(shown->getScaleY() * zoom);
    title_->setScale(zoom);
}

void Button::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    visitRenderer(shownSprite(), recorder, nodeToWorld);
    // The title keeps its own text colour; the button's displayed colour and opacity tint it.
    if (!title_->getString().empty()) visitRenderer(title_.get(), recorder, nodeToWorld);
}

bool Button::drawsAtPoint(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    // Tests the content rectangle, borders included, not the image's pixels or its zoomed size: at
    // 100 by 40, (100, 40) hits and (101, 40) misses.
    return Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace ui
}  // namespace engine
