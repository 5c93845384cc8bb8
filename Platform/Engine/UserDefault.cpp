/*
 * Keeps small settings in a map in memory and mirrors them to a JSON object, one member per key.
 * Getters go through find and setters through store, and both load the file on first access, so no
 * caller has to load it. Changes reach the disk only through flush; setFilePath, reload and reset
 * drop what was not flushed. Each value carries a kind tag that the loader derives from the JSON
 * type and the getters check.
 */
#include "Engine/UserDefault.h"

#include <cmath>
#include <limits>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Engine/FileUtils.h"
#include "Engine/JsonParse.h"
#include "Engine/Log.h"

namespace engine {
namespace {

constexpr const char* kDefaultFileName = "UserDefault.json";

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

// An empty path selects the default place again. Nothing is read here: clearing loaded_ makes the
// next access load the new file.
void UserDefault::setFilePath(const std::string& fullPath) {
    filePath_ = fullPath;
    values_.clear();
    loaded_ = false;
}

std::string UserDefault::getFilePath() const {
    if (!filePath_.empty()) return filePath_;
    return FileUtils::getInstance()->getWritablePath() + kDefaultFileName;
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    // Set before the read, so a missing or unreadable file is tried once and not again on each
    // access; reload, setFilePath and reset are the ways to have it read anew.
    loaded_ = true;
    loadFromFile();
}

void UserDefault::loadFromFile() {
    values_.clear();
    const std::string path = getFilePath();
    if (!FileUtils::getInstance()->isFileExist(path)) return;  // a fresh install: all defaults

    std::string text;
    if (!FileUtils::getInstance()->readText(path, text)) {
        QEL_LOGE("user defaults unreadable, using defaults: %s", path.c_str());
        return;
    }
    JsonDocument document;
    std::string error;
    const bool parsed = document.parse(text, error);
    // The root is examined only once parsing has succeeded. A valid document that is not an
    // object, such as [1, 2], is treated as damaged because it has no keys to load.
    if (!parsed || !document.root().IsObject()) {
        // Kept beside the store, since the next flush replaces the file.
        const std::string kept = path + ".damaged";
        const bool keptCopy = !text.empty() && FileUtils::getInstance()->writeText(kept, text);
        QEL_LOGE("user defaults damaged (%s), using defaults: %s%s%s", parsed ? "not an object" : error.c_str(),
                 path.c_str(), keptCopy ? "; the damaged file is kept as " : "", keptCopy ? kept.c_str() : "");
        return;
    }
    for (const auto& member : document.root().GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& json = member.value;
        Value value;
        // The tests decide the kind: 5 becomes an Int and 5.0 a Float. 3000000000 is too large for
        // an int but still a whole number to RapidJSON, so it fails the float test as well and is
        // refused rather than rounded.
        if (json.IsBool()) {
            value.kind = Value::Kind::Bool;
            value.boolValue = json.GetBool();
        } else if (json.IsInt()) {
            value.kind = Value::Kind::Int;
            value.intValue = json.GetInt();
        } else if (json.IsNumber() && !json.IsInt64() && !json.IsUint64() &&
                   std::fabs(json.GetDouble()) <= std::numeric_limits<float>::max()) {
            // The range test above lets getFloatForKey narrow this to a float without overflow;
            // 1e39 is refused.
            value.kind = Value::Kind::Float;
            value.floatValue = json.GetDouble();
        } else if (json.IsString()) {
            value.kind = Value::Kind::String;
            value.text.assign(json.GetString(), json.GetStringLength());
        } else {
            QEL_LOGE("user default \"%s\" has an unsupported value; ignored", key.c_str());
            continue;
        }
        if (values_.count(key) != 0) {
            QEL_LOGE("user default \"%s\" appears more than once; the last one is used", key.c_str());
        }
        values_[key] = value;
    }
}

// The pointer leads into values_, so it is good only until the entry is erased or the map is
// cleared. Not const, because the first call may load the file.
const UserDefault::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::store(const std::string& key, const Value& value) {
    ensureLoaded();
    values_[key] = value;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    if (!value) return defaultValue;
    if (value->kind == Value::Kind::Bool) return value->boolValue;
    if (value->kind == Value::Kind::Int) return value->intValue != 0;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* value = find(key);
    if (!value) return defaultValue;
    if (value->kind == Value::Kind::Int) return value->intValue;
    // A float entry is not converted: 2.0 gives the default.
    if (value->kind == Value::Kind::Bool) return value->boolValue ? 1 : 0;
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* value = find(key);
    if (!value) return defaultValue;
    if (value->kind == Value::Kind::Float) return static_cast<float>(value->floatValue);
    // Large integers may lose precision here: 16777217 reads as 16777216.
    if (value->kind == Value::Kind::Int) return static_cast<float>(value->intValue);
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* value = find(key);
    if (!value || value->kind != Value::Kind::String) return defaultValue;
    return value->text;
}

void UserDefault::setBoolForKey(const std::string& key, bool v) {
    Value value;
    value.kind = Value::Kind::Bool;
    value.boolValue = v;
    store(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int v) {
    Value value;
    value.kind = Value::Kind::Int;
    value.intValue = v;
    store(key, value);
}

void UserDefault::setFloatForKey(const std::string& key, float v) {
    // JSON has no way to write NaN or infinity. An earlier value of the key stays as it was.
    if (!std::isfinite(v)) {
        QEL_LOGE("user default \"%s\": a float that is not finite cannot be stored", key.c_str());
        return;
    }
    Value value;
    value.kind = Value::Kind::Float;
    value.floatValue = v;
    store(key, value);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    Value value;
    value.kind = Value::Kind::String;
    value.text = v;
    store(key, value);
}

bool UserDefault::hasKey(const std::string& key) { return find(key) != nullptr; }

void UserDefault::deleteValueForKey(const std::string& key) {
    // Loaded first, since otherwise a later first load would bring the deleted key back from the
    // file.
    ensureLoaded();
    values_.erase(key);
}

bool UserDefault::flush() {
    // Without this, a flush made before any access would replace the saved file with an empty
    // object.
    ensureLoaded();
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // The map is ordered by key, so the same values give the same text whatever order they were
    // set in.
    for (const auto& [key, value] : values_) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        switch (value.kind) {
            case Value::Kind::Bool: writer.Bool(value.boolValue); break;
            case Value::Kind::Int: writer.Int(value.intValue); break;
            // Always written with a decimal point, so it reads back as a float entry.
            case Value::Kind::Float: writer.Double(value.floatValue); break;
            case Value::Kind::String:
                writer.String(value.text.c_str(), static_cast<rapidjson::SizeType>(value.text.size()));
                break;
        }
    }
    writer.EndObject();
    const std::string path = getFilePath();
    if (!FileUtils::getInstance()->writeText(path, std::string(buffer.GetString(), buffer.GetSize()))) {
        QEL_LOGE("user defaults not saved: %s", path.c_str());
        return false;
    }
    return true;
}

void UserDefault::reload() {
    loaded_ = true;
    loadFromFile();
}

void UserDefault::reset() {
    filePath_.clear();
    values_.clear();
    loaded_ = false;
}

}  // namespace engine
