/*
 * Computes the least bytes a field or record can occupy and formats scalars and strings as debug
 * text, with the two size functions calling each other to descend through nested records.
 */
#include "Net/WireCodec.h"

#include <cstdio>

namespace net {

int minWireSize(const FieldInfo& field) {
    return field.type == WireType::Record ? minWireSize(*field.record) : minWireSize(field.type);
}

// A list of records adds just its 4-byte count, so the descent stops there; an int64 plus a string
// gives 8 + 4 = 12.
int minWireSize(const RecordInfo& record) {
    int total = 0;
    for (int i = 0; i < record.fieldCount; ++i) total += minWireSize(record.fields[i]);
    return total;
}

void appendQuoted(std::string& out, const std::string& text) {
    out += '\'';
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would otherwise test below 0x20 and be
        // escaped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                // Holds backslash, x, two digits and the terminator exactly.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    out += '\'';
}

void appendText(std::string& out, std::int32_t v) { out += std::to_string(v); }

void appendText(std::string& out, std::int64_t v) { out += std::to_string(v); }

// The default stream format of a float: up to six significant digits, shortest form.
void appendText(std::string& out, float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    out += text;
}

}  // namespace net
