// The range of values a number read from a file can take and still mean something, and the one
// rule for a number outside it: it is clamped to the nearer end, and the reader is told from what
// to what so that it can log the change with its own context. Layouts, skeletons and atlases use it.
#pragma once

#include <string>

namespace engine {

struct NumberRange {
    double min;
    double max;
};

constexpr NumberRange kAnyFloat{-3.0e38, 3.0e38};  // what a float holds

// `value` clamped into `range`. When it had to be clamped and `note` is given, `note` says so
// ("1e+308 is outside [0, 100], clamped to 100"); otherwise `note` is left as it is.
double clampToRange(double value, const NumberRange& range, std::string* note = nullptr);
inline float floatInRange(double value, const NumberRange& range, std::string* note = nullptr) {
    return static_cast<float>(clampToRange(value, range, note));
}

}  // namespace engine
