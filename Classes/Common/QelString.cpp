/*
 * Converts numbers to text and cuts, joins, trims and replaces text. The copying trims are built
 * on the in-place ones, while in-place replacement goes the other way and assigns the result of
 * the copying version. Splitting trims each piece through the same helpers when asked.
 */
#include "Common/QelString.h"

#include "Common/QelCString.h"

#include <algorithm>
#include <cstdio>

namespace qel {

std::string QelString::int2String(long long value) { return std::to_string(value); }

std::string QelString::double2String(double value) {
    // Measure first: a large value has hundreds of digits in fixed notation.
    const int length = std::snprintf(nullptr, 0, "%0.1f", value);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra one is room for the terminator, which falls on the string's own closing zero.
    std::snprintf(text.data(), text.size() + 1, "%0.1f", value);
    return text;
}

std::string QelString::float2String(float value) { return double2String(value); }

int QelString::string2Int(const std::string& text) { return QelCString::string2Int(text.c_str()); }

void QelString::split(std::vector<std::string>& out, const std::string& source,
                      const std::string& delimiter, bool trimPieces) {
    // An empty delimiter would be found at `start` every time and the loop would never advance.
    if (delimiter.empty()) {
        return;
    }
    // For "a,,b" the delimiter is found at 1 and 2, so `start` goes 0, 2, 3 and the pieces are
    // "a", "" and "b". After a closing delimiter `start` equals the source length, which `substr`
    // accepts and answers with an empty piece.
    std::size_t start = 0;
    while (true) {
        const std::size_t found = source.find(delimiter, start);
        const std::size_t end = (found == std::string::npos) ? source.size() : found;
        std::string piece = source.substr(start, end - start);
        if (trimPieces) {
            trimInPlace(piece);
        }
        out.push_back(std::move(piece));
        if (found == std::string::npos) {
            return;
        }
        start = found + delimiter.size();
    }
}

void QelString::split(std::vector<std::string>& out, const char* source,
                      const std::string& delimiter, bool trimPieces) {
    split(out, std::string(source != nullptr ? source : ""), delimiter, trimPieces);
}

std::string QelString::join(const std::vector<std::string>& pieces, const std::string& delimiter) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out += delimiter;
        }
        out += pieces[i];
    }
    return out;
}

void QelString::ltrimInPlace(std::string& text) {
    // A text of spaces alone finds no other character; the minimum then turns "not found" into the
    // full length and everything is erased.
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

void QelString::rtrimInPlace(std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void QelString::trimInPlace(std::string& text) {
    rtrimInPlace(text);
    ltrimInPlace(text);
}

std::string QelString::trim(const std::string& text) {
    std::string copy = text;
    trimInPlace(copy);
    return copy;
}

std::string QelString::ltrim(const std::string& text) {
    std::string copy = text;
    ltrimInPlace(copy);
    return copy;
}

std::string QelString::rtrim(const std::string& text) {
    std::string copy = text;
    rtrimInPlace(copy);
    return copy;
}

void QelString::replaceInPlace(std::string& text, const std::string& from, const std::string& to) {
    // The result is built apart from `text` before it is assigned, so `from` or `to` may be `text`
    // itself.
    text = replace(text, from, to);
}

std::string QelString::replace(const std::string& text, const std::string& from,
                               const std::string& to) {
    if (from.empty()) {
        return text;
    }
    // One pass over the original text: the inserted texts are never searched again.
    std::string result;
    std::size_t start = 0;
    // `start` marks the end of the last match. Replacing "aa" by "b" in "aaa" matches at 0, moves
    // `start` to 2, finds no more and keeps the last "a", giving "ba".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result.append(to);
        start = at + from.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

}  // namespace qel
