/*
 * Keeps the changeable pose of one skeleton beside its shared data and turns local bone values
 * into world transforms. A frame goes from setup values through applyAnimation, once per
 * animation, to updateWorldTransform; until that last step the world values still show the earlier
 * pose. Slots remember an attachment name as well as the resolved pointer, so a change of skin can
 * look the names up again.
 */
#include "Skeleton/Skeleton.h"

#include <cmath>

namespace engine::skel {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;
}

// Bones and slots point into `data`, which must outlive this object and keep its vectors
// unchanged. Entry i here mirrors entry i there, so indices from the data work directly on these
// vectors.
Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
    bones_.resize(data.bones.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data.bones[i];
    slots_.resize(data.slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data.slots[i];
    setToSetupPose();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
    updateWorldTransform();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& slot : slots_) {
        slot.color = slot.data->color;
        setSlotAttachment(slot, slot.data->attachmentName);
    }
}

// One forward pass, so a parent must stand before its children in the list; otherwise a child
// would combine with the parent's previous transform.
void Skeleton::updateWorldTransform() {
    for (Bone& bone : bones_) {
        const float radians = bone.rotation * kDegreesToRadians;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // Scale is applied before rotation. With 90 degrees, scaleX 2 and scaleY 1, the matrix is
        // about (0, -1, 2, 0), so local (1, 0) lands at (0, 2).
        const float la = cosine * bone.scaleX;
        const float lb = -sine * bone.scaleY;
        const float lc = sine * bone.scaleX;
        const float ld = cosine * bone.scaleY;
        if (bone.data->parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& parent = bones_[static_cast<std::size_t>(bone.data->parent)];
        // Parent matrix times local matrix, so children inherit rotation and scale. A parent at
        // (10, 0) turned by 90 degrees puts a child with local position (5, 0) at (10, 5).
        bone.a = parent.a * la + parent.b * lc;
        bone.b = parent.a * lb + parent.b * ld;
        bone.c = parent.c * la + parent.d * lc;
        bone.d = parent.c * lb + parent.d * ld;
        const Vec2 origin = parent.toWorld(Vec2(bone.x, bone.y));
        bone.worldX = origin.x;
        bone.worldY = origin.y;
    }
}

bool Skeleton::setSkin(const std::string& skinName) {
    const Skin* skin = nullptr;
    if (!skinName.empty()) {
        skin = data_.findSkin(skinName);
        // Returning before skin_ is assigned leaves the old skin and attachments in place.
        if (skin == nullptr) return false;
    }
    skin_ = skin;
    // Uses the current names, not the setup ones, so attachments chosen by an animation survive
    // the change. The argument is the very string being assigned, which std::string allows.
    for (Slot& slot : slots_) setSlotAttachment(slot, slot.attachmentName);
    return true;
}

const Attachment* Skeleton::resolveAttachment(int slotIndex, const std::string& attachmentName) const {
    // An empty name means the slot shows nothing, so no skin is searched.
    if (attachmentName.empty()) return nullptr;
    if (skin_ != nullptr) {
        if (const Attachment* found = skin_->find(slotIndex, attachmentName)) return found;
    }
    const Skin* fallback = data_.getDefaultSkin();
    return fallback == nullptr ? nullptr : fallback->find(slotIndex, attachmentName);
}

void Skeleton::setSlotAttachment(Slot& slot, const std::string& attachmentName) {
    // The name is kept even if it resolves to null, since a later setSkin may find it.
    slot.attachmentName = attachmentName;
    slot.attachment = resolveAttachment(slot.data->index, attachmentName);
}

Bone* Skeleton::findBone(const std::string& name) {
    const BoneData* data = data_.findBone(name);
    return data == nullptr ? nullptr : &bones_[static_cast<std::size_t>(data->index)];
}

const Bone* Skeleton::findBone(const std::string& name) const { return const_cast<Skeleton*>(this)->findBone(name); }

Slot* Skeleton::findSlot(const std::string& name) {
    const SlotData* data = data_.findSlot(name);
    return data == nullptr ? nullptr : &slots_[static_cast<std::size_t>(data->index)];
}

const Slot* Skeleton::findSlot(const std::string& name) const { return const_cast<Skeleton*>(this)->findSlot(name); }

// Bone values are computed from the setup data, not from the current pose, so applying twice does
// not accumulate and a later animation overwrites an earlier one on the same property. A setup
// rotation of 30 with a key value of 15 gives 45 each time.
void Skeleton::applyAnimation(const Animation& animation, float time) {
    float values[4];
    for (const BoneTimeline& timeline : animation.bones) {
        Bone& bone = bones_[static_cast<std::size_t>(timeline.bone)];
        sampleKeys(timeline.keys, time, 2, values);
        switch (timeline.property) {
            case BoneProperty::Translate:
                bone.x = bone.data->x + values[0];
                bone.y = bone.data->y + values[1];
                break;
            case BoneProperty::Rotate:
                bone.rotation = bone.data->rotation + values[0];
                break;
            case BoneProperty::Scale:
                // Scale keys are factors: setup 2 with a key value of 1.5 gives 3.
                bone.scaleX = bone.data->scaleX * values[0];
                bone.scaleY = bone.data->scaleY * values[1];
                break;
        }
    }
    for (const SlotColorTimeline& timeline : animation.slotColors) {
        sampleKeys(timeline.keys, time, 4, values);
        // Colour keys replace the slot's colour outright; the setup colour plays no part.
        slots_[static_cast<std::size_t>(timeline.slot)].color = Color4F(values[0], values[1], values[2], values[3]);
    }
    for (const SlotAttachmentTimeline& timeline : animation.slotAttachments) {
        const std::string* name = nullptr;
        // Attachments switch in steps, and the early break relies on ascending key times. With
        // keys at 0 and 0.5, time 0.4 picks the first and 0.5 the second.
        for (const auto& [keyTime, keyName] : timeline.keys) {
            if (keyTime > time) break;
            name = &keyName;
        }
        // Before the first key the slot keeps what it has. A key with an empty name is different:
        // it clears the attachment.
        if (name != nullptr) setSlotAttachment(slots_[static_cast<std::size_t>(timeline.slot)], *name);
    }
}

}  // namespace engine::skel
