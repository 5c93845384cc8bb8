// The arithmetic of the hero's skills, apart from the nodes that play them: the skill level a
// skill reads, the growth of its rates by level, the rage multiplier, the strike damage vectors,
// the guard's HP and the ice body's heal per tick, the dash's step and the fall of its speed, the
// hit band and the hero's body width behind a guard, and the order of a guard's damage numbers.
// The skills (GUI/Play/Skill) read their table row and the hero's properties and pass plain
// numbers here, so every rule can be checked without a battle. What a hit does to a monster is the
// damage model's and the monster's; these rules only build what the skill hands over.
#pragma once

#include <optional>
#include <vector>

#include "Engine/Types.h"
#include "GUI/Play/Rules/DamageModel.h"

namespace play {

// --- Level, growth and rage --------------------------------------------------------------------

// The level a skill plays at: entry `id` of the player's skill-level list. A missing entry or a
// level below 1 (a skill never learnt) plays at level 1, so no rate shrinks below its base value.
int playedSkillLevel(const std::vector<int>& skillLevels, int id);

// E[i] = rates[i] + (level - 1) x perLevel[i] for i < count; a value missing from either list
// counts as 0, so the result always has `count` entries.
std::vector<float> grownRates(const std::vector<float>& rates, const std::vector<float>& perLevel, int level,
                              int count);

// The rage multiplier R: 1 when the skill was not paid with rage, else the row's "NuqiEffect"
// (0 when the row has none: an empowered skill without it deals nothing).
float rageMultiplier(bool empowered, std::optional<float> nuqiEffect);

// --- Strike damage -------------------------------------------------------------------------------

// (attack x rate / 100 + elementalRate x elementalAttack) x R: the elemental part of a strike.
float elementalPart(float attack, float rate, float elementalRate, float elementalAttack, float rage);
// attack x rate / 100 x R: the physical part of a strike, and a single-element strike.
float plainPart(float attack, float rate, float rage);

// The vector of a strike of one element and steel: `element` = elementalPart(A, E[0], ER, Pe, R),
// physical = plainPart(A, E[1], R), the rest 0. `element` may be physical itself (then the two
// parts add up).
DamageFloats elementAndSteel(EAttackAndDefenseType element, float attack, float elementalAttack,
                             float elementRate, float steelRate, float elementalRate, float rage);
// A strike of one element only: `element` = plainPart(A, rate, R), the rest 0.
DamageFloats singleElement(EAttackAndDefenseType element, float attack, float rate, float rage);

// --- Guard and buffs -----------------------------------------------------------------------------

// The guard's HP: int(max HP x E[0] / 100).
int guardHp(float maxHp, float rate);
// The ice body's heal per tick: int(int((max HP x E[1] / 100 + ER x ice attack) / 10) x R).
int iceBodyHealPerTick(float maxHp, float rate, float elementalRate, float iceAttack, float rage);
// Damage a guard takes from one hit: the whole-hit total (negative entries count as 0).
int guardHitTotal(const DamageInts& damage);

// The hero's body width while a guard stands `guardX - heroX` ahead: base + 2 x that distance.
float guardedBodyWidth(float baseWidth, float guardX, float heroX);

// --- The dash ------------------------------------------------------------------------------------

constexpr float kDashStartSpeed = 4.5f;
// The speed factor falls by 0.1 per 1/60 s: by 6 per second, however the time is cut into frames.
constexpr float kDashSpeedFallPerSecond = 6.0f;

// Pixels the dash moves in `dt` s: base speed x factor x dt (negative once the factor is).
float dashStep(float baseSpeed, float speedFactor, float dt);
// The factor after `dt` s.
float dashSpeedAfter(float speedFactor, float dt);

// --- Hit band --------------------------------------------------------------------------------------

// The rectangle a skill hits: (x, y - 10) with the given width and a height of 20.
engine::Rect skillHitBand(const engine::Vec2& origin, float width);

}  // namespace play
