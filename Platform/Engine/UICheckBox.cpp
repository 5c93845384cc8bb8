/*
 * Keeps two sprites in fixed slots, background at 0 and cross at 1, with the file name and type of
 * each in the same slot. Both loading calls and cloning go through load, which records the result
 * and refits the sprites. A finished tap flips the selection that draw reads to decide whether the
 * cross is recorded.
 */
#include "Engine/UICheckBox.h"

#include "Engine/Sprite.h"
#include "Engine/UIRenderer.h"

namespace engine {
namespace ui {

CheckBox* CheckBox::create() { return makeAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    CheckBox* box = create();
    if (!box) return nullptr;
    box->loadTextureBackGround(background, type);
    box->loadTextureFrontCross(cross, type);
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    // Both sprites must exist before a load or a resize, because those dereference them without a
    // null check.
    for (RefPtr<Sprite>& image : images_) {
        image = Sprite::create();
        if (!image) return false;
    }
    ignoreContentAdapt_ = true;
    setTouchEnabled(true);
    return true;
}

Widget* CheckBox::createCloneInstance() const { return CheckBox::create(); }

void CheckBox::copySpecialProperties(const Widget& model) {
    Widget::copySpecialProperties(model);
    const auto* box = dynamic_cast<const CheckBox*>(&model);
    if (!box) return;
    for (int i = 0; i < 2; ++i) {
        if (!box->files_[i].empty()) load(i, box->files_[i], box->types_[i]);
    }
    selected_ = box->selected_;
    callback_ = box->callback_;
}

bool CheckBox::load(int index, const std::string& file, TextureResType type) {
    const bool loaded = loadSpriteImage(*images_[index], file, type == TextureResType::Plist);
    // A failed load blanks the slot and its file name, so an older image does not linger and
    // copySpecialProperties skips it.
    if (!loaded) loadSpriteImage(*images_[index], std::string(), false);
    files_[index] = loaded ? file : std::string();
    types_[index] = type;
    // Only the background may set the widget's size; a cross of another size is fitted to it.
    if (index == 0 && ignoreContentAdapt_) {
        setContentSizeFromRenderer(images_[0]->getContentSize());
    } else {
        onSizeChanged();
    }
    return loaded;
}

bool CheckBox::loadTextureBackGround(const std::string& file, TextureResType type) { return load(0, file, type); }
bool CheckBox::loadTextureFrontCross(const std::string& file, TextureResType type) { return load(1, file, type); }

Size CheckBox::getAutoRenderSize() const { return images_[0]->getContentSize(); }

void CheckBox::onSizeChanged() {
    for (const RefPtr<Sprite>& image : images_) fitRenderer(*image, getContentSize());
}

void CheckBox::onTouchEndedInside() {
    selected_ = !selected_;
    if (!callback_) return;
    // The callback may drop the last reference to this box or install another listener, so the box
    // and the running function are both held here. The selection has already flipped, so
    // isSelected agrees with the reported event.
    const RefPtr<CheckBox> keepAlive(this);
    const EventCallback callback = callback_;
    callback(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
}

void CheckBox::draw(DrawRecorder& recorder, const AffineTransform& nodeToWorld) {
    visitRenderer(images_[0].get(), recorder, nodeToWorld);
    if (selected_) visitRenderer(images_[1].get(), recorder, nodeToWorld);
}

bool CheckBox::drawsAtPoint(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(nodePoint);
}

}  // namespace ui
}  // namespace engine
