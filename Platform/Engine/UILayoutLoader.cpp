/*
 * Turns JSON layout files into node trees and timeline data. A name is resolved to a path, parsed
 * once and cached with its timeline; each createNode call then builds a fresh tree from the cached
 * JSON, while timelines share the cached data. The text variants take the same steps without the
 * cache. Errors inside a file are logged and cost only the property, child, key, track or event
 * concerned, whereas a missing file, bad JSON or a missing root yields null.
 */
#include "Engine/UILayoutLoader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "Engine/FileUtils.h"
#include "Engine/JsonParse.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UIButton.h"
#include "Engine/UICheckBox.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayout.h"
#include "Engine/UILayoutProperties.h"
#include "Engine/UIListView.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIScrollView.h"
#include "Engine/UIText.h"
#include "Engine/UITextField.h"
#include "Engine/UITimeline.h"
#include "Engine/UIWidget.h"
#include "rapidjson/document.h"

namespace engine {
namespace ui {

namespace {

using Document = rapidjson::Document;
using JsonValue = rapidjson::Value;

// Pairs a type name with a plain function pointer. The lambdas in the table capture nothing, so
// they convert to it, and those making a subclass state Node* as return type because a function
// returning another pointer type would not convert.
struct NodeKind {
    const char* type;
    Node* (*make)();
};

// The node kinds layout files may name.
const NodeKind kKinds[] = {
    {"Node", [] { return Node::create(); }},
    {"Widget", []() -> Node* { return Widget::create(); }},
    {"Layout", []() -> Node* { return Layout::create(); }},
    {"Button", []() -> Node* { return Button::create(); }},
    {"ImageView", []() -> Node* { return ImageView::create(); }},
    {"Text", []() -> Node* { return Text::create(); }},
    {"TextAtlas", []() -> Node* { return TextAtlas::create(); }},
    {"TextField", []() -> Node* { return TextField::create(); }},
    {"LoadingBar", []() -> Node* { return LoadingBar::create(); }},
    {"CheckBox", []() -> Node* { return CheckBox::create(); }},
    {"ScrollView", []() -> Node* { return ScrollView::create(); }},
    {"ListView", []() -> Node* { return ListView::create(); }},
    {"PageView", []() -> Node* { return PageView::create(); }},
};

// buildNode reads these keys itself, so applyProperties must not report them as unknown.
const char* const kStructuralKeys[] = {"type", "name", "children"};

bool isStructural(const char* key) {
    for (const char* structural : kStructuralKeys) {
        if (std::string(key) == structural) return true;
    }
    return false;
}

Node* makeNode(const std::string& type, const std::string& source) {
    for (const NodeKind& kind : kKinds) {
        if (type == kind.type) return kind.make();
    }
    // A plain node stands in for an unknown kind, so its name, position in the tree and children
    // are still loaded.
    QEL_LOGE("LayoutLoader: %s: unknown node type \"%s\", made a plain node", source.c_str(), type.c_str());
    return Node::create();
}

// Works in two passes. The first goes over the file's keys only to warn of unknown ones; the
// second goes over the property table and applies what the file has. Properties are therefore
// applied in table order, however the file orders them, and a property that depends on an earlier
// one relies on the table's order.
void applyProperties(Node& node, const JsonValue& json, const std::string& where) {
    for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it) {
        const char* key = it->name.GetString();
        if (!isStructural(key) && !findProperty(key)) {
            QEL_LOGW("LayoutLoader: %s: unknown property \"%s\"", where.c_str(), key);
        }
    }
    const PropertyInfo* table = propertyTable();
    for (std::size_t i = 0; i < propertyCount(); ++i) {
        const PropertyInfo& info = table[i];
        const auto member = json.FindMember(info.name);
        if (member == json.MemberEnd()) continue;
        PropertyValue value;
        std::string clamped;
        // A value that cannot be read is skipped, leaving the node's current setting. One that was
        // brought into range is logged and still applied.
        if (!readPropertyValue(info, member->value, value, &clamped)) {
            QEL_LOGE("LayoutLoader: %s: bad value for \"%s\"", where.c_str(), info.name);
            continue;
        }
        if (!clamped.empty()) QEL_LOGE("LayoutLoader: %s: \"%s\": %s", where.c_str(), info.name, clamped.c_str());
        if (!info.apply(node, value)) {
            QEL_LOGE("LayoutLoader: %s: \"%s\" does not apply here", where.c_str(), info.name);
        }
    }
}

// Builds a node and, by recursion, everything under it. The name is set before the properties so
// that their log messages can show it. The node's own properties are applied before its children
// are built, and each child's subtree is complete before it is attached. A missing or non-string
// type means a plain node.
Node* buildNode(const JsonValue& json, const std::string& source) {
    const auto typeMember = json.FindMember("type");
    const std::string type =
        typeMember != json.MemberEnd() && typeMember->value.IsString() ? typeMember->value.GetString() : "Node";
    Node* node = makeNode(type, source);
    if (!node) return nullptr;
    const auto nameMember = json.FindMember("name");
    if (nameMember != json.MemberEnd() && nameMember->value.IsString()) node->setName(nameMember->value.GetString());
    applyProperties(*node, json, source + ": " + type + " \"" + node->getName() + "\"");
    const auto children = json.FindMember("children");
    if (children == json.MemberEnd()) return node;
    if (!children->value.IsArray()) {
        QEL_LOGE("LayoutLoader: %s: \"children\" of \"%s\" is not an array", source.c_str(), node->getName().c_str());
        return node;
    }
    for (const JsonValue& childJson : children->value.GetArray()) {
        if (!childJson.IsObject()) {
            QEL_LOGE("LayoutLoader: %s: a child of \"%s\" is not an object", source.c_str(), node->getName().c_str());
            continue;
        }
        // A child that could not be made is left out, and its siblings are still built.
        if (Node* child = buildNode(childJson, source)) node->addChild(child);
    }
    return node;
}

// Timeline numbers: frames and durations count up from 0 to a million frames, an animation
// plays at 1 to 1000 frames a second.
constexpr NumberRange kFrames{0, 1000000};
constexpr NumberRange kFramesPerSecond{1, 1000};

// Returns false and leaves the output untouched when the key is absent or not a number, so callers
// can keep a default. A number out of range is logged and brought into range, and still counts as
// read: an fps of 5000 becomes 1000.
bool readNumber(const JsonValue& object, const char* key, const NumberRange& range, float& out,
                const std::string& where) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsNumber()) return false;
    std::string clamped;
    out = floatInRange(member->value.GetDouble(), range, &clamped);
    if (!clamped.empty()) QEL_LOGE("LayoutLoader: %s: \"%s\": %s", where.c_str(), key, clamped.c_str());
    return true;
}

// True means the track has a known property and at least one key, sorted by frame. readAnimation
// depends on this when it takes the last key for the duration.
bool readTrack(const JsonValue& json, TimelineTrack& track, const std::string& where) {
    if (!json.IsObject()) return false;
    const auto node = json.FindMember("node");
    if (node != json.MemberEnd() && node->value.IsString()) track.node = node->value.GetString();
    const auto property = json.FindMember("property");
    // The order of these tests matters: the string is read only once the member is known to exist
    // and hold one. The assignment inside the condition stores the property that later decodes
    // every key value.
    if (property == json.MemberEnd() || !property->value.IsString() ||
        !(track.property = findProperty(property->value.GetString()))) {
        QEL_LOGE("LayoutLoader: %s: a track without a known property", where.c_str());
        return false;
    }
    const auto keys = json.FindMember("keys");
    if (keys == json.MemberEnd() || !keys->value.IsArray()) {
        QEL_LOGE("LayoutLoader: %s: a track without keys", where.c_str());
        return false;
    }
    for (const JsonValue& keyJson : keys->value.GetArray()) {
        // Only an object has members: asking any other value for its end of members is undefined.
        if (!keyJson.IsObject()) {
            QEL_LOGE("LayoutLoader: %s: bad key of \"%s\"", where.c_str(), track.property->name);
            continue;
        }
        TimelineKey key;
        const auto value = keyJson.FindMember("value");
        std::string clamped;
        // The missing value is ruled out before it is dereferenced by the last test. A key that
        // fails is dropped without giving up the track.
        if (!readNumber(keyJson, "frame", kFrames, key.frame, where) || value == keyJson.MemberEnd() ||
            !readPropertyValue(*track.property, value->value, key.value, &clamped)) {
            QEL_LOGE("LayoutLoader: %s: bad key of \"%s\"", where.c_str(), track.property->name);
            continue;
        }
        if (!clamped.empty()) {
            QEL_LOGE("LayoutLoader: %s: key of \"%s\": %s", where.c_str(), track.property->name, clamped.c_str());
        }
        track.keys.push_back(key);
    }
    // The sort is stable, so keys on the same frame keep their file order: frames 10, 0, 10 become
    // 0, then the first 10, then the second.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
    return !track.keys.empty();
}

// Reads one named animation, keeping the tracks and events that are usable. A value that is not an
// object still yields an animation with that name and nothing in it.
TimelineAnimation readAnimation(const std::string& name, const JsonValue& json, const std::string& source) {
    TimelineAnimation animation;
    animation.name = name;
    const std::string where = source + ": animation \"" + name + "\"";
    if (!json.IsObject()) {
        QEL_LOGE("LayoutLoader: %s is not an object", where.c_str());
        return animation;
    }
    const auto tracks = json.FindMember("tracks");
    if (tracks != json.MemberEnd() && tracks->value.IsArray()) {
        for (const JsonValue& trackJson : tracks->value.GetArray()) {
            TimelineTrack track;
            if (readTrack(trackJson, track, where)) animation.tracks.push_back(std::move(track));
        }
    }
    const auto events = json.FindMember("events");
    if (events != json.MemberEnd() && events->value.IsArray()) {
        for (const JsonValue& eventJson : events->value.GetArray()) {
            TimelineEvent event;
            const auto eventName = eventJson.IsObject() ? eventJson.FindMember("name") : eventJson.MemberEnd();
            if (!eventJson.IsObject() || !readNumber(eventJson, "frame", kFrames, event.frame, where) ||
                eventName == eventJson.MemberEnd() || !eventName->value.IsString()) {
                QEL_LOGE("LayoutLoader: %s: bad event", where.c_str());
                continue;
            }
            event.name = eventName->value.GetString();
            animation.events.push_back(event);
        }
        // Sorting comes before the duration is worked out, because the last event is taken to be
        // the latest one.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });
    }
    // Without a duration the animation lasts to its last key or event.
    if (!readNumber(json, "duration", kFrames, animation.duration, where)) {
        animation.duration = 0;
        for (const TimelineTrack& track : animation.tracks) {
            animation.duration = std::max(animation.duration, track.keys.back().frame);
        }
        if (!animation.events.empty()) animation.duration = std::max(animation.duration, animation.events.back().frame);
    }
    return animation;
}

// The result is never null: a layout without a usable timeline gets empty data, so parse need not
// treat that as a failure.
std::shared_ptr<const TimelineData> readTimeline(const Document& document, const std::string& source) {
    auto data = std::make_shared<TimelineData>();
    const auto timeline = document.FindMember("timeline");
    if (timeline == document.MemberEnd()) return data;
    if (!timeline->value.IsObject()) {
        QEL_LOGE("LayoutLoader: %s: \"timeline\" is not an object", source.c_str());
        return data;
    }
    float fps = 60.f;
    // The data keeps its own default rate unless the file gives a number.
    if (readNumber(timeline->value, "fps", kFramesPerSecond, fps, source + ": timeline")) data->fps = fps;
    const auto animations = timeline->value.FindMember("animations");
    if (animations == timeline->value.MemberEnd() || !animations->value.IsObject()) return data;
    for (auto it = animations->value.MemberBegin(); it != animations->value.MemberEnd(); ++it) {
        data->animations.push_back(readAnimation(it->name.GetString(), it->value, source));
    }
    return data;
}

// The parsed JSON is kept because every createNode call reads it again to build a new tree. The
// timeline is const since all timelines made from one file share it.
struct LoadedFile {
    JsonDocument json;
    std::shared_ptr<const TimelineData> timeline;
};

// Keyed by resolved path rather than requested name, so "main.csb" and "main" share one entry when
// both lead to "ui/main.json".
std::map<std::string, std::shared_ptr<LoadedFile>>& cache() {
    static std::map<std::string, std::shared_ptr<LoadedFile>> files;
    return files;
}

std::shared_ptr<LoadedFile> parse(const std::string& text, const std::string& source) {
    auto file = std::make_shared<LoadedFile>();
    std::string error;
    if (!file->json.parse(text, error)) {
        QEL_LOGE("LayoutLoader: %s: JSON error: %s", source.c_str(), error.c_str());
        return nullptr;
    }
    // FindMember is valid only on an object, and both readTimeline and buildRoot call it on the
    // root without checking again.
    if (!file->json.root().IsObject()) {
        QEL_LOGE("LayoutLoader: %s: not a JSON object", source.c_str());
        return nullptr;
    }
    file->timeline = readTimeline(file->json.root(), source);
    return file;
}

std::shared_ptr<LoadedFile> load(const std::string& name) {
    const std::string path = LayoutLoader::resolve(name);
    if (path.empty()) {
        QEL_LOGE("LayoutLoader: no layout file for \"%s\"", name.c_str());
        return nullptr;
    }
    auto& files = cache();
    const auto cached = files.find(path);
    // The shared pointer keeps the file alive for the caller even if the cache is purged
    // meanwhile.
    if (cached != files.end()) return cached->second;
    std::string text;
    if (!FileUtils::getInstance()->readText(path, text)) return nullptr;
    std::shared_ptr<LoadedFile> file = parse(text, name);
    // Failures are not stored, so the next request tries the file again.
    if (file) files[path] = file;
    return file;
}

Node* buildRoot(const LoadedFile& file, const std::string& source) {
    const Document& document = file.json.root();
    const auto root = document.FindMember("root");
    // A file without a root node still parses and stays cached, so its timeline can be used on its
    // own.
    if (root == document.MemberEnd() || !root->value.IsObject()) {
        QEL_LOGE("LayoutLoader: %s: no root node", source.c_str());
        return nullptr;
    }
    return buildNode(root->value, source);
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Lists candidate paths by extension and returns the first that exists, or an empty string. A
// ".csb" name is only ever looked up as JSON: "shop/main.csb" tries "ui/shop/main.json", then
// "shop/main.json". Other names are tried as given first and under "ui/" second.
std::string LayoutLoader::resolve(const std::string& name) {
    std::vector<std::string> candidates;
    if (endsWith(name, ".csb")) {
        const std::string stem = name.substr(0, name.size() - 4);
        candidates = {"ui/" + stem + ".json", stem + ".json"};
    } else if (endsWith(name, ".json")) {
        candidates = {name, "ui/" + name};
    } else {
        candidates = {name, "ui/" + name + ".json"};
    }
    const FileUtils* files = FileUtils::getInstance();
    for (const std::string& candidate : candidates) {
        std::string path = files->fullPathForFilename(candidate);
        if (!path.empty()) return path;
    }
    return std::string();
}

// Files still held by a running call outlive this; later requests read from disk again.
void LayoutLoader::purgeCache() { cache().clear(); }

Node* LayoutLoader::createNode(const std::string& name) {
    const std::shared_ptr<LoadedFile> file = load(name);
    return file ? buildRoot(*file, name) : nullptr;
}

Timeline* LayoutLoader::createTimeline(const std::string& name) {
    const std::shared_ptr<LoadedFile> file = load(name);
    return file ? Timeline::create(file->timeline) : nullptr;
}

// The text is parsed anew on each call, and the source name serves only the log messages.
Node* LayoutLoader::createNodeFromText(const std::string& text, const std::string& source) {
    const std::shared_ptr<LoadedFile> file = parse(text, source);
    return file ? buildRoot(*file, source) : nullptr;
}

Timeline* LayoutLoader::createTimelineFromText(const std::string& text, const std::string& source) {
    const std::shared_ptr<LoadedFile> file = parse(text, source);
    // The timeline data has its own shared pointer, so it can outlive the parsed file, which is
    // released on return.
    return file ? Timeline::create(file->timeline) : nullptr;
}

}  // namespace ui
}  // namespace engine
