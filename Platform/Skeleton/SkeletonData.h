// The shared, read-only description of one skeleton as its file gives it: bones, slots, skins with
// their attachments, events and animations. Many skeleton instances (and the nodes that show
// them) are built from one SkeletonData; nothing in it changes after loading, so instances never
// affect each other. The file format and the reader are in SkeletonJson.h; the image regions the
// attachments point into are in Atlas.h.
//
// Conventions: lengths in skeleton units (points), angles in degrees counter-clockwise with y up,
// colours as floats in [0, 1], times in seconds.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Types.h"

namespace engine::skel {

class Atlas;
struct AtlasPage;

enum class BlendMode { Normal = 0, Additive = 1, Multiply = 2, Screen = 3 };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone (always before this one), -1 for a root
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    std::string attachmentName;  // shown in the setup pose; empty for none
    Color4F color;
    BlendMode blend = BlendMode::Normal;
};

// Region: a textured quad; mesh: textured triangles; point: a named position that draws nothing.
enum class AttachmentType { Region, Mesh, Point };

// Every drawable attachment is kept in one form: vertices in the bone's space, their texture
// coordinates in the atlas page, and the triangles over them. A region's four vertices are, in
// this order, bottom-left, top-left, top-right, bottom-right of the quad; v grows downwards in
// the image, so the bottom-left vertex carries the region's largest v.
struct Attachment {
    std::string name;
    AttachmentType type = AttachmentType::Region;
    std::string path;  // atlas region name (the attachment name unless the file says otherwise)
    Color4F color;
    std::vector<Vec2> vertices;
    std::vector<Vec2> uvs;
    std::vector<unsigned short> triangles;
    const AtlasPage* page = nullptr;  // null for points
};

// A named set of attachments, each under (slot index, attachment name).
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    void add(int slotIndex, Attachment attachment);
    const Attachment* find(int slotIndex, const std::string& attachmentName) const;
    std::size_t size() const { return attachments_.size(); }

private:
    std::string name_;
    std::map<std::pair<int, std::string>, Attachment> attachments_;
};

// An event as the file declares it, with its default values.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

// One timed event of an animation (a key may override the declared values).
struct Event {
    const EventData* data = nullptr;
    float time = 0.f;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    const std::string& name() const { return data->name; }
};

// Keys of one value group (up to four floats) over time, interpolated linearly between keys
// unless a key is stepped (it then holds until the next key).
struct Key {
    float time = 0.f;
    float values[4] = {0.f, 0.f, 0.f, 0.f};
    bool stepped = false;
};

enum class BoneProperty { Translate, Rotate, Scale };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Translate;
    std::vector<Key> keys;  // ordered by time
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<Key> keys;  // r, g, b, a
};

struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<std::pair<float, std::string>> keys;  // time, attachment name ("" = none)
};

struct Animation {
    std::string name;
    float duration = 0.f;
    std::vector<Event> events;  // ordered by time
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> slotColors;
    std::vector<SlotAttachmentTimeline> slotAttachments;
};

// Value of a key group at `time`: before the first key the first key's values, after the last
// the last key's values. `count` values are written to `out`.
void sampleKeys(const std::vector<Key>& keys, float time, int count, float* out);

class SkeletonData {
public:
    SkeletonData() = default;
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in draw order
    std::vector<std::unique_ptr<Skin>> skins;  // "default" first when the file has one
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<Animation> animations;

    const BoneData* findBone(const std::string& boneName) const;
    const SlotData* findSlot(const std::string& slotName) const;
    const Skin* findSkin(const std::string& skinName) const;
    const Skin* getDefaultSkin() const { return findSkin("default"); }
    const EventData* findEvent(const std::string& eventName) const;
    const Animation* findAnimation(const std::string& animationName) const;
};

}  // namespace engine::skel
