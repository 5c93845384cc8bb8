// Drawing effects of the screens, recorded rather than rendered. The grey state is a widget's
// shader state (Widget::setShaderState). A masked sprite is an image cut to the shape of a mask
// image (the round skill icons): a clipping node as large as the mask, centred on its position,
// whose stencil is the mask sprite and whose child is the image, both centred; the frame record
// shows the bracket with the mask as its stencil.
#pragma once

#include <string>

namespace engine {

class ClippingNode;

namespace ui {

// Null (logged by the sprites) when either image is missing.
ClippingNode* createMaskedSprite(const std::string& image, const std::string& mask);

}  // namespace ui
}  // namespace engine
