// Text helpers every part of the game uses: numbers to text (the one-decimal form is the row key
// of every keyed design table: id 3 is found under "3.0"), splitting a text at a delimiter,
// trimming spaces and replacing every occurrence of a text. All functions are static and keep
// no state. Numbers are written at their full length.
#pragma once

#include <string>
#include <vector>

namespace qel {

class QelString {
public:
    // "%lld": -42 gives "-42".
    static std::string int2String(long long value);
    // One decimal, "%0.1f": 3 gives "3.0", -0.04 gives "-0.0".
    static std::string double2String(double value);
    static std::string float2String(float value);

    // The leading integer of the text (see QelCString::string2Int).
    static int string2Int(const std::string& text);

    // Appends to `out` the pieces of `source` cut at each occurrence of `delimiter`, left to
    // right. The last piece is always appended, even when empty: "a,,b" gives a, "", b; "a,"
    // gives a, ""; "" gives one empty piece. With `trimPieces` every piece loses its leading and
    // trailing spaces. An empty delimiter appends nothing. `out` is not cleared first; a null
    // C-string source reads as the empty text.
    static void split(std::vector<std::string>& out, const std::string& source,
                      const std::string& delimiter, bool trimPieces = false);
    static void split(std::vector<std::string>& out, const char* source,
                      const std::string& delimiter, bool trimPieces = false);

    // The pieces joined with the delimiter between them (none after the last); no pieces give the
    // empty text.
    static std::string join(const std::vector<std::string>& pieces, const std::string& delimiter);

    // Strip the space character (only ' ') from both ends, the start or the end.
    static std::string trim(const std::string& text);
    static std::string ltrim(const std::string& text);
    static std::string rtrim(const std::string& text);
    static void trimInPlace(std::string& text);
    static void ltrimInPlace(std::string& text);
    static void rtrimInPlace(std::string& text);

    // Every occurrence of `from`, found left to right, becomes `to`; the search goes on after
    // the inserted text, so a `to` that contains `from` does not loop. An empty `from` changes
    // nothing.
    static std::string replace(const std::string& text, const std::string& from,
                               const std::string& to);
    static void replaceInPlace(std::string& text, const std::string& from, const std::string& to);
};

}  // namespace qel
