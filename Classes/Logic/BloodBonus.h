// The current blood's share of a maximum-blood bonus. Wearing something that raises the maximum
// blood raises the current blood by the same amount; taking it off takes that amount back, so the
// blood the hero is missing stays what it was and re-wearing never heals. Taking a bonus off never
// kills: the current blood stays at least 1 (or what it was, when already below 1).
//
// Bonuses that do not share in the current blood (sets, artifacts, dishes) are recomputed by
// taking the old bonus off and putting the new one on; `BloodAcrossRecompute` keeps the blood that
// the lower maximum in between would have cut off, up to the final maximum.
#pragma once

#include <algorithm>
#include <vector>

namespace logic {

inline float bloodAfterBonusAdded(float current, float bonus) { return current + bonus; }

inline float bloodAfterBonusRemoved(float current, float bonus) {
    return std::max(current - bonus, std::min(current, 1.0f));
}

// Guard around a take-off and put-on pair: afterwards the current blood is what it was before
// (or what the refresh raised it to, as in the town), never above the new maximum.
class BloodAcrossRecompute {
public:
    BloodAcrossRecompute(float& blood, const std::vector<float>& total) : blood_(blood), total_(total), saved_(blood) {}
    ~BloodAcrossRecompute() {
        const float maximum = total_.empty() ? blood_ : total_[0];
        blood_ = std::min(std::max(saved_, blood_), maximum);
    }
    BloodAcrossRecompute(const BloodAcrossRecompute&) = delete;
    BloodAcrossRecompute& operator=(const BloodAcrossRecompute&) = delete;

private:
    float& blood_;
    const std::vector<float>& total_;
    float saved_;
};

}  // namespace logic
