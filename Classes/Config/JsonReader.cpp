/*
 * Serves parsed tables from a map keyed by path and sends every failure through one fallback. A
 * document is stored only after the read, the parse and the root check have all passed. The
 * references handed out point into the stored documents, so they hold only until that path is
 * purged or the reader is destroyed.
 */
#include "Config/JsonReader.h"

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
        const rapidjson::Document& document = cached->second->root();
        // A mismatch leaves the cached document in place, so a later call asking for its real root
        // kind still gets it.
        return hasRoot(document, root) ? document : fallback(path, root, "cached with another root kind");
    }
    std::string text;
    switch (engine::FileUtils::getInstance()->readTextQuietly(path, text)) {
        case engine::FileRead::Read: break;
        case engine::FileRead::Missing: return fallback(path, root, "missing");
        case engine::FileRead::Unreadable:
        case engine::FileRead::Damaged: return fallback(path, root, "unreadable or damaged");
    }
    auto document = std::make_unique<engine::JsonDocument>();
    std::string error;
    if (!document->parse(text, error)) {
        return fallback(path, root, ("invalid JSON: " + error).c_str());
    }
    if (!hasRoot(document->root(), root)) {
        return fallback(path, root, root == JsonRoot::Array ? "root is not an array" : "root is not an object");
    }
    // A good read clears the failure mark, so a failure after a later purge is logged again.
    reportedFailures_.erase(path);
    // Taken before the move, which empties the pointer; the document itself stays where it is.
    const rapidjson::Document& stored = document->root();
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
