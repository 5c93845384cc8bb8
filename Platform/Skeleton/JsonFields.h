// Small typed reads of JSON object members for the skeleton and atlas readers. A member that is
// missing gives the default; a member of the wrong type is an error, recorded once in a
// FieldErrors so that the reader can report the first problem and give up.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Engine/JsonParse.h"

namespace engine::skel {

class FieldErrors {
public:
    void fail(const std::string& message) {
        if (message_.empty()) message_ = message;
    }
    bool failed() const { return !message_.empty(); }
    const std::string& message() const { return message_; }

    float number(const rapidjson::Value& object, const char* key, float fallback, const std::string& where) {
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd()) return fallback;
        if (!member->value.IsNumber()) {
            fail(where + ": \"" + key + "\" is not a number");
            return fallback;
        }
        return member->value.GetFloat();
    }
    int integer(const rapidjson::Value& object, const char* key, int fallback, const std::string& where) {
        return static_cast<int>(number(object, key, static_cast<float>(fallback), where));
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

    std::string message_;
};

}  // namespace engine::skel
