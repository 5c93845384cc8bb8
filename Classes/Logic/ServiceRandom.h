// The draws of the service rules, all from the engine's lrand48 stream so that tests can pin
// them: a unit number U = lrand48() x 2^-31, exact in double precision and so always below 1,
// and an index drawn from n items, min(n - 1, trunc(U x n)).
#pragma once

#include "Engine/System.h"

namespace logic {

inline double drawUnit() { return static_cast<double>(engine::sys::lrand48()) * (1.0 / 2147483648.0); }

// An index 0..n-1 (0 for n below 1).
inline int pickIndex(int n) {
    if (n < 1) {
        return 0;
    }
    const int drawn = static_cast<int>(drawUnit() * static_cast<double>(n));
    return drawn > n - 1 ? n - 1 : drawn;
}

}  // namespace logic
