/*
 * Turns a posed skeleton into a flat list of draw items. collectDrawItems walks the slots in
 * order, moves the attachment's vertices through the slot's bone, and asks vertexColorFor and
 * blendFuncFor for the colour and blend function. Both take the page's premultiplied flag, so the
 * two results fit the same texture. Bone world transforms must be up to date before the call.
 */
#include "Skeleton/SkeletonDraw.h"

#include <algorithm>

#include "Skeleton/Atlas.h"

namespace engine::skel {

BlendFunc blendFuncFor(BlendMode mode, bool premultipliedAlpha) {
    const BlendFactor sourceAlpha = premultipliedAlpha ? BlendFactor::One : BlendFactor::SourceAlpha;
    switch (mode) {
        case BlendMode::Additive:
            return {sourceAlpha, BlendFactor::One};
        case BlendMode::Multiply:
            return {BlendFactor::DestinationColor, BlendFactor::OneMinusSourceAlpha};
        case BlendMode::Screen:
            return {BlendFactor::One, BlendFactor::OneMinusSourceColor};
        case BlendMode::Normal:
            break;
    }
    // Normal breaks out of the switch to this return, which also covers a value outside the enum.
    return {sourceAlpha, BlendFactor::OneMinusSourceAlpha};
}

namespace {
// The clamp must precede the cast, since converting a float that does not fit uint8_t is
// undefined. The cast drops the fraction: 127.5 becomes 127.
uint8_t channel(float value) { return static_cast<uint8_t>(std::clamp(value, 0.f, 255.f)); }
}  // namespace

Color4B vertexColorFor(const Color4F& skeleton, const Color4F& slot, const Color4F& attachment, bool premultipliedAlpha) {
    // With all colours 1 except a slot alpha of 0.5, alpha is 127.5; red is then stored as 127
    // when premultiplied and as 255 otherwise.
    const float alpha = skeleton.a * slot.a * 255.f * attachment.a;
    const float multiplier = premultipliedAlpha ? alpha : 255.f;
    return Color4B(channel(attachment.r * skeleton.r * slot.r * multiplier),
                   channel(attachment.g * skeleton.g * slot.g * multiplier),
                   channel(attachment.b * skeleton.b * slot.b * multiplier), channel(alpha));
}

void collectDrawItems(const Skeleton& skeleton, const Color4F& skeletonColor, std::vector<DrawItem>& items) {
    items.clear();
    for (const Slot& slot : skeleton.getSlots()) {
        const Attachment* attachment = slot.attachment;
        // The page test keeps the texturePath read below from dereferencing null.
        if (attachment == nullptr || attachment->type == AttachmentType::Point || attachment->page == nullptr) continue;
        const Bone& bone = skeleton.getBones()[static_cast<std::size_t>(slot.data->bone)];
        DrawItem item;
        item.slotIndex = slot.data->index;
        item.slotName = slot.data->name;
        item.attachmentName = attachment->name;
        item.type = attachment->type;
        item.texture = attachment->page->texturePath;
        item.premultipliedAlpha = attachment->page->premultipliedAlpha;
        item.positions.reserve(attachment->vertices.size());
        for (const Vec2& vertex : attachment->vertices) item.positions.push_back(bone.toWorld(vertex));
        item.uvs = attachment->uvs;
        item.triangles = attachment->triangles;
        // Reads the flag from the item, so it has to follow the assignment from the page above.
        item.color = vertexColorFor(skeletonColor, slot.color, attachment->color, item.premultipliedAlpha);
        item.blend = blendFuncFor(slot.data->blend, item.premultipliedAlpha);
        items.push_back(std::move(item));
    }
}

}  // namespace engine::skel
