// Strict reading of numbers a person types, such as the values of command-line options: the whole
// text must be the number, so "12x", "" and " 3" are refused. The tables and the wire use the
// lenient readers of QelCString instead, which read a bad cell as zero.
#pragma once

#include <string>
#include <vector>

namespace qel {

class QelNumberText {
public:
    // A whole decimal number in [low, high], with an optional leading "-".
    static bool readWhole(const std::string& text, long long low, long long high, long long& value);
    // A finite decimal number ("0.25", "-3", "1e3"); infinities and not-a-number are refused.
    static bool readDecimal(const std::string& text, double& value);
    // Whole numbers in [low, high] between delimiters ("1,20, 300"), each piece trimmed of spaces,
    // appended to `values` in order; false for an empty piece or a bad number.
    static bool readWholeList(const std::string& text, const std::string& delimiter, long long low, long long high,
                              std::vector<long long>& values);
};

}  // namespace qel
