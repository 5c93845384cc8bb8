#include "Config/JsonReader.h"

#include <rapidjson/error/en.h>

#include "Engine/FileUtils.h"
#include "Engine/Log.h"

namespace {

const rapidjson::Document& emptyDocument(JsonRoot root) {
    static const rapidjson::Document emptyObject(rapidjson::kObjectType);
    static const rapidjson::Document emptyArray(rapidjson::kArrayType);
    return root == JsonRoot::Array ? emptyArray : emptyObject;
}

bool hasRoot(const rapidjson::Value& value, JsonRoot root) {
    return root == JsonRoot::Array ? value.IsArray() : value.IsObject();
}

}  // namespace

JsonReader::~JsonReader() { purgeAll(); }

const rapidjson::Document& JsonReader::open(const std::string& path, JsonRoot root) {
    const auto cached = documents_.find(path);
    if (cached != documents_.end()) {
        return hasRoot(*cached->second, root) ? *cached->second
                                              : fallback(path, root, "cached with another root kind");
    }
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        return fallback(path, root, "missing");
    }
    std::string text;
    if (!files->readText(fullPath, text)) {
        return fallback(path, root, "unreadable or damaged");
    }
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(text.data(), text.size());
    if (document->HasParseError()) {
        const std::string why = std::string("invalid JSON at offset ") +
                                std::to_string(document->GetErrorOffset()) + " (" +
                                rapidjson::GetParseError_En(document->GetParseError()) + ")";
        return fallback(path, root, why.c_str());
    }
    if (!hasRoot(*document, root)) {
        return fallback(path, root, root == JsonRoot::Array ? "root is not an array" : "root is not an object");
    }
    reportedFailures_.erase(path);
    const rapidjson::Document& stored = *document;
    documents_.emplace(path, std::move(document));
    return stored;
}

const rapidjson::Document& JsonReader::fallback(const std::string& path, JsonRoot root, const char* why) {
    const bool firstReport = reportedFailures_.insert(path).second;
    if (firstReport) {
        QEL_LOGE("design table %s: %s; using an empty table", path.c_str(), why);
    }
    return emptyDocument(root);
}

bool JsonReader::purge(const std::string& path) { return documents_.erase(path) != 0; }

void JsonReader::purgeAll() { documents_.clear(); }
