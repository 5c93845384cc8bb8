// The cache of parsed design tables. A table is read once through the engine's file layer (so a
// signed file is decrypted), parsed, and kept for the rest of the run under the path text exactly
// as the caller gave it. A table that cannot be used (missing, unreadable, not JSON, or a root of
// the wrong kind) is logged once per path and answered with an empty document of the expected
// kind; nothing is cached for it, so a later call reads the file again.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include <rapidjson/document.h>

#include "Common/Singleton.h"
#include "Engine/JsonParse.h"

// The kind of top-level value a table must have.
enum class JsonRoot { Object, Array };

class JsonReader : public qel::Singleton<JsonReader, qel::SingletonBase> {
public:
    // `instance()` makes the reader on first use; `destroyInstance()` frees it with every cached
    // document (the next `instance()` makes a new, empty one).

    // The cached document of `path`, reading and parsing it on first use. Never fails: an unusable
    // file yields a shared empty document whose root is of kind `root`.
    const rapidjson::Document& open(const std::string& path, JsonRoot root);

    // Frees the document of `path`; false when it is not cached.
    bool purge(const std::string& path);
    void purgeAll();

    bool isCached(const std::string& path) const { return documents_.count(path) != 0; }
    std::size_t cachedCount() const { return documents_.size(); }

    ~JsonReader() override;

private:
    friend class qel::Singleton<JsonReader, qel::SingletonBase>;
    JsonReader() = default;

    const rapidjson::Document& fallback(const std::string& path, JsonRoot root, const char* why);

    std::map<std::string, std::unique_ptr<engine::JsonDocument>> documents_;
    std::set<std::string> reportedFailures_;
};
