#include "Common/QelCString.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qel {

namespace {

const char* skipSpace(const char* p) {
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int QelCString::string2Int(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* p = skipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    // Accumulate as a negative magnitude so that INT_MIN itself is representable.
    long long magnitude = 0;
    for (; isDigit(*p); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            return negative ? INT_MIN : INT_MAX;
        }
    }
    const long long value = negative ? -magnitude : magnitude;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

double QelCString::string2Double(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    if (std::strchr(text, '.') == nullptr) {
        return string2Int(text);
    }
    // Rebuild the accepted part as a plain "[-]digits.digits" text and let the C library do
    // the correctly rounded conversion; that text has no locale-dependent parts except the
    // point, which the "C" locale the program runs in writes as ".".
    const char* p = skipSpace(text);
    std::string clean;
    if (*p == '+' || *p == '-') {
        if (*p == '-') {
            clean.push_back('-');
        }
        ++p;
    }
    clean.push_back('0');
    for (; isDigit(*p); ++p) {
        clean.push_back(*p);
    }
    if (*p == '.') {
        clean.push_back('.');
        for (++p; isDigit(*p); ++p) {
            clean.push_back(*p);
        }
    }
    return std::strtod(clean.c_str(), nullptr);
}

int QelCString::double2Int(double value) {
    if (value != value) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace qel
