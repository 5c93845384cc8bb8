// The one way the project reads JSON text. The parser runs iteratively (its stack lives on the
// heap, so no input can exhaust the call stack) and refuses nesting deeper than a cap, so code
// that walks a parsed tree recursively stays shallow as well. A document keeps its values in a
// memory pool of its own, sized from the text it was parsed from, instead of a fixed 64 KiB
// block per document. A failed parse leaves the document null and says what went wrong and where
// in one text: "<reason> at offset <n>".
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <rapidjson/document.h>

namespace engine {

// Deep enough for every file the game ships (they nest less than ten levels), shallow enough for
// recursive readers of the tree.
constexpr unsigned kJsonMaxDepth = 128;

class JsonDocument {
public:
    JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    // Parses `size` bytes of UTF-8 JSON, replacing what the document held. False when the text is
    // malformed or nests deeper than `maxDepth` arrays and objects; the document is then null and
    // `error` holds the reason and the byte offset.
    bool parse(const char* text, std::size_t size, std::string& error, unsigned maxDepth = kJsonMaxDepth);
    bool parse(const std::string& text, std::string& error, unsigned maxDepth = kJsonMaxDepth) {
        return parse(text.data(), text.size(), error, maxDepth);
    }

    const rapidjson::Document& root() const { return document_; }
    rapidjson::Document& root() { return document_; }

    // Bytes the pool has reserved and bytes it hands out (the benchmark reports them).
    std::size_t reservedBytes() const;
    std::size_t usedBytes() const;

private:
    using Pool = rapidjson::MemoryPoolAllocator<>;
    std::unique_ptr<Pool> pool_;  // declared first: the document's values live in it
    rapidjson::Document document_;
};

}  // namespace engine
