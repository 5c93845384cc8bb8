/*
 * Passes a value within the range through, both ends included, and formats a note only when it had
 * to clamp.
 */
#include "Engine/NumberRange.h"

#include <cstdio>

namespace engine {

double clampToRange(double value, const NumberRange& range, std::string* note) {
    if (value >= range.min && value <= range.max) return value;
    const double clamped = value < range.min ? range.min : range.max;
    if (note != nullptr) {
        // Four %g numbers of at most 13 characters plus 29 of fixed text make 81, so the note fits
        // whole.
        char text[96];
        std::snprintf(text, sizeof text, "%g is outside [%g, %g], clamped to %g", value, range.min, range.max, clamped);
        *note = text;
    }
    return clamped;
}

}  // namespace engine
