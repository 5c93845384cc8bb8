/*
 * Builds and takes apart message bodies for the protocol tests. Sample and empty bodies come from
 * walking the field descriptions, with nested records followed recursively, so they can be held
 * against what a message's own encoder writes. The remaining helpers turn bytes into hex text and
 * back, capture what a message encodes, and decode a body while turning a thrown text into a
 * return value.
 */
#include "Net/support/WireSamples.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "Net/ByteArray.h"

namespace wiretest {
namespace {

// One counter, starting at 1, runs through the whole body, nested records and list elements
// included. Two fields that a decoder mixes up therefore differ in value.
class SampleWriter {
public:
    explicit SampleWriter(Bytes& out) : out_(out) {}

    void fields(const net::FieldInfo* fields, int count) {
        for (int i = 0; i < count; ++i) field(fields[i]);
    }

private:
    void word(std::uint32_t v) {
        // Lowest byte first: 0x0102 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>(v >> (8 * i)));
    }
    void text(const std::string& s) {
        word(static_cast<std::uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    std::uint32_t next() { return counter_++; }
    void scalar(net::WireType type) {
        switch (type) {
        case net::WireType::Int32: word(next()); break;
        case net::WireType::Int64: {
            const std::uint32_t n = next();
            // The low word goes first. For n = 2 the words are 2 and 0x10002, so swapped halves
            // are noticed.
            word(n);
            word(n + 0x10000);
            break;
        }
        case net::WireType::Float: {
            // The quarter is exact in binary, so 4.25 survives a round trip unchanged, and the
            // fraction exposes a float handled as an integer.
            const float f = static_cast<float>(next()) + 0.25f;
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            word(bits);
            break;
        }
        case net::WireType::String: {
            const std::uint32_t n = next();
            std::string s = "s" + std::to_string(n);
            // The additions can combine: 15 gives s15, then 'q, then a line feed, which is 6
            // bytes.
            if (n % 3 == 0) s += "'q";
            if (n % 5 == 0) s += "\n";
            text(s);
            break;
        }
        default: break;
        }
    }
    void record(const net::RecordInfo& info) { fields(info.fields, info.fieldCount); }
    void field(const net::FieldInfo& f) {
        switch (f.type) {
        case net::WireType::Record: record(*f.record); break;
        case net::WireType::ListInt32:
        case net::WireType::ListString:
        case net::WireType::ListRecord:
            // The element count comes first and each element draws fresh values. With the counter
            // at 5, an integer list is written as 2, 5, 6.
            word(2);
            for (int i = 0; i < 2; ++i) {
                if (f.type == net::WireType::ListRecord) {
                    record(*f.record);
                } else {
                    scalar(f.type == net::WireType::ListInt32 ? net::WireType::Int32 : net::WireType::String);
                }
            }
            break;
        default: scalar(f.type);
        }
    }

    Bytes& out_;
    std::uint32_t counter_ = 1;
};

int emptySize(const net::FieldInfo* fields, int count) {
    int size = 0;
    for (int i = 0; i < count; ++i) {
        const net::FieldInfo& f = fields[i];
        if (f.type == net::WireType::Int64) {
            size += 8;
        } else if (f.type == net::WireType::Record) {
            size += emptySize(f.record->fields, f.record->fieldCount);
        } else {
            // Four bytes serve a zero integer or float, the length of an empty string and the
            // count of an empty list alike. An Int32, an Int64 and a String together take 16.
            size += 4;
        }
    }
    return size;
}

}  // namespace

Bytes sampleBody(const net::FieldInfo* fields, int count) {
    Bytes out;
    SampleWriter(out).fields(fields, count);
    return out;
}

Bytes emptyBody(const net::FieldInfo* fields, int count) {
    return Bytes(static_cast<std::size_t>(emptySize(fields, count)), 0);
}

Bytes hex(const std::string& text) {
    Bytes out;
    std::string digits;
    for (const char c : text) {
        if (c == ' ') continue;
        digits += c;
        if (digits.size() == 2) {
            out.push_back(static_cast<char>(std::stoi(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return out;
}

std::string toHex(const Bytes& bytes) {
    std::string out;
    // Room for two digits, the space and the terminator.
    char part[4];
    for (const char b : bytes) {
        // Without the cast a negative char would be widened with its sign, and 0xFF would print as
        // FFFFFFFF.
        std::snprintf(part, sizeof part, "%02X ", static_cast<unsigned char>(b));
        out += part;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

Bytes encodeBody(INetPacket& message) {
    ByteArray out;
    message.encode(out);
    return Bytes(out.base(), out.wr_ptr());
}

Bytes buildFrame(INetPacket& message) {
    ByteArray out;
    message.build(out);
    return Bytes(out.base(), out.wr_ptr());
}

std::string decodeBody(INetPacket& message, const Bytes& bytes, int* consumed) {
    // A heap block of exactly the slice's size, so a sanitizer sees any read past its end.
    const std::unique_ptr<char[]> slice(bytes.empty() ? nullptr : new char[bytes.size()]);
    if (!bytes.empty()) std::memcpy(slice.get(), bytes.data(), bytes.size());
    ByteArray in(slice.get(), static_cast<int>(bytes.size()), ByteArray::ReadOnly{});
    // Only thrown C strings are turned into a result; other exceptions pass through to the test.
    // After such a throw consumed keeps its old value.
    try {
        message.decode(in);
    } catch (const char* text) {
        return text;
    }
    if (consumed != nullptr) *consumed = in.readPosition();
    return std::string();
}

// The comparison is exact, so the empty text of a successful decode is not taken for an error.
bool isProtocolError(const std::string& text) {
    return text == "read out" || text == "write out" || text == "read string err";
}

}  // namespace wiretest
