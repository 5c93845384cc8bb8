/*
 * Turns message bodies into trees of values and back, guided by the catalogue's field
 * descriptions. The constructor lays out one empty value per field; decoding, encoding and the
 * debug text then walk the same tree recursively, switching on each value's type. Since bytes
 * carry no names or types, the catalogue's field order is the wire order, and fields_ must keep
 * it.
 */
#include "TestServer/WireBody.h"

#include <algorithm>
#include <cstring>

#include "Net/GameSocket.h"
#include "Net/WireCodec.h"

namespace testserver {
namespace {

using net::WireType;

// A record's smallest size depends on its fields, so it is asked for by record; for other types
// the type is enough.
int minSize(const WireValue& value) {
    return value.type == WireType::Record ? net::minWireSize(*value.record) : net::minWireSize(value.type);
}

// Creates the fields of nested records at once, since reading and writing walk items and not the
// catalogue. Lists inside stay empty, so a record that holds a list of its own kind still ends the
// recursion.
WireValue recordValue(const net::RecordInfo& record) {
    WireValue value;
    value.type = WireType::Record;
    value.record = &record;
    for (int i = 0; i < record.fieldCount; ++i) value.items.push_back(emptyValue(record.fields[i]));
    return value;
}

WireValue elementOf(const WireValue& list) {
    if (list.type == WireType::ListRecord) return recordValue(*list.record);
    WireValue element;
    element.type = list.type == WireType::ListInt32 ? WireType::Int32 : WireType::String;
    return element;
}

// The value must already have its type and, for a record, its fields; only the contents come from
// the bytes. List elements are appended, so a list has to be empty before it is read.
void readValue(ByteArray& in, WireValue& value) {
    switch (value.type) {
        case WireType::Int32: value.number = in.read_int(); return;
        case WireType::Int64: value.number = in.read_int64(); return;
        case WireType::Float: value.real = in.read_float(); return;
        case WireType::String: value.text = in.read_string(); return;
        case WireType::Record:
            for (WireValue& field : value.items) readValue(in, field);
            return;
        case WireType::ListInt32:
        case WireType::ListString:
        case WireType::ListRecord: {
            // The prototype serves twice: its smallest wire size lets the count be checked against
            // the bytes left before the loop starts, and each element begins as a copy of it, with
            // record fields in place.
            const WireValue prototype = elementOf(value);
            const int count = net::getListCount(in, minSize(prototype));
            for (int i = 0; i < count; ++i) {
                WireValue element = prototype;
                readValue(in, element);
                value.items.push_back(std::move(element));
            }
            return;
        }
    }
}

void writeValue(ByteArray& out, const WireValue& value) {
    switch (value.type) {
        case WireType::Int32: out.write_int(static_cast<int>(value.number)); return;
        case WireType::Int64: out.write_int64(value.number); return;
        case WireType::Float: out.write_float(value.real); return;
        case WireType::String: out.write_string(value.text); return;
        case WireType::Record:
            for (const WireValue& field : value.items) writeValue(out, field);
            return;
        // The three list types share one layout, a count followed by the elements. A record writes
        // no count, because its number of fields is fixed by the catalogue.
        default:
            net::putListCount(out, value.items.size());
            for (const WireValue& element : value.items) writeValue(out, element);
            return;
    }
}

void appendValue(std::string& out, const WireValue& value) {
    switch (value.type) {
        case WireType::Int32:
        case WireType::Int64: net::appendText(out, value.number); return;
        case WireType::Float: net::appendText(out, value.real); return;
        case WireType::String: net::appendText(out, value.text); return;
        default:
            net::appendListText(out, [&] {
                for (std::size_t i = 0; i < value.items.size(); ++i) {
                    // Only a record's items line up with the catalogue's fields. In a list of
                    // records the index is an element number, so the secret flag is looked up one
                    // level deeper, when each element is appended.
                    const bool secret = value.type == WireType::Record && value.record->fields[i].secret;
                    net::appendFieldText(out, secret, [&] { appendValue(out, value.items[i]); });
                }
            });
            return;
    }
}

}  // namespace

// A list keeps its element record here although it has no elements yet; elementOf needs it later
// to build them.
WireValue emptyValue(const net::FieldInfo& field) {
    if (field.type == WireType::Record) return recordValue(*field.record);
    WireValue value;
    value.type = field.type;
    value.record = field.record;
    return value;
}

WireValue emptyRecord(const net::RecordInfo& record) { return recordValue(record); }

// Returns null for a value that isn't a record, and a list of records counts as such, even though
// it has a record description too. The second bound stops the search where a record holds fewer
// items than the catalogue describes.
WireValue* fieldOf(WireValue& record, const std::string& name) {
    if (record.type != WireType::Record || record.record == nullptr) return nullptr;
    for (int i = 0; i < record.record->fieldCount && static_cast<std::size_t>(i) < record.items.size(); ++i) {
        if (name == record.record->fields[i].name) return &record.items[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

const WireValue* fieldOf(const WireValue& record, const std::string& name) {
    return fieldOf(const_cast<WireValue&>(record), name);
}

// Only the address of the description is kept, so it must outlive the body. Field i of the
// catalogue is fields_[i] from here on, which find relies on.
WireBody::WireBody(const net::MessageInfo& info) : info_(&info) {
    for (int i = 0; i < info.fieldCount; ++i) fields_.push_back(emptyValue(info.fields[i]));
}

// Meant for a freshly built body, as lists grow by appending. The codec reports a short body by
// throwing a text, which becomes the reason. Leftover bytes are refused too: 10 bytes read out of
// 12 gives "2 bytes left over". After a failure the fields read so far keep their new values.
bool WireBody::decodeExact(const char* bytes, std::size_t n, std::string& error) {
    ByteArray in(bytes, static_cast<int>(n), ByteArray::ReadOnly{});
    try {
        for (WireValue& field : fields_) readValue(in, field);
    } catch (const char* text) {
        error = text;
        return false;
    }
    if (static_cast<std::size_t>(in.readPosition()) != n) {
        error = std::to_string(n - static_cast<std::size_t>(in.readPosition())) + " bytes left over";
        return false;
    }
    return true;
}

std::vector<char> WireBody::frame() const {
    // Most answers fit the small buffer; only the large lists need the frame limit.
    for (const int capacity : {65536, static_cast<int>(net::FrameReader::kMaxPayload)}) {
        // The first four bytes are left free for the length word, known only once the body is
        // written. With one Int32 field the writer ends at 16 (12 of header, 4 of body), so the
        // length word says 16 and the frame has 20 bytes.
        std::vector<char> bytes(static_cast<std::size_t>(capacity) + 4);
        ByteArray out(bytes.data() + 4, capacity);
        try {
            out.write_int(0);
            out.write_int(info_->mainId);
            out.write_int(info_->subId);
            for (const WireValue& field : fields_) writeValue(out, field);
        } catch (const char*) {
            // The writer throws when the buffer is full; the body is then written again from the
            // start into the larger one.
            continue;
        }
        std::vector<char> length;
        net::appendLengthWord(length, out.writePosition());
        std::copy(length.begin(), length.end(), bytes.begin());
        bytes.resize(static_cast<std::size_t>(out.writePosition()) + 4);
        return bytes;
    }
    // Reached when the body doesn't fit the frame limit either; the empty vector tells the caller
    // that there is no frame.
    return {};
}

WireValue* WireBody::find(const std::string& field) {
    for (int i = 0; i < info_->fieldCount; ++i) {
        if (field == info_->fields[i].name) return &fields_[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

const WireValue* WireBody::find(const std::string& field) const {
    return const_cast<WireBody*>(this)->find(field);
}

// The fallback covers a field of another type as well as a missing one: a Float field gives the
// fallback, not a rounded number.
std::int64_t WireBody::intOr(const std::string& field, std::int64_t fallback) const {
    const WireValue* value = find(field);
    return value != nullptr && (value->type == WireType::Int32 || value->type == WireType::Int64) ? value->number
                                                                                                 : fallback;
}

std::string WireBody::textOr(const std::string& field, const std::string& fallback) const {
    const WireValue* value = find(field);
    return value != nullptr && value->type == WireType::String ? value->text : fallback;
}

bool WireBody::setInt(const std::string& field, std::int64_t number) {
    WireValue* value = find(field);
    if (value == nullptr || (value->type != WireType::Int32 && value->type != WireType::Int64)) return false;
    // An Int32 field is narrowed on storing, so that intOr returns the same number the wire will
    // carry: 4294967297 is kept as 1.
    value->number = value->type == WireType::Int32 ? static_cast<std::int32_t>(number) : number;
    return true;
}

bool WireBody::setText(const std::string& field, const std::string& text) {
    WireValue* value = find(field);
    if (value == nullptr || value->type != WireType::String) return false;
    value->text = text;
    return true;
}

std::string WireBody::text() const {
    std::string out;
    net::appendBodyText(out, info_->name, [&] {
        for (int i = 0; i < info_->fieldCount; ++i) {
            net::appendFieldText(out, info_->fields[i].secret,
                                 [&] { appendValue(out, fields_[static_cast<std::size_t>(i)]); });
        }
    });
    return out;
}

// The length counts the three header words and the body but not itself: 5 body bytes give a length
// of 17 and a frame of 21 bytes. The body is copied unchecked, which is what lets it disagree with
// the catalogue.
std::vector<char> rawFrame(std::int32_t mainId, std::int32_t subId, const std::vector<char>& body) {
    std::vector<char> bytes;
    net::appendLengthWord(bytes, static_cast<std::int32_t>(12 + body.size()));
    net::appendLengthWord(bytes, 0);
    net::appendLengthWord(bytes, mainId);
    net::appendLengthWord(bytes, subId);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

}  // namespace testserver
