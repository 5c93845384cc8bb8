// Small typed reads of JSON object members for the skeleton and atlas readers. A member that is
// missing gives the default; a member of the wrong type is an error, recorded once in a
// FieldErrors so that the reader can report the first problem and give up. A number outside the
// range it can mean is clamped into it and logged, naming the file kind and the place.
#pragma once

#include <climits>
#include <string>

#include <rapidjson/document.h>

#include "Engine/JsonParse.h"
#include "Engine/Log.h"
#include "Engine/NumberRange.h"

namespace engine::skel {

// What skeleton numbers can mean: lengths, positions, angles, times and scales within a million
// (units, degrees, seconds, times the size); texture coordinates within their region; atlas sizes
// within 65,536 pixels; event payloads within their type.
constexpr NumberRange kSkeletonNumber{-1e6, 1e6};
constexpr NumberRange kTextureCoordinate{0, 1};
constexpr NumberRange kPixels{0, 65536};
constexpr NumberRange kEventInt{INT_MIN, INT_MAX};

class FieldErrors {
public:
    // `source` starts the log line of a clamped number ("skeleton", "atlas hero.atlas").
    explicit FieldErrors(std::string source) : source_(std::move(source)) {}

    void fail(const std::string& message) {
        if (message_.empty()) message_ = message;
    }
    bool failed() const { return !message_.empty(); }
    const std::string& message() const { return message_; }

    float number(const rapidjson::Value& object, const char* key, float fallback, const std::string& where,
                 const NumberRange& range = kSkeletonNumber) {
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd()) return fallback;
        return numberOf(member->value, key, fallback, where, range);
    }
    int integer(const rapidjson::Value& object, const char* key, int fallback, const std::string& where,
                const NumberRange& range = kSkeletonNumber) {
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd() || !isNumber(member->value, key, where)) return fallback;
        return static_cast<int>(clamped(member->value.GetDouble(), key, where, range));
    }
    // `value` as a number in `range`; a value that is no number fails and gives `fallback`.
    float numberOf(const rapidjson::Value& value, const char* key, float fallback, const std::string& where,
                   const NumberRange& range) {
        if (!isNumber(value, key, where)) return fallback;
        return static_cast<float>(clamped(value.GetDouble(), key, where, range));
    }
    // `value` clamped into `range`, logged when it had to be.
    double clamped(double value, const char* key, const std::string& where, const NumberRange& range) const {
        std::string note;
        const double result = clampToRange(value, range, &note);
        if (!note.empty()) QEL_LOGE("%s: %s: \"%s\": %s", source_.c_str(), where.c_str(), key, note.c_str());
        return result;
    }
    bool boolean(const rapidjson::Value& object, const char* key, bool fallback, const std::string& where) {
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd()) return fallback;
        if (!member->value.IsBool()) {
            fail(where + ": \"" + key + "\" is not true or false");
            return fallback;
        }
        return member->value.GetBool();
    }
    std::string text(const rapidjson::Value& object, const char* key, const std::string& fallback,
                     const std::string& where) {
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd() || member->value.IsNull()) return fallback;
        if (!member->value.IsString()) {
            fail(where + ": \"" + key + "\" is not a text");
            return fallback;
        }
        return std::string(member->value.GetString(), member->value.GetStringLength());
    }
    // The member if it exists and is an object or an array as asked; null otherwise (an error
    // only when it exists with another type).
    const rapidjson::Value* object(const rapidjson::Value& parent, const char* key, const std::string& where) {
        return child(parent, key, where, true);
    }
    const rapidjson::Value* array(const rapidjson::Value& parent, const char* key, const std::string& where) {
        return child(parent, key, where, false);
    }

private:
    bool isNumber(const rapidjson::Value& value, const char* key, const std::string& where) {
        if (value.IsNumber()) return true;
        fail(where + ": \"" + key + "\" is not a number");
        return false;
    }
    const rapidjson::Value* child(const rapidjson::Value& parent, const char* key, const std::string& where,
                                  bool wantObject) {
        const auto member = parent.FindMember(key);
        if (member == parent.MemberEnd()) return nullptr;
        if (wantObject ? !member->value.IsObject() : !member->value.IsArray()) {
            fail(where + ": \"" + key + "\" is not " + (wantObject ? "an object" : "an array"));
            return nullptr;
        }
        return &member->value;
    }

    const std::string source_;
    std::string message_;
};

}  // namespace engine::skel
