// The one table of properties that layout files may set on their nodes, shared by the loader (a
// node's properties) and by timelines (the keyed properties of an animation). Each entry names the
// property as the files write it, says what kind of value it takes, and applies it to a node; an
// entry that does not fit the node's kind refuses it (the caller logs that). The table is in the
// order properties are applied, so what a property depends on comes first: an image before the
// size that overrides the image's size, a text before the area it wraps in. Each number property
// has the range of values it can mean (a colour channel 0-255, a size from 0, a position within a
// hundred thousand units); a number outside is clamped to the nearer end and the reader says so.
#pragma once

#include <string>

#include "Engine/NumberRange.h"
#include "rapidjson/document.h"

namespace engine {

class Node;

namespace ui {

enum class PropertyKind { Numbers, Text, Flag };

struct PropertyValue {
    float numbers[4] = {0, 0, 0, 0};
    int count = 0;
    std::string text;
    bool flag = false;
};

struct PropertyInfo {
    const char* name;
    PropertyKind kind;
    int minCount;  // numbers: how many the value may have
    int maxCount;
    // False when the node's kind has no such property.
    bool (*apply)(Node& node, const PropertyValue& value);
    NumberRange range = kAnyFloat;  // numbers: what each of them may be
};

// The table, in application order, and its size.
const PropertyInfo* propertyTable();
std::size_t propertyCount();
const PropertyInfo* findProperty(const std::string& name);
// Reads a JSON value as the property's kind: a number or an array of numbers, a string, a bool.
// False when the value has another shape (the caller logs it). Numbers outside the property's
// range are clamped; `clamped`, when given, then describes that for the caller's log line (and
// is left empty otherwise).
bool readPropertyValue(const PropertyInfo& info, const rapidjson::Value& json, PropertyValue& out,
                       std::string* clamped = nullptr);
// The value `t` of the way from `from` to `to` (numbers only; the others switch at the end).
PropertyValue interpolate(const PropertyValue& from, const PropertyValue& to, float t);

}  // namespace ui
}  // namespace engine
