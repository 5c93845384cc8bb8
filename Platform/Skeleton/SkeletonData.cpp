/*
 * Looks up the parts of a skeleton by name and evaluates key lists at a point in time. Each finder
 * scans its container from the front and gives the first match, or null. The pointers lead into
 * SkeletonData itself: growing the bones, slots or animations vector can invalidate them, while
 * skins and events sit behind unique_ptr and keep their address. Sampling depends on keys already
 * sorted by time.
 */
#include "Skeleton/SkeletonData.h"

#include <algorithm>

namespace engine::skel {

void Skin::add(int slotIndex, Attachment attachment) {
    // The name is copied because both the map key and the stored attachment need it. Adding the
    // same slot and name again replaces the earlier attachment.
    std::string key = attachment.name;
    attachments_.insert_or_assign({slotIndex, std::move(key)}, std::move(attachment));
}

const Attachment* Skin::find(int slotIndex, const std::string& attachmentName) const {
    const auto found = attachments_.find({slotIndex, attachmentName});
    return found == attachments_.end() ? nullptr : &found->second;
}

// An empty list leaves `out` untouched, and `count` must not exceed the four values of a Key. With
// keys 10 at time 1 and 20 at time 3, time 1.5 gives mix 0.25 and the value 12.5. Of several keys
// at the same time, the last takes effect.
void sampleKeys(const std::vector<Key>& keys, float time, int count, float* out) {
    if (keys.empty()) return;
    // The first key later than `time`; the one before it is the key in force.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    if (next == keys.begin()) {
        std::copy(next->values, next->values + count, out);
        return;
    }
    const Key& from = *(next - 1);
    // The end test comes first, because `next` may be dereferenced only when it is not the end.
    if (next == keys.end() || from.stepped || next->time <= from.time) {
        std::copy(from.values, from.values + count, out);
        return;
    }
    const float mix = (time - from.time) / (next->time - from.time);
    for (int i = 0; i < count; ++i) {
        out[i] = from.values[i] + (next->values[i] - from.values[i]) * mix;
    }
}

namespace {
template <class T>
const T* findByName(const std::vector<T>& items, const std::string& name) {
    for (const T& item : items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}
}  // namespace

const BoneData* SkeletonData::findBone(const std::string& boneName) const { return findByName(bones, boneName); }

const SlotData* SkeletonData::findSlot(const std::string& slotName) const { return findByName(slots, slotName); }

const Animation* SkeletonData::findAnimation(const std::string& animationName) const {
    return findByName(animations, animationName);
}

const Skin* SkeletonData::findSkin(const std::string& skinName) const {
    for (const auto& skin : skins) {
        if (skin->getName() == skinName) return skin.get();
    }
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& eventName) const {
    for (const auto& event : events) {
        if (event->name == eventName) return event.get();
    }
    return nullptr;
}

}  // namespace engine::skel
