// The game's skeletal-animation node: a skeleton node that can show another image in place of
// whatever a named slot shows, so that a hero's mask and weapon follow the worn equipment
// without one skeleton per item. The replacement happens only in this node's per-draw list:
// the shared skeleton data and every other node made from it keep their atlas images.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Engine/Ref.h"
#include "Engine/Texture.h"
#include "Engine/Types.h"
#include "Skeleton/SkeletonNode.h"

class mySpine : public engine::SkeletonNode {
public:
    // A node over data kept by someone else (ownsData false) or deleted with the node (true).
    static mySpine* createWithData(engine::skel::SkeletonData* data, bool ownsData);
    // A node sharing the data with the skeleton cache: the data outlives a removal from the
    // cache for as long as the node lives.
    static mySpine* createWithSharedData(std::shared_ptr<engine::skel::SkeletonData> data);
    // Reads its own data and atlas; null (logged) when either cannot be read.
    static mySpine* create(const std::string& jsonPath, const std::string& atlasPath);

    // Shows `imageFile` over the slot's attachment from now on; a second image for the same slot
    // replaces the first. An image that cannot be loaded is logged and changes nothing.
    void setSkinFile(const std::string& slotName, const std::string& imageFile);
    // The replacement image of a slot, or null.
    engine::Texture2D* getSkinFile(const std::string& slotName) const;

    // The bone's world position in the node's own space; (0, 0) when there is no such bone.
    engine::Vec2 getBonePosition(const std::string& boneName) const;

    // Draws like the skeleton node; a slot with a replacement image draws that image, its texture
    // coordinates stretched so that the attachment spans the whole image (a region's four
    // corners get (0, 1), (0, 0), (1, 0), (1, 1); a mesh's coordinates are scaled from their own
    // smallest and largest u and v to 0..1).
    void draw(engine::DrawRecorder& recorder, const engine::AffineTransform& nodeToWorld) override;

private:
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&... args);
    mySpine() : skinFiles_(10) {}

    std::unordered_map<std::string, engine::RefPtr<engine::Texture2D>> skinFiles_;
};
