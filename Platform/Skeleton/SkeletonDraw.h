// What a posed skeleton would draw: one item per slot (in draw order) whose attachment is a
// region or a mesh, with its world vertices, texture coordinates, triangles, vertex colour,
// texture and blend function. Points and empty slots draw nothing. The node records these items
// instead of rendering them; a node that shows other images in some slots rewrites the items'
// texture and coordinates (the skeleton data is never touched).
//
// Colour of an item, for skeleton colour K, slot colour S and attachment colour A (floats):
//   alpha = K.a * S.a * 255 * A.a; multiplier = alpha when the page has premultiplied alpha, else 255;
//   red   = A.r * K.r * S.r * multiplier (green and blue alike); each clamped to 0..255 and truncated.
// Blend function (source, destination) by the slot's blend mode:
//   normal   (one if premultiplied, else source alpha; one minus source alpha)
//   additive (one if premultiplied, else source alpha; one)
//   multiply (destination colour; one minus source alpha)
//   screen   (one; one minus source colour)
#pragma once

#include <string>
#include <vector>

#include "Skeleton/Skeleton.h"

namespace engine::skel {

enum class BlendFactor { Zero, One, SourceAlpha, OneMinusSourceAlpha, DestinationColor, OneMinusSourceColor };

struct BlendFunc {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;
    bool operator==(const BlendFunc& o) const { return source == o.source && destination == o.destination; }
};

BlendFunc blendFuncFor(BlendMode mode, bool premultipliedAlpha);
Color4B vertexColorFor(const Color4F& skeleton, const Color4F& slot, const Color4F& attachment, bool premultipliedAlpha);

struct DrawItem {
    int slotIndex = 0;
    std::string slotName;
    std::string attachmentName;
    AttachmentType type = AttachmentType::Region;
    std::string texture;  // image path of the atlas page (or of a replacement)
    bool premultipliedAlpha = false;
    std::vector<Vec2> positions;  // skeleton space
    std::vector<Vec2> uvs;
    std::vector<unsigned short> triangles;
    Color4B color;
    BlendFunc blend;
};

// Fills `items` (cleared first) from the skeleton's current world transforms.
void collectDrawItems(const Skeleton& skeleton, const Color4F& skeletonColor, std::vector<DrawItem>& items);

}  // namespace engine::skel
