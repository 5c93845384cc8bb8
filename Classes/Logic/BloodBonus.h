// The current blood's share of a maximum-blood bonus. Wearing something that raises the maximum
// blood raises the current blood by the same amount; taking it off takes that amount back, so the
// blood the hero is missing stays what it was and re-wearing never heals. Taking a bonus off never
// kills: the current blood stays at least 1 (or what it was, when already below 1).
#pragma once

#include <algorithm>

namespace logic {

inline float bloodAfterBonusAdded(float current, float bonus) { return current + bonus; }

inline float bloodAfterBonusRemoved(float current, float bonus) {
    return std::max(current - bonus, std::min(current, 1.0f));
}

}  // namespace logic
