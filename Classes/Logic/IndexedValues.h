// The one rule for the model's int vectors that are read and written by a position the caller
// or the server names: reading past the end gives the vector's default, and writing at or past
// the end first grows the vector with the filler up to that position. A negative position reads
// the default and writes nothing (logged), so no index from a screen or the server reaches past
// a vector.
#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "Engine/Log.h"

namespace logic {

// A sum or difference of ints worked out wide, held to the int range: the server's numbers may be
// anything, and a count or gain made of them never wraps round.
inline int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// A number of the tables or of a sum of them, truncated toward zero and held to the int range;
// not-a-number gives 0. A table may hold any number, and no int made of one is undefined.
inline int truncToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0) return std::numeric_limits<int>::max();
    if (value <= -2147483649.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int valueAt(const std::vector<int>& values, int index, int fallback = 0) {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
        return fallback;
    }
    return values[static_cast<std::size_t>(index)];
}

// Grows the vector to index + 1 entries when needed; false for a negative index.
inline bool growTo(std::vector<int>& values, int index, int filler) {
    if (index < 0) {
        QEL_LOGE("negative position %d ignored", index);
        return false;
    }
    if (static_cast<std::size_t>(index) >= values.size()) {
        values.resize(static_cast<std::size_t>(index) + 1, filler);
    }
    return true;
}

inline void setValueAt(std::vector<int>& values, int index, int value, int filler = 0) {
    if (growTo(values, index, filler)) {
        values[static_cast<std::size_t>(index)] = value;
    }
}

inline void addValueAt(std::vector<int>& values, int index, int amount) {
    if (growTo(values, index, 0)) {
        int& entry = values[static_cast<std::size_t>(index)];
        entry = clampToInt(static_cast<long long>(entry) + amount);
    }
}

// The list when it has exactly `size` entries, else `size` copies of `fallback`.
inline std::vector<int> exactOr(const std::vector<int>& list, std::size_t size, int fallback) {
    return list.size() == size ? list : std::vector<int>(size, fallback);
}

}  // namespace logic
