/*
 * Shows other images in chosen skeleton slots without touching the skeleton data. A map from slot
 * name to texture is filled ahead of time; each draw walks the freshly built draw list, points the
 * items of mapped slots at the replacement's path, stretches their texture coordinates over it and
 * then records.
 */
#include "Spine/mySpine.h"

#include <algorithm>

#include "Engine/Log.h"

mySpine* mySpine::createWithData(engine::skel::SkeletonData* data, bool ownsData) {
    return engine::makeAutoreleased<mySpine>(data, ownsData);
}

mySpine* mySpine::createWithSharedData(std::shared_ptr<engine::skel::SkeletonData> data) {
    return engine::makeAutoreleased<mySpine>(std::move(data));
}

mySpine* mySpine::create(const std::string& jsonPath, const std::string& atlasPath) {
    return engine::makeAutoreleased<mySpine>(jsonPath, atlasPath, 1.f);
}

void mySpine::setSkinFile(const std::string& slotName, const std::string& imageFile) {
    engine::Texture2D* const texture = engine::TextureCache::getInstance()->addImage(imageFile);
    if (texture == nullptr) {
        QEL_LOGE("mySpine: image %s for slot %s cannot be loaded", imageFile.c_str(), slotName.c_str());
        return;
    }
    // The map's counted reference keeps the texture alive while the slot uses it; a second image
    // for the slot takes the place of the first.
    skinFiles_[slotName] = engine::RefPtr<engine::Texture2D>(texture);
}

engine::Texture2D* mySpine::getSkinFile(const std::string& slotName) const {
    const auto found = skinFiles_.find(slotName);
    return found == skinFiles_.end() ? nullptr : found->second.get();
}

engine::Vec2 mySpine::getBonePosition(const std::string& boneName) const {
    const engine::skel::Bone* bone = findBone(boneName);
    return bone == nullptr ? engine::Vec2() : engine::Vec2(bone->worldX, bone->worldY);
}

namespace {

// Stretches an attachment's coordinates over the whole of a replacement image.
void stretchOverImage(engine::skel::DrawItem& item) {
    if (item.type == engine::skel::AttachmentType::Region) {
        item.uvs = {{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}};
        return;
    }
    // The extents below start from the first coordinate, so an empty list has to leave here.
    if (item.uvs.empty()) return;
    float minU = item.uvs[0].x, maxU = minU, minV = item.uvs[0].y, maxV = minV;
    for (const engine::Vec2& uv : item.uvs) {
        minU = std::min(minU, uv.x);
        maxU = std::max(maxU, uv.x);
        minV = std::min(minV, uv.y);
        maxV = std::max(maxV, uv.y);
    }
    // A mesh without extent along an axis keeps 0 there rather than dividing by zero.
    const float spanU = maxU - minU;
    const float spanV = maxV - minV;
    // With u running from 0.25 to 0.75 the span is 0.5, so 0.25 becomes 0, 0.5 becomes 0.5 and
    // 0.75 becomes 1.
    for (engine::Vec2& uv : item.uvs) {
        uv.x = spanU > 0 ? (uv.x - minU) / spanU : 0.f;
        uv.y = spanV > 0 ? (uv.y - minV) / spanV : 0.f;
    }
}

}  // namespace

void mySpine::draw(engine::DrawRecorder& recorder, const engine::AffineTransform& nodeToWorld) {
    for (engine::skel::DrawItem& item : buildDrawList()) {
        const engine::Texture2D* replacement = getSkinFile(item.slotName);
        if (replacement == nullptr) continue;
        item.texture = replacement->getPath();
        stretchOverImage(item);
    }
    // No list is passed here, so the replacements count only because the items were changed in
    // place beforehand.
    record(recorder, nodeToWorld);
}
