/*
 * Small helpers that load, stretch and create what widgets draw with, handling empty names, images
 * without a size and failed label creation.
 */
#include "Engine/UIRenderer.h"

#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Engine/Texture.h"

namespace engine {
namespace ui {

bool loadSpriteImage(Sprite& sprite, const std::string& name, bool fromFrame) {
    if (name.empty()) {
        // The cast selects the texture overload, as a bare nullptr could also convert to a string.
        sprite.setTexture(static_cast<Texture2D*>(nullptr));
        return true;
    }
    return fromFrame ? sprite.setSpriteFrame(name) : sprite.setTexture(name);
}

void fitRenderer(Sprite& sprite, const Size& size) {
    sprite.setPosition(Vec2(size.width / 2, size.height / 2));
    const Size& imageSize = sprite.getContentSize();
    // An image 50 wide over a width of 200 gets scale 4; a zero size keeps scale 1 instead of
    // dividing by zero.
    sprite.setScaleX(imageSize.width > 0 ? size.width / imageSize.width : 1.f);
    sprite.setScaleY(imageSize.height > 0 ? size.height / imageSize.height : 1.f);
}

Label* makeLabel(const std::string& text, const std::string& font, float fontSize) {
    const bool isTTF = font.size() > 4 && font.compare(font.size() - 4, 4, ".ttf") == 0;
    Label* label = isTTF ? Label::createWithTTF(text, font, fontSize) : Label::createWithSystemFont(text, font, fontSize);
    return label ? label : Label::create();
}

}  // namespace ui
}  // namespace engine
