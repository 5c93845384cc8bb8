/*
 * Reads and writes brace lists, reads points and sizes, and builds flat JSON text. List reading
 * narrows the text to its brace content, cuts it into entries and converts each with the reader
 * passed in; the tolerant list readers first add missing braces and then take the same path.
 * Writing works through one shared template too, so the int and float forms differ only in how a
 * single value is written.
 */
#include "Common/QelUtils.h"

#include "Common/QelCString.h"
#include "Common/QelString.h"

#include <cstdio>

namespace qel {

namespace {

// The text between a leading "{" and the first "}" (or the end); empty when there is no brace.
std::string listContent(const std::string& text) {
    if (text.empty() || text[0] != '{') {
        return std::string();
    }
    const std::size_t close = text.find('}', 1);
    // The content starts at index 1, so its length is `close - 1`: in "{1,2}" the brace closes at
    // 4 and three characters are taken. Anything after that brace is ignored.
    return text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

// `read` gets each entry as a C string and its result is cast to `Number`, so floats are parsed as
// doubles and then narrowed. Each entry yields one value, which keeps positions in the list
// intact.
template <class Number, class Read>
std::vector<Number> readList(const std::string& text, const std::string& delimiter, Read read) {
    std::vector<Number> values;
    for (const std::string& entry : QelUtils::SplitString(text, delimiter)) {
        values.push_back(static_cast<Number>(read(entry.c_str())));
    }
    return values;
}

template <class Number, class Write>
std::string writeList(const std::vector<Number>& values, Write write) {
    // Without this an empty list would be written as "{}".
    if (values.empty()) {
        return std::string();
    }
    std::string text = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += write(values[i]);
    }
    text += '}';
    return text;
}

// The text in braces: as it is when it begins with one, else wrapped.
std::string braced(const std::string& text) {
    if (!text.empty() && text[0] == '{') {
        return text;
    }
    return "{" + text + "}";
}

// Appends `text` in quotes. Quotes, backslashes and control characters are escaped; other bytes,
// including those of multi-byte UTF-8 characters, are copied unchanged.
void appendJsonString(std::string& out, const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where `char` is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below; the unsigned copy prevents that.
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0f];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

std::vector<std::string> QelUtils::SplitString(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> entries;
    const std::string content = listContent(text);
    // Splitting an empty text gives one empty piece, so without this check "{}" would read as a
    // list holding a single 0.
    if (!content.empty()) {
        QelString::split(entries, content, delimiter);
    }
    return entries;
}

std::vector<int> QelUtils::SplitStringToInt(const std::string& text, const std::string& delimiter) {
    return readList<int>(text, delimiter, QelCString::string2Int);
}

std::vector<int> QelUtils::SplitStringToInt(const char* text, const std::string& delimiter) {
    return SplitStringToInt(std::string(text != nullptr ? text : ""), delimiter);
}

std::vector<float> QelUtils::SplitStringToFloat(const std::string& text, const std::string& delimiter) {
    return readList<float>(text, delimiter, QelCString::string2Double);
}

std::vector<float> QelUtils::SplitStringToFloat(const char* text, const std::string& delimiter) {
    return SplitStringToFloat(std::string(text != nullptr ? text : ""), delimiter);
}

std::vector<int> QelUtils::ReadIntList(const std::string& text, const std::string& delimiter) {
    return text.empty() ? std::vector<int>() : SplitStringToInt(braced(text), delimiter);
}

std::vector<float> QelUtils::ReadFloatList(const std::string& text, const std::string& delimiter) {
    return text.empty() ? std::vector<float>() : SplitStringToFloat(braced(text), delimiter);
}

std::string QelUtils::SplitIntToString(const std::vector<int>& values) {
    return writeList(values, [](int v) { return QelString::int2String(v); });
}

// Each value is rounded to one decimal, so a list written here and read back can differ: 1.26 is
// written as "1.3".
std::string QelUtils::SplitFloatToString(const std::vector<float>& values) {
    return writeList(values, [](float v) { return QelString::float2String(v); });
}

engine::Vec2 QelUtils::toPoint(const char* text) {
    engine::Vec2 point;
    if (text != nullptr) {
        // `sscanf` fills the fields from the left and stops at the first mismatch: "[3,x]" sets
        // `x` to 3 and leaves `y` as constructed.
        std::sscanf(text, "[%g,%g]", &point.x, &point.y);
    }
    return point;
}

engine::Vec2 QelUtils::toPoint(const std::string& text) { return toPoint(text.c_str()); }

engine::Size QelUtils::toSize(const char* text) {
    engine::Size size;
    if (text != nullptr) {
        // Sizes need curly braces where points need square ones; with the wrong opening character
        // neither field is written.
        std::sscanf(text, "{%g,%g}", &size.width, &size.height);
    }
    return size;
}

engine::Size QelUtils::toSize(const std::string& text) { return toSize(text.c_str()); }

std::string QelUtils::ToJsonString(const std::map<std::string, std::string>& members) {
    std::string json = "{";
    bool first = true;
    for (const auto& [key, value] : members) {
        // The comma goes before every member but the first, so none trails at the end.
        if (!first) {
            json += ',';
        }
        first = false;
        appendJsonString(json, key);
        json += ':';
        appendJsonString(json, value);
    }
    json += '}';
    return json;
}

}  // namespace qel
