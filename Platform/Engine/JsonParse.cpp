/*
 * Parses JSON text into a document whose values live in a pool owned beside it. The reader sends
 * its events through a builder that counts open arrays and objects and forwards them to the
 * document, or refuses and so ends the parse. Each parse starts with a new pool and document, so
 * nothing of the earlier content remains, even after a failure.
 */
#include "Engine/JsonParse.h"

#include <algorithm>

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {
namespace {

// Pool chunks: the parsed tree of a table takes about one and a half times its text.
constexpr std::size_t kMinChunkBytes = 1024;
constexpr std::size_t kMaxChunkBytes = 4u << 20;

// One and a half times the text, within the limits: 100 bytes give 150, raised to 1024; 10,000
// give 15,000. Above the upper limit the pool adds further chunks as it fills.
std::size_t chunkBytesFor(std::size_t textSize) {
    return std::clamp(textSize + textSize / 2, kMinChunkBytes, kMaxChunkBytes);
}

// Hands the parser's events to the document and stops the parse when arrays and objects nest
// deeper than the cap.
class DepthCappedBuilder {
public:
    DepthCappedBuilder(rapidjson::Document& document, unsigned maxDepth) : document_(document), maxDepth_(maxDepth) {}

    bool tooDeep() const { return tooDeep_; }

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return document_.String(text, length, copy); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return document_.Key(text, length, copy); }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    // Counts a container before the document sees it, so a refused one leaves the document
    // untouched. With maxDepth 2, "[[1]]" passes, while a third "[" finds depth_ at 2 and returns
    // false, which makes the reader stop. Plain values do not count.
    bool enter() {
        if (depth_ == maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

    rapidjson::Document& document_;
    const unsigned maxDepth_;
    unsigned depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

JsonDocument::JsonDocument() = default;
// The pool is on the heap, so its address, which the document refers to, stays valid when the
// owner moves.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

bool JsonDocument::parse(const char* text, std::size_t size, std::string& error, unsigned maxDepth) {
    error.clear();
    auto pool = std::make_unique<Pool>(chunkBytesFor(size));
    // The document switches to the new pool before the old one is freed on the next line; the
    // other order would leave it holding values in freed memory.
    document_ = rapidjson::Document(pool.get());
    pool_ = std::move(pool);

    rapidjson::MemoryStream bytes(text, size);
    // This wrapper skips a leading UTF-8 byte order mark.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
    rapidjson::Reader reader;
    DepthCappedBuilder builder(document_, maxDepth);
    bool parsed = false;
    const auto generate = [&](rapidjson::Document&) {
        parsed = !reader.Parse<rapidjson::kParseIterativeFlag>(input, builder).IsError();
        return parsed;
    };
    // Populate takes over the finished root only when generate returns true.
    document_.Populate(generate);
    if (parsed) return true;

    // For a refusal by the builder the reader reports just a general termination code, so the flag
    // selects the more precise text.
    const std::string reason = builder.tooDeep()
                                   ? "arrays and objects nested deeper than " + std::to_string(maxDepth) + " levels"
                                   : rapidjson::GetParseError_En(reader.GetParseErrorCode());
    error = reason + " at offset " + std::to_string(reader.GetErrorOffset());
    document_.SetNull();
    return false;
}

// Both counters are 0 until the first parse creates a pool.
std::size_t JsonDocument::reservedBytes() const { return pool_ ? pool_->Capacity() : 0; }
std::size_t JsonDocument::usedBytes() const { return pool_ ? pool_->Size() : 0; }

}  // namespace engine
