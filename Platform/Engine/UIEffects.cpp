/*
 * Sizes a clipping node from its mask and centres the mask and the picture in it. Both sprites are
 * checked before the clipper is made.
 */
#include "Engine/UIEffects.h"

#include "Engine/ClippingNode.h"
#include "Engine/Sprite.h"

namespace engine {
namespace ui {

ClippingNode* createMaskedSprite(const std::string& image, const std::string& mask) {
    Sprite* stencil = Sprite::create(mask);
    Sprite* picture = Sprite::create(image);
    if (!stencil || !picture) return nullptr;
    ClippingNode* clipper = ClippingNode::create(stencil);
    if (!clipper) return nullptr;
    const Size size = stencil->getContentSize();
    clipper->setContentSize(size);
    clipper->setAnchorPoint(Vec2(0.5f, 0.5f));
    clipper->setAlphaThreshold(0.5f);
    // A mask of 80 by 60 puts both centres at (40, 30), whatever the picture's own size.
    stencil->setPosition(Vec2(size.width / 2, size.height / 2));
    picture->setPosition(Vec2(size.width / 2, size.height / 2));
    clipper->addChild(picture);
    return clipper;
}

}  // namespace ui
}  // namespace engine
