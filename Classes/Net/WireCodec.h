// The field layer of the protocol: the kinds of value a message body or record may hold, the
// static description of one field (name, kind, record, secret), and the one codec that writes a
// field of any kind, reads it back and prints it as debug text. The message catalogue and the
// record table are expanded into code that calls only these functions, and the test server's
// catalogue-driven reader and writer call the same rule helpers (list count, field text,
// redaction), so every class on both ends follows the same rules:
// - lists travel as an int32 count and the elements; a count that is negative or larger than the
//   elements the remaining bytes could hold fails at once with "read out", and no memory is
//   reserved from a count read off the wire;
// - decoding into a list appends to it;
// - a list carried as one string (ListText.h) is a string on the wire, its text kept as it is;
// - strings print inside single quotes with quotes, backslashes and control bytes escaped, and
//   secret fields print as <redacted>.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Net/ByteArray.h"
#include "Net/ListText.h"

namespace net {

enum class WireType { Int32, Int64, Float, String, Record, ListInt32, ListString, ListRecord };
// What a String field holds: a plain text, or a list carried as text (ListText.h).
enum class TextList { None, Ints, Floats, Texts };

struct RecordInfo;

struct FieldInfo {
    const char* name;
    WireType type;
    const RecordInfo* record;  // the record of a Record or ListRecord field, else null
    bool secret;               // printed as <redacted> in the debug text
    TextList textList = TextList::None;  // for a String field, the list its text holds
};

struct RecordInfo {
    const char* name;
    const FieldInfo* fields;
    int fieldCount;
};

// The fewest bytes a value of a kind takes on the wire; a record takes the sum of its fields.
constexpr int minWireSize(WireType kind) { return kind == WireType::Int64 ? 8 : 4; }
// The fewest bytes a field takes, its record's fields summed for a Record field.
int minWireSize(const FieldInfo& field);
int minWireSize(const RecordInfo& record);

// The short type names of the catalogue tables.
namespace wt {
using i32 = std::int32_t;
using i64 = std::int64_t;
using f32 = float;
using str = std::string;
template <class T>
using list = std::vector<T>;
// Lists that travel as one string: "{1,2}", "{1.0,2.5}", "a;b".
using ints = ListText<int>;
using floats = ListText<float>;
using texts = ListText<std::string>;
}  // namespace wt

// Wire facts of a field type: its kind, the fewest bytes it takes, and its record description.
// The primary template serves the records (classes generated from the record table).
template <class T>
struct Wire {
    static constexpr WireType kind = WireType::Record;
    static constexpr int kMinSize = T::minWireSize();
    static constexpr const RecordInfo* record() { return &T::kInfo; }
};
template <>
struct Wire<std::int32_t> {
    static constexpr WireType kind = WireType::Int32;
    static constexpr int kMinSize = minWireSize(kind);
    static constexpr const RecordInfo* record() { return nullptr; }
};
template <>
struct Wire<std::int64_t> {
    static constexpr WireType kind = WireType::Int64;
    static constexpr int kMinSize = minWireSize(kind);
    static constexpr const RecordInfo* record() { return nullptr; }
};
template <>
struct Wire<float> {
    static constexpr WireType kind = WireType::Float;
    static constexpr int kMinSize = minWireSize(kind);
    static constexpr const RecordInfo* record() { return nullptr; }
};
template <>
struct Wire<std::string> {
    static constexpr WireType kind = WireType::String;
    static constexpr int kMinSize = minWireSize(kind);
    static constexpr const RecordInfo* record() { return nullptr; }
};
template <class Element>
struct Wire<ListText<Element>> {
    static constexpr WireType kind = WireType::String;
    static constexpr int kMinSize = minWireSize(kind);
    static constexpr const RecordInfo* record() { return nullptr; }
};
template <class T>
struct Wire<std::vector<T>> {
    static_assert(Wire<T>::kind == WireType::Int32 || Wire<T>::kind == WireType::String ||
                      Wire<T>::kind == WireType::Record,
                  "bodies carry lists of int32, string or one record type only");
    static constexpr WireType kind = Wire<T>::kind == WireType::Int32    ? WireType::ListInt32
                                     : Wire<T>::kind == WireType::String ? WireType::ListString
                                                                         : WireType::ListRecord;
    static constexpr int kMinSize = minWireSize(kind);
    static constexpr const RecordInfo* record() { return Wire<T>::record(); }
};

template <class T>
struct TextListOf {
    static constexpr TextList form = TextList::None;
};
template <>
struct TextListOf<ListText<int>> {
    static constexpr TextList form = TextList::Ints;
};
template <>
struct TextListOf<ListText<float>> {
    static constexpr TextList form = TextList::Floats;
};
template <>
struct TextListOf<ListText<std::string>> {
    static constexpr TextList form = TextList::Texts;
};

template <class T>
constexpr FieldInfo fieldInfo(const char* name, bool secret) {
    return FieldInfo{name, Wire<T>::kind, Wire<T>::record(), secret, TextListOf<T>::form};
}

// --- writing ---
inline void put(ByteArray& out, std::int32_t v) { out.write_int(v); }
inline void put(ByteArray& out, std::int64_t v) { out.write_int64(v); }
inline void put(ByteArray& out, float v) { out.write_float(v); }
inline void put(ByteArray& out, const std::string& v) { out.write_string(v); }
template <class Element>
void put(ByteArray& out, const ListText<Element>& v) {
    out.write_string(v.text());
}
template <class R>
void put(ByteArray& out, const R& record) {
    record.encode(out);
}
// A list's count; a list too long for an int32 count fails the write.
inline void putListCount(ByteArray& out, std::size_t count) {
    if (count > static_cast<std::size_t>(INT_MAX)) ByteArray::failWrite();
    out.write_int(static_cast<int>(count));
}
template <class T>
void put(ByteArray& out, const std::vector<T>& list) {
    putListCount(out, list.size());
    for (const T& element : list) put(out, element);
}

// --- reading ---
inline void get(ByteArray& in, std::int32_t& v) { v = in.read_int(); }
inline void get(ByteArray& in, std::int64_t& v) { v = in.read_int64(); }
inline void get(ByteArray& in, float& v) { v = in.read_float(); }
inline void get(ByteArray& in, std::string& v) { v = in.read_string(); }
template <class Element>
void get(ByteArray& in, ListText<Element>& v) {
    v = ListText<Element>(in.read_string());
}
template <class R>
void get(ByteArray& in, R& record) {
    record.decode(in);
}
// A list's count, failing the read when it is negative or more elements of at least
// elementMinSize bytes than the remaining bytes could hold.
inline int getListCount(ByteArray& in, int elementMinSize) {
    const int count = in.read_int();
    if (count < 0 || count > in.readable() / elementMinSize) ByteArray::failRead();
    return count;
}
template <class T>
void get(ByteArray& in, std::vector<T>& list) {
    const int count = getListCount(in, Wire<T>::kMinSize);
    for (int i = 0; i < count; ++i) {
        T element{};
        get(in, element);
        list.push_back(std::move(element));
    }
}

// --- debug text ---
// Appends the text in single quotes, escaping quotes, backslashes and control bytes.
void appendQuoted(std::string& out, const std::string& text);
void appendText(std::string& out, std::int32_t v);
void appendText(std::string& out, std::int64_t v);
void appendText(std::string& out, float v);
inline void appendText(std::string& out, const std::string& v) { appendQuoted(out, v); }
template <class Element>
void appendText(std::string& out, const ListText<Element>& v) {
    appendQuoted(out, v.text());
}
// One field or list element: its text (appendValue()), or <redacted> when secret, then ','.
template <class AppendValue>
void appendFieldText(std::string& out, bool secret, AppendValue&& appendValue) {
    if (secret) {
        out += "<redacted>";
    } else {
        appendValue();
    }
    out += ',';
}
// A record or list: its fields or elements (appendItems()) inside [ ].
template <class AppendItems>
void appendListText(std::string& out, AppendItems&& appendItems) {
    out += '[';
    appendItems();
    out += ']';
}
// A message body: name{fields}.
template <class AppendFields>
void appendBodyText(std::string& out, const char* name, AppendFields&& appendFields) {
    out += name;
    out += '{';
    appendFields();
    out += '}';
}
template <class R>
void appendText(std::string& out, const R& record) {
    record.appendText(out);
}
template <class T>
void appendText(std::string& out, const std::vector<T>& list) {
    appendListText(out, [&] {
        for (const T& element : list) appendFieldText(out, false, [&] { appendText(out, element); });
    });
}

// The three operations over the fields of one class, as visitors of (name, field, secret).
struct FieldWriter {
    ByteArray& out;
    template <class T>
    void operator()(const char*, const T& field, bool) {
        put(out, field);
    }
};
struct FieldReader {
    ByteArray& in;
    template <class T>
    void operator()(const char*, T& field, bool) {
        get(in, field);
    }
};
struct FieldText {
    std::string& out;
    template <class T>
    void operator()(const char*, const T& field, bool secret) {
        appendFieldText(out, secret, [&] { appendText(out, field); });
    }
};

}  // namespace net
