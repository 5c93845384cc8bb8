/*
 * Turns skeleton JSON text into a SkeletonData, or into null and an error text. readSkeletonJson
 * parses the text and hands the root to a Reader, which reads bones, slots, skins, events and
 * animations in that order, because later sections resolve names against earlier ones. The section
 * readers share the object being filled and one error collector; many steps only record a failure,
 * and the collector decides at the end whether the result is handed out. Names become indexes or
 * pointers, and attachments become bone-space vertices with page coordinates, so nothing needs the
 * JSON afterwards.
 */
#include "Skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Skeleton/Atlas.h"
#include "Skeleton/JsonFields.h"

namespace engine::skel {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;
// Triangles index a mesh's vertices with 16 bits.
constexpr std::size_t kMaxMeshVertices = 65536;

// Takes exactly eight hex digits in the order r, g, b, a and writes `out` only on success. The
// character test is needed because strtoul alone would also accept leading spaces, a sign or a 0x
// prefix. For "ff800040" the channels are 255, 128, 0 and 64, giving about 1, 0.502, 0 and 0.251.
bool parseColor(const std::string& text, Color4F& out) {
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
    out = Color4F(((value >> 24) & 0xff) / 255.f, ((value >> 16) & 0xff) / 255.f, ((value >> 8) & 0xff) / 255.f,
                  (value & 0xff) / 255.f);
    return true;
}

// Holds the state of one load. The atlas is kept by reference and must outlive the Reader.
class Reader {
public:
    Reader(const Atlas& atlas, float scale) : atlas_(atlas), scale_(scale), errors_("skeleton") {}

    std::unique_ptr<SkeletonData> read(const rapidjson::Value& root) {
        auto data = std::make_unique<SkeletonData>();
        // A borrowed pointer to the object that the local `data` owns, so the helper methods may
        // run only while read() does.
        data_ = data.get();
        if (const rapidjson::Value* skeleton = errors_.object(root, "skeleton", "skeleton")) {
            data->name = errors_.text(*skeleton, "name", "", "skeleton");
        }
        // The order matters: slots look up bones, skins look up slots, and animations look up
        // bones, slots and events. Moving a section ahead of one it refers to would make valid
        // names come out as unknown.
        readBones(root);
        readSlots(root);
        readSkins(root);
        readEvents(root);
        readAnimations(root);
        // On failure the partly filled object is destroyed with `data`, so a caller gets either a
        // complete skeleton or null.
        return errors_.failed() ? nullptr : std::move(data);
    }

    const std::string& error() const { return errors_.message(); }

private:
    // An empty text leaves the default-constructed Color4F. A malformed one records an error and
    // returns that same default, so the return value alone does not reveal the failure.
    Color4F color(const rapidjson::Value& object, const char* key, const std::string& where) {
        Color4F result;
        const std::string text = errors_.text(object, key, "", where);
        if (!text.empty() && !parseColor(text, result)) errors_.fail(where + ": bad colour \"" + text + "\"");
        return result;
    }

    // A parent is searched only among the bones already stored, which ensures that its index is
    // lower than the child's and rules out cycles. For root, arm under root and hand under arm,
    // the indexes are 0, 1, 2 and the parents -1, 0, 1.
    void readBones(const rapidjson::Value& root) {
        const rapidjson::Value* bones = errors_.array(root, "bones", "skeleton");
        if (bones == nullptr) return;
        for (const rapidjson::Value& value : bones->GetArray()) {
            // Field reads further down record errors without leaving the loop, so a bad field in
            // one bone stops the work at the start of the next. After the last bone the check in
            // read() picks it up.
            if (errors_.failed()) return;
            if (!value.IsObject()) return errors_.fail("a bone is not an object");
            BoneData bone;
            bone.name = errors_.text(value, "name", "", "bone");
            const std::string where = "bone " + bone.name;
            if (bone.name.empty()) return errors_.fail("a bone has no name");
            if (data_->findBone(bone.name) != nullptr) return errors_.fail(where + " is declared twice");
            const std::string parent = errors_.text(value, "parent", "", where);
            if (!parent.empty()) {
                const BoneData* parentBone = data_->findBone(parent);
                if (parentBone == nullptr) return errors_.fail(where + ": parent " + parent + " is not declared before it");
                bone.parent = parentBone->index;
            }
            // Taken before push_back, so the index equals the bone's position in the vector.
            // Timelines and slots store this number and depend on the match.
            bone.index = static_cast<int>(data_->bones.size());
            // Only the position is a length and takes the load scale; rotation is an angle and
            // scaleX and scaleY are plain factors.
            bone.x = errors_.number(value, "x", 0.f, where) * scale_;
            bone.y = errors_.number(value, "y", 0.f, where) * scale_;
            bone.rotation = errors_.number(value, "rotation", 0.f, where);
            bone.scaleX = errors_.number(value, "scaleX", 1.f, where);
            bone.scaleY = errors_.number(value, "scaleY", 1.f, where);
            data_->bones.push_back(bone);
        }
    }

    // File order becomes both the slot index and the draw order, so slots must not be sorted or
    // skipped here.
    void readSlots(const rapidjson::Value& root) {
        const rapidjson::Value* slots = errors_.array(root, "slots", "skeleton");
        if (slots == nullptr) return;
        for (const rapidjson::Value& value : slots->GetArray()) {
            if (errors_.failed()) return;
            if (!value.IsObject()) return errors_.fail("a slot is not an object");
            SlotData slot;
            slot.name = errors_.text(value, "name", "", "slot");
            const std::string where = "slot " + slot.name;
            if (slot.name.empty()) return errors_.fail("a slot has no name");
            if (data_->findSlot(slot.name) != nullptr) return errors_.fail(where + " is declared twice");
            // An empty bone name finds nothing, because readBones rejects unnamed bones, and so
            // ends in the unknown bone error.
            const BoneData* bone = data_->findBone(errors_.text(value, "bone", "", where));
            if (bone == nullptr) return errors_.fail(where + ": unknown bone");
            slot.bone = bone->index;
            slot.index = static_cast<int>(data_->slots.size());
            slot.attachmentName = errors_.text(value, "attachment", "", where);
            slot.color = color(value, "color", where);
            const std::string blend = errors_.text(value, "blend", "normal", where);
            // The position of a name is cast straight to BlendMode, so this list must follow the
            // enum's values: "multiply" is at position 2, which is BlendMode::Multiply. A new mode
            // has to be added at the same place in both.
            static const char* const kBlendNames[] = {"normal", "additive", "multiply", "screen"};
            const auto found = std::find(std::begin(kBlendNames), std::end(kBlendNames), blend);
            if (found == std::end(kBlendNames)) return errors_.fail(where + ": unknown blend \"" + blend + "\"");
            slot.blend = static_cast<BlendMode>(found - std::begin(kBlendNames));
            data_->slots.push_back(slot);
        }
    }

    // Walks three nested objects: skin name, slot name, attachment name. A skin joins data_ only
    // after its attachments have been read, and any failure on the way returns and drops the skin
    // being built.
    void readSkins(const rapidjson::Value& root) {
        const rapidjson::Value* skins = errors_.object(root, "skins", "skeleton");
        if (skins == nullptr) return;
        for (const auto& skinMember : skins->GetObject()) {
            const std::string skinName = skinMember.name.GetString();
            if (!skinMember.value.IsObject()) return errors_.fail("skin " + skinName + " is not an object");
            // RapidJSON keeps repeated member names of an object, so a duplicate skin does reach
            // this test.
            if (data_->findSkin(skinName) != nullptr) return errors_.fail("skin " + skinName + " is declared twice");
            auto skin = std::make_unique<Skin>(skinName);
            for (const auto& slotMember : skinMember.value.GetObject()) {
                const SlotData* slot = data_->findSlot(slotMember.name.GetString());
                const std::string where = "skin " + skinName + ", slot " + slotMember.name.GetString();
                if (slot == nullptr) return errors_.fail(where + ": unknown slot");
                if (!slotMember.value.IsObject()) return errors_.fail(where + " is not an object");
                for (const auto& attachmentMember : slotMember.value.GetObject()) {
                    Attachment attachment;
                    // Has to be set before readAttachment, which passes it as the fallback for the
                    // atlas path.
                    attachment.name = attachmentMember.name.GetString();
                    if (!readAttachment(attachmentMember.value, where + ", attachment " + attachment.name, attachment)) {
                        return;
                    }
                    // The name is stored under the slot's index, so equal attachment names in
                    // different slots do not collide. A repeated name within one slot replaces the
                    // earlier attachment.
                    skin->add(slot->index, std::move(attachment));
                }
            }
            // Keeps the default skin at the front wherever the file places it; the others keep
            // their relative order. Reading red, default, blue gives default, red, blue.
            if (skinName == "default") {
                data_->skins.insert(data_->skins.begin(), std::move(skin));
            } else {
                data_->skins.push_back(std::move(skin));
            }
        }
    }

    // Fills `attachment` and returns false once an error is recorded. Type, path and colour are
    // common to all kinds; after that points leave early, and regions and meshes share the atlas
    // lookup before they build their geometry.
    bool readAttachment(const rapidjson::Value& value, const std::string& where, Attachment& attachment) {
        if (!value.IsObject()) {
            errors_.fail(where + " is not an object");
            return false;
        }
        const std::string type = errors_.text(value, "type", "region", where);
        attachment.path = errors_.text(value, "path", attachment.name, where);
        attachment.color = color(value, "color", where);
        // Handled before the atlas lookup because a point has no image. Its single vertex is the
        // position in bone space and its page stays null.
        if (type == "point") {
            attachment.type = AttachmentType::Point;
            attachment.vertices.push_back(
                Vec2(errors_.number(value, "x", 0.f, where) * scale_, errors_.number(value, "y", 0.f, where) * scale_));
            return !errors_.failed();
        }
        if (type != "region" && type != "mesh") {
            errors_.fail(where + ": unknown type \"" + type + "\"");
            return false;
        }
        const AtlasRegion* region = atlas_.findRegion(attachment.path);
        if (region == nullptr) {
            errors_.fail(where + ": region " + attachment.path + " is not in the atlas");
            return false;
        }
        // Copies a plain pointer, so the attachment does not own the page. The page has to stay
        // alive as long as the skeleton data is drawn from.
        attachment.page = region->page;
        if (type == "region") {
            readRegion(value, where, *region, attachment);
        } else {
            readMesh(value, where, *region, attachment);
        }
        // readRegion and readMesh return nothing, so their outcome is taken from the shared error
        // state.
        return !errors_.failed();
    }

    // Builds a quad around the origin, then scales, rotates and moves each corner, in that order;
    // rotating first would shear the quad under unequal scales. For a 4 by 2 quad with unit
    // scales, rotation 90 and x 10, y 0, the bottom-left corner (-2, -1) ends at (11, -2).
    void readRegion(const rapidjson::Value& value, const std::string& where, const AtlasRegion& region,
                    Attachment& attachment) {
        attachment.type = AttachmentType::Region;
        const float x = errors_.number(value, "x", 0.f, where) * scale_;
        const float y = errors_.number(value, "y", 0.f, where) * scale_;
        const float rotation = errors_.number(value, "rotation", 0.f, where) * kDegreesToRadians;
        const float scaleX = errors_.number(value, "scaleX", 1.f, where);
        const float scaleY = errors_.number(value, "scaleY", 1.f, where);
        // The fallback size is the atlas region's own, and the load scale applies either way. A 64
        // wide region at load scale 0.5 gives a half width of 16.
        const float halfWidth = errors_.number(value, "width", static_cast<float>(region.width), where) * scale_ / 2;
        const float halfHeight = errors_.number(value, "height", static_cast<float>(region.height), where) * scale_ / 2;
        const float cosine = std::cos(rotation);
        const float sine = std::sin(rotation);
        const Vec2 corners[4] = {{-halfWidth, -halfHeight}, {-halfWidth, halfHeight}, {halfWidth, halfHeight},
                                 {halfWidth, -halfHeight}};
        for (const Vec2& corner : corners) {
            const float cx = corner.x * scaleX;
            const float cy = corner.y * scaleY;
            attachment.vertices.push_back(Vec2(x + cx * cosine - cy * sine, y + cx * sine + cy * cosine));
        }
        // Listed in the same corner order as `corners`; changing one without the other would turn
        // or mirror the image.
        attachment.uvs = {{region.u, region.v2}, {region.u, region.v}, {region.u2, region.v}, {region.u2, region.v2}};
        // Two triangles that share the diagonal from bottom-left (0) to top-right (2).
        attachment.triangles = {0, 1, 2, 2, 3, 0};
    }

    // Reads three flat number lists, checks them against each other, and only then fills the
    // attachment. The checks come before the copying loops because these index `uvs` and
    // `vertices` without any further bounds test.
    void readMesh(const rapidjson::Value& value, const std::string& where, const AtlasRegion& region,
                  Attachment& attachment) {
        attachment.type = AttachmentType::Mesh;
        const std::vector<float> vertices = numbers(value, "vertices", where, kSkeletonNumber);
        const std::vector<float> uvs = numbers(value, "uvs", where, kTextureCoordinate);
        const std::vector<float> triangles = numbers(value, "triangles", where, kSkeletonNumber);
        // After an error numbers() returns a short or empty list, so the sizes mean something only
        // past this point.
        if (errors_.failed()) return;
        // Both lists hold pairs, so six numbers are three vertices. Equal sizes mean one uv pair
        // for each vertex.
        if (vertices.size() < 6 || vertices.size() % 2 != 0 || uvs.size() != vertices.size()) {
            return errors_.fail(where + ": a mesh needs at least three vertices and one uv pair per vertex");
        }
        const std::size_t count = vertices.size() / 2;
        // Exactly 65536 vertices are still allowed, since the highest index is then 65535, the
        // largest value 16 bits hold.
        if (count > kMaxMeshVertices) {
            return errors_.fail(where + ": a mesh has more than " + std::to_string(kMaxMeshVertices) + " vertices");
        }
        if (triangles.empty() || triangles.size() % 3 != 0) {
            return errors_.fail(where + ": triangles must come in threes");
        }
        for (const float index : triangles) {
            // Indexes arrive as floats and are tested before the narrowing cast. With four
            // vertices 0 to 3 pass, while -1, 4 and 1.5 fail. The vertex limit above keeps `count`
            // exact as a float.
            if (index < 0 || index >= static_cast<float>(count) || index != std::floor(index)) {
                return errors_.fail(where + ": triangle index out of range");
            }
            attachment.triangles.push_back(static_cast<unsigned short>(index));
        }
        for (std::size_t i = 0; i < count; ++i) {
            attachment.vertices.push_back(Vec2(vertices[2 * i] * scale_, vertices[2 * i + 1] * scale_));
            // Mesh coordinates are relative to the region and are mapped into its rectangle on the
            // page. For a region from u 0.25 to 0.75, a mesh u of 0.1 becomes 0.25 + 0.1 * 0.5 =
            // 0.3.
            attachment.uvs.push_back(Vec2(region.u + uvs[2 * i] * (region.u2 - region.u),
                                          region.v + uvs[2 * i + 1] * (region.v2 - region.v)));
        }
    }

    // Reads a required list: unlike the optional sections, a null array is an error here. On
    // failure it returns the values gathered so far, so callers must check errors_ before using
    // the result.
    std::vector<float> numbers(const rapidjson::Value& value, const char* key, const std::string& where,
                               const NumberRange& range) {
        std::vector<float> result;
        const rapidjson::Value* array = errors_.array(value, key, where);
        if (array == nullptr) {
            errors_.fail(where + ": \"" + key + "\" is missing");
            return result;
        }
        for (const rapidjson::Value& item : array->GetArray()) {
            if (!item.IsNumber()) {
                errors_.fail(where + ": \"" + key + "\" holds a value that is not a number");
                return result;
            }
            // Goes through `range` while still a double, before the narrowing to float.
            result.push_back(static_cast<float>(errors_.clamped(item.GetDouble(), key, where, range)));
        }
        return result;
    }

    // Declares events ahead of the animations that use them. Each is allocated on its own because
    // Event keeps a raw pointer to its EventData, which must not move when the vector grows.
    void readEvents(const rapidjson::Value& root) {
        const rapidjson::Value* events = errors_.object(root, "events", "skeleton");
        if (events == nullptr) return;
        for (const auto& member : events->GetObject()) {
            auto event = std::make_unique<EventData>();
            event->name = member.name.GetString();
            const std::string where = "event " + event->name;
            if (!member.value.IsObject()) return errors_.fail(where + " is not an object");
            if (data_->findEvent(event->name) != nullptr) return errors_.fail(where + " is declared twice");
            event->intValue = errors_.integer(member.value, "int", 0, where, kEventInt);
            event->floatValue = errors_.number(member.value, "float", 0.f, where, kAnyFloat);
            event->stringValue = errors_.text(member.value, "string", "", where);
            data_->events.push_back(std::move(event));
        }
    }

    // Three readers share `lastKey`, which ends up as the latest key time and serves as the
    // fallback duration. With timeline keys up to 1.25 and an event at 0.8, the fallback is 1.25;
    // without any keys it is 0.
    void readAnimations(const rapidjson::Value& root) {
        const rapidjson::Value* animations = errors_.object(root, "animations", "skeleton");
        if (animations == nullptr) return;
        for (const auto& member : animations->GetObject()) {
            if (errors_.failed()) return;
            Animation animation;
            animation.name = member.name.GetString();
            const std::string where = "animation " + animation.name;
            if (!member.value.IsObject()) return errors_.fail(where + " is not an object");
            if (data_->findAnimation(animation.name) != nullptr) return errors_.fail(where + " is declared twice");
            float lastKey = 0.f;
            readAnimationEvents(member.value, where, animation, lastKey);
            readBoneTimelines(member.value, where, animation, lastKey);
            readSlotTimelines(member.value, where, animation, lastKey);
            // Must come after the three readers, since `lastKey` is complete only then.
            animation.duration = errors_.number(member.value, "duration", lastKey, where);
            if (animation.duration < 0) return errors_.fail(where + ": negative duration");
            // An explicit duration may be shorter than the keys. An event at exactly the duration
            // passes, while one at 1.2 in an animation of length 1 is rejected. Only events are
            // tested, not timeline keys.
            for (const Event& event : animation.events) {
                if (event.time > animation.duration) return errors_.fail(where + ": event " + event.name() + " after the end");
            }
            data_->animations.push_back(std::move(animation));
        }
    }

    // Besides returning the time it raises `lastKey`, so every kind of key has to get its time
    // here to count towards the duration. A negative time records an error but is still returned.
    float keyTime(const rapidjson::Value& key, const std::string& where, float& lastKey) {
        const float time = errors_.number(key, "time", 0.f, where);
        if (time < 0) errors_.fail(where + ": negative key time");
        lastKey = std::max(lastKey, time);
        return time;
    }

    // Resolves each key to a declared event and copies the values into the Event, with the
    // declared ones as fallbacks. Readers of an Event therefore need not look back at its
    // declaration for them.
    void readAnimationEvents(const rapidjson::Value& value, const std::string& where, Animation& animation,
                             float& lastKey) {
        const rapidjson::Value* events = errors_.array(value, "events", where);
        if (events == nullptr) return;
        for (const rapidjson::Value& key : events->GetArray()) {
            if (!key.IsObject()) return errors_.fail(where + ": an event key is not an object");
            const std::string name = errors_.text(key, "name", "", where);
            const EventData* data = data_->findEvent(name);
            if (data == nullptr) return errors_.fail(where + ": event \"" + name + "\" is not declared");
            Event event;
            event.data = data;
            event.time = keyTime(key, where, lastKey);
            event.intValue = errors_.integer(key, "int", data->intValue, where, kEventInt);
            event.floatValue = errors_.number(key, "float", data->floatValue, where, kAnyFloat);
            event.stringValue = errors_.text(key, "string", data->stringValue, where);
            animation.events.push_back(event);
        }
        // Stable, so events at the same time keep their file order.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }

    // Reads a key list whose values are the members `names` (or a colour under "color").
    std::vector<Key> readKeys(const rapidjson::Value& array, const std::string& where,
                              std::initializer_list<std::pair<const char*, float>> names, float lengthScale,
                              float& lastKey) {
        // Values land in Key::values in the order of `names`, so the caller's list decides which
        // position means what. It may hold at most four names, the size of that array; positions
        // without a name stay 0.
        std::vector<Key> keys;
        for (const rapidjson::Value& value : array.GetArray()) {
            if (!value.IsObject()) {
                errors_.fail(where + ": a key is not an object");
                return keys;
            }
            Key key;
            key.time = keyTime(value, where, lastKey);
            key.stepped = errors_.boolean(value, "stepped", false, where);
            int i = 0;
            for (const auto& [name, fallback] : names) {
                // The fallback is multiplied too, so a fallback other than 0 only makes sense with
                // a lengthScale of 1, as the scale timelines use it.
                key.values[i++] = errors_.number(value, name, fallback, where) * lengthScale;
            }
            // An empty name list selects colour keys. Channels are no lengths, so lengthScale is
            // not applied.
            if (names.size() == 0) {
                const Color4F c = color(value, "color", where);
                key.values[0] = c.r;
                key.values[1] = c.g;
                key.values[2] = c.b;
                key.values[3] = c.a;
            }
            keys.push_back(key);
        }
        // sampleKeys runs a binary search and needs this order. Stability settles ties: of two
        // keys at 0.5 the one later in the file stays last and is the one in force at 0.5.
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
        return keys;
    }

    // Each bone can yield up to three timelines, one for each property, all with the bone's index
    // in place of its name.
    void readBoneTimelines(const rapidjson::Value& value, const std::string& where, Animation& animation,
                           float& lastKey) {
        const rapidjson::Value* bones = errors_.object(value, "bones", where);
        if (bones == nullptr) return;
        for (const auto& member : bones->GetObject()) {
            const BoneData* bone = data_->findBone(member.name.GetString());
            const std::string boneWhere = where + ", bone " + member.name.GetString();
            if (bone == nullptr) return errors_.fail(boneWhere + ": unknown bone");
            if (!member.value.IsObject()) return errors_.fail(boneWhere + " is not an object");
            struct Property {
                const char* key;
                BoneProperty property;
            };
            for (const Property& p : {Property{"translate", BoneProperty::Translate},
                                      Property{"rotate", BoneProperty::Rotate}, Property{"scale", BoneProperty::Scale}}) {
                const rapidjson::Value* keys = errors_.array(member.value, p.key, boneWhere);
                if (keys == nullptr) continue;
                BoneTimeline timeline;
                timeline.bone = bone->index;
                timeline.property = p.property;
                switch (p.property) {
                    case BoneProperty::Translate:
                        // Translations are lengths, so they take the load scale: x 20 at scale 0.5
                        // is stored as 10.
                        timeline.keys = readKeys(*keys, boneWhere, {{"x", 0.f}, {"y", 0.f}}, scale_, lastKey);
                        break;
                    case BoneProperty::Rotate:
                        timeline.keys = readKeys(*keys, boneWhere, {{"angle", 0.f}}, 1.f, lastKey);
                        break;
                    case BoneProperty::Scale:
                        // The fallback is 1 here, the neutral factor; 0 would collapse the bone
                        // along an axis the key leaves out.
                        timeline.keys = readKeys(*keys, boneWhere, {{"x", 1.f}, {"y", 1.f}}, 1.f, lastKey);
                        break;
                }
                // Empty lists are dropped, so a stored timeline has at least one key and sampling
                // it does write a value.
                if (!timeline.keys.empty()) animation.bones.push_back(std::move(timeline));
            }
        }
    }

    // A slot can yield a colour timeline and an attachment timeline, independent of each other.
    // Attachment keys are read here and not by readKeys because they carry a name instead of
    // floats.
    void readSlotTimelines(const rapidjson::Value& value, const std::string& where, Animation& animation,
                           float& lastKey) {
        const rapidjson::Value* slots = errors_.object(value, "slots", where);
        if (slots == nullptr) return;
        for (const auto& member : slots->GetObject()) {
            const SlotData* slot = data_->findSlot(member.name.GetString());
            const std::string slotWhere = where + ", slot " + member.name.GetString();
            if (slot == nullptr) return errors_.fail(slotWhere + ": unknown slot");
            if (!member.value.IsObject()) return errors_.fail(slotWhere + " is not an object");
            if (const rapidjson::Value* keys = errors_.array(member.value, "color", slotWhere)) {
                SlotColorTimeline timeline;
                timeline.slot = slot->index;
                // The empty name list makes readKeys take its colour branch.
                timeline.keys = readKeys(*keys, slotWhere, {}, 1.f, lastKey);
                if (!timeline.keys.empty()) animation.slotColors.push_back(std::move(timeline));
            }
            if (const rapidjson::Value* keys = errors_.array(member.value, "attachment", slotWhere)) {
                SlotAttachmentTimeline timeline;
                timeline.slot = slot->index;
                for (const rapidjson::Value& key : keys->GetArray()) {
                    if (!key.IsObject()) return errors_.fail(slotWhere + ": a key is not an object");
                    const float time = keyTime(key, slotWhere, lastKey);
                    // The name is stored as text and not resolved, as the same name can stand for
                    // different attachments in different skins. An empty name is kept as a key of
                    // its own, since it means showing nothing.
                    timeline.keys.emplace_back(time, errors_.text(key, "name", "", slotWhere));
                }
                // Compares times only; sorting whole pairs would reorder keys of equal time by
                // name.
                std::stable_sort(timeline.keys.begin(), timeline.keys.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                if (!timeline.keys.empty()) animation.slotAttachments.push_back(std::move(timeline));
            }
        }
    }

    const Atlas& atlas_;
    const float scale_;
    SkeletonData* data_ = nullptr;
    FieldErrors errors_;
};

}  // namespace

// Works in stages that each return null with a message: JSON syntax, the root's type, the Reader's
// checks, and the presence of bones. `error` is written only on failure, so success is told by the
// returned pointer and not by the text.
std::unique_ptr<SkeletonData> readSkeletonJson(const std::string& text, const Atlas& atlas, float scale,
                                               std::string& error) {
    JsonDocument document;
    std::string parseError;
    if (!document.parse(text, parseError)) {
        error = "skeleton: " + parseError;
        return nullptr;
    }
    if (!document.root().IsObject()) {
        error = "skeleton: not a JSON object";
        return nullptr;
    }
    Reader reader(atlas, scale);
    std::unique_ptr<SkeletonData> data = reader.read(document.root());
    if (data == nullptr) {
        error = "skeleton: " + reader.error();
        return nullptr;
    }
    // A root whose bones are absent or an empty array passes through the Reader, because readBones
    // then simply has nothing to store. The requirement of at least one bone is enforced here.
    if (data->bones.empty()) {
        error = "skeleton: no bones";
        return nullptr;
    }
    return data;
}

}  // namespace engine::skel
