// Helpers the widgets share for their private renderers: loading an image file or a sprite frame
// into a sprite, stretching a sprite over a content rectangle, and making a label in a font that
// is a TTF file (a name ending in ".ttf") or a system font.
#pragma once

#include <string>

#include "Engine/Types.h"

namespace engine {

class Label;
class Sprite;

namespace ui {

// Shows the file (or, with `fromFrame`, the sprite frame of that name); false (logged by the
// sprite) when it is missing, leaving the sprite as it was. An empty name clears the image.
bool loadSpriteImage(Sprite& sprite, const std::string& name, bool fromFrame);
// Centres the sprite on a content rectangle of `size` and stretches it to cover it; a sprite
// without an image is only centred.
void fitRenderer(Sprite& sprite, const Size& size);
// A new label (autoreleased) with the text, font and size; never null.
Label* makeLabel(const std::string& text, const std::string& font, float fontSize);

}  // namespace ui
}  // namespace engine
