// The draws of the shop and reward rules, all from the engine's lrand48 stream so that tests can
// pin them: a unit number U = lrand48() x 2^-31 in single precision, and an index drawn from n
// items, min(n - 1, trunc(U x n)).
#pragma once

#include "Engine/System.h"

namespace logic {

inline float drawUnit() { return static_cast<float>(engine::sys::lrand48()) * (1.0f / 2147483648.0f); }

// An index 0..n-1 (0 for n below 1).
inline int pickIndex(int n) {
    if (n < 1) {
        return 0;
    }
    const int drawn = static_cast<int>(drawUnit() * static_cast<float>(n));
    return drawn > n - 1 ? n - 1 : drawn;
}

}  // namespace logic
