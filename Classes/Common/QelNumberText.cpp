/*
 * Turns typed text into range-checked numbers and reports failure by returning false. The
 * whole-number and decimal readers share one strict parser and add their own limits, while the
 * list reader cuts the text first and passes each piece through the whole-number reader. Outputs
 * are written only on success.
 */
#include "Common/QelNumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "Common/QelString.h"

namespace qel {

namespace {

// Reads the whole text as one number; false when it is empty or anything is left over.
template <class Number>
bool readAll(const std::string& text, Number& value) {
    const char* const end = text.data() + text.size();
    // Parsing stops at the first unusable character: "12x" stops at "x", short of `end`, and is
    // refused. A number too large for the type sets `failure`.
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return !text.empty() && failure == std::errc() && stop == end;
}

}  // namespace

bool QelNumberText::readWhole(const std::string& text, long long low, long long high, long long& value) {
    long long read = 0;
    if (!readAll(text, read) || read < low || read > high) return false;
    value = read;
    return true;
}

bool QelNumberText::readDecimal(const std::string& text, double& value) {
    double read = 0;
    if (!readAll(text, read) || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool QelNumberText::readWholeList(const std::string& text, const std::string& delimiter, long long low,
                                  long long high, std::vector<long long>& values) {
    std::vector<std::string> pieces;
    QelString::split(pieces, text, delimiter, true);
    // Gathered aside, so "1,x" leaves `values` as it was.
    std::vector<long long> read;
    for (const std::string& piece : pieces) {
        long long number = 0;
        if (!readWhole(piece, low, high, number)) return false;
        read.push_back(number);
    }
    values.insert(values.end(), read.begin(), read.end());
    // No pieces come only from an empty delimiter.
    return !pieces.empty();
}

}  // namespace qel
