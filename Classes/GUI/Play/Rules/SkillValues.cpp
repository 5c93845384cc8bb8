/*
 * Turns plain numbers into a skill's level, rates, damage vectors, heal and hit rectangle, holding
 * no state between calls. A strike's numbers run through playedSkillLevel, then grownRates, and go
 * with the rage multiplier into elementAndSteel or singleElement. Rates are percentages divided by
 * 100 here, whereas elementalRate multiplies its attack value directly.
 */
#include "GUI/Play/Rules/SkillValues.h"

#include <algorithm>
#include <cstddef>

namespace play {

namespace {

constexpr float kHealTickDivisor = 10.0f;
constexpr float kBandHalfHeight = 10.0f;

float entryOr0(const std::vector<float>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0f; }

}  // namespace

int playedSkillLevel(const std::vector<int>& skillLevels, int id) {
    // The negative test comes first because the cast to size_t would turn -1 into a huge index.
    if (id < 0 || static_cast<std::size_t>(id) >= skillLevels.size()) return 1;
    return std::max(1, skillLevels[static_cast<std::size_t>(id)]);
}

std::vector<float> grownRates(const std::vector<float>& rates, const std::vector<float>& perLevel, int level,
                              int count) {
    std::vector<float> grown;
    // Level 1 adds nothing. Rates {100, 50} growing by {10} at level 3 with count 3 give {120, 50,
    // 0}.
    const float steps = static_cast<float>(level - 1);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        grown.push_back(entryOr0(rates, at) + steps * entryOr0(perLevel, at));
    }
    return grown;
}

float rageMultiplier(bool empowered, std::optional<float> nuqiEffect) {
    if (!empowered) return 1.0f;
    return nuqiEffect.value_or(0.0f);
}

float elementalPart(float attack, float rate, float elementalRate, float elementalAttack, float rage) {
    return (attack * rate / 100.0f + elementalRate * elementalAttack) * rage;
}

float plainPart(float attack, float rate, float rage) { return attack * rate / 100.0f * rage; }

DamageFloats elementAndSteel(EAttackAndDefenseType element, float attack, float elementalAttack,
                             float elementRate, float steelRate, float elementalRate, float rage) {
    DamageFloats vector{};
    vector[static_cast<std::size_t>(element)] += elementalPart(attack, elementRate, elementalRate, elementalAttack, rage);
    // Added, not assigned, so a physical element keeps the amount written just above.
    vector[kDamagePhysical] += plainPart(attack, steelRate, rage);
    return vector;
}

DamageFloats singleElement(EAttackAndDefenseType element, float attack, float rate, float rage) {
    DamageFloats vector{};
    vector[static_cast<std::size_t>(element)] = plainPart(attack, rate, rage);
    return vector;
}

int guardHp(float maxHp, float rate) { return static_cast<int>(maxHp * rate / 100.0f); }

int iceBodyHealPerTick(float maxHp, float rate, float elementalRate, float iceAttack, float rage) {
    // Truncated twice, so the order matters: 119 before the division gives 11, and at rage 1.5
    // that heals 16, where one final cut would give 17.
    const int tenth = static_cast<int>((maxHp * rate / 100.0f + elementalRate * iceAttack) / kHealTickDivisor);
    return static_cast<int>(static_cast<float>(tenth) * rage);
}

int guardHitTotal(const DamageInts& damage) { return wholeHitTotal(damage); }

float guardedBodyWidth(float baseWidth, float guardX, float heroX) { return baseWidth + 2.0f * (guardX - heroX); }

float dashStep(float baseSpeed, float speedFactor, float dt) { return baseSpeed * speedFactor * dt; }

// From the start factor 4.5 it reaches 0 after 0.75 s; nothing clamps it there.
float dashSpeedAfter(float speedFactor, float dt) { return speedFactor - kDashSpeedFallPerSecond * dt; }

engine::Rect skillHitBand(const engine::Vec2& origin, float width) {
    return engine::Rect(origin.x, origin.y - kBandHalfHeight, width, 2.0f * kBandHalfHeight);
}

}  // namespace play
