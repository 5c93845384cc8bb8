// A message body held as values described by the message catalogue, so the local game server
// can read every request and write every answer with one piece of code: no class is named, each
// field is found by its name. Decoding is strict: a request must fill its frame exactly, every
// list count must fit in the bytes left, and a short or long body is refused with the reason.
// The debug text redacts the fields the catalogue marks secret.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"

namespace testserver {

struct WireValue {
    net::WireType type = net::WireType::Int32;
    const net::RecordInfo* record = nullptr;  // Record and ListRecord
    std::int64_t number = 0;                  // Int32, Int64
    float real = 0.f;                         // Float
    std::string text;                         // String
    std::vector<WireValue> items;             // list elements, or the fields of a record
};

WireValue emptyValue(const net::FieldInfo& field);
// An empty record of the kind (ints 0, strings and lists empty).
WireValue emptyRecord(const net::RecordInfo& record);
// The field of a record value by name, or null when the record has none.
WireValue* fieldOf(WireValue& record, const std::string& name);
const WireValue* fieldOf(const WireValue& record, const std::string& name);

class WireBody {
public:
    explicit WireBody(const net::MessageInfo& info);

    const net::MessageInfo& info() const { return *info_; }
    const char* name() const { return info_->name; }

    // Reads the body from exactly n bytes; false with the reason otherwise.
    bool decodeExact(const char* bytes, std::size_t n, std::string& error);
    // The whole frame: length word, header (reserved 0, main, sub), body.
    std::vector<char> frame() const;

    WireValue* find(const std::string& field);
    const WireValue* find(const std::string& field) const;
    std::int64_t intOr(const std::string& field, std::int64_t fallback) const;
    std::string textOr(const std::string& field, const std::string& fallback) const;
    bool setInt(const std::string& field, std::int64_t value);
    bool setText(const std::string& field, const std::string& value);

    int fieldCount() const { return info_->fieldCount; }
    const net::FieldInfo& fieldInfo(int i) const { return info_->fields[i]; }
    WireValue& field(int i) { return fields_[static_cast<std::size_t>(i)]; }
    const WireValue& field(int i) const { return fields_[static_cast<std::size_t>(i)]; }

    // "name{field,...}" with secret fields as <redacted>.
    std::string text() const;

private:
    const net::MessageInfo* info_;
    std::vector<WireValue> fields_;
};

// A frame of any key and raw body bytes (for unknown keys and broken bodies).
std::vector<char> rawFrame(std::int32_t mainId, std::int32_t subId, const std::vector<char>& body);

}  // namespace testserver
