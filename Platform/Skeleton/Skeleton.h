// One posed instance of a SkeletonData: the bones' local values and world transforms, the slots'
// colours and attachments, the chosen skin. Animations are applied to it by AnimationState; the
// world transforms follow with updateWorldTransform. Everything is in the skeleton's own space
// (the node's space when a node shows it), y up, angles counter-clockwise.
//
// Attachments are found by name in the current skin first, then in the "default" skin.
#pragma once

#include <string>
#include <vector>

#include "Skeleton/SkeletonData.h"

namespace engine::skel {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;  // local pose
    // World transform: world = (a * lx + b * ly + worldX, c * lx + d * ly + worldY).
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, worldX = 0.f, worldY = 0.f;

    Vec2 toWorld(const Vec2& local) const { return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY}; }
};

struct Slot {
    const SlotData* data = nullptr;
    Color4F color;
    std::string attachmentName;
    const Attachment* attachment = nullptr;  // null when the name resolves to nothing
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return data_; }

    // Bones and slots back to the file's setup values (the skin stays), world transforms updated.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // False (and nothing changes) when the skeleton has no skin of that name; the empty name
    // selects the default skin alone. The slots' attachments are resolved again at once.
    bool setSkin(const std::string& skinName);
    const Skin* getSkin() const { return skin_; }
    // The attachment of `attachmentName` for a slot in the current skin, then the default one.
    const Attachment* resolveAttachment(int slotIndex, const std::string& attachmentName) const;
    void setSlotAttachment(Slot& slot, const std::string& attachmentName);

    Bone* findBone(const std::string& name);
    const Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name);
    const Slot* findSlot(const std::string& name) const;
    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }  // draw order

    // Poses the skeleton at `time` of an animation (keys replace or offset the current values as
    // the file format says). Does not update world transforms.
    void applyAnimation(const Animation& animation, float time);

private:
    const SkeletonData& data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
};

}  // namespace engine::skel
