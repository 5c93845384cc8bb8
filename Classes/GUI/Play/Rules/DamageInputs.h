// Where the damage arithmetic gets its numbers: the hero's total property vector (36 floats),
// the player's set-bonus vector (22 floats) and a row of a monster table. Each reader tolerates
// short vectors and missing or malformed columns: whatever is absent counts as 0, so a hit with
// incomplete data is weaker, never a crash. The battle objects build these once (a monster when
// it is made, the hero on every property refresh) and pass them to the pure rules of DamageModel.
#pragma once

#include <array>
#include <vector>

#include <rapidjson/document.h>

#include "GUI/Play/Rules/DamageModel.h"

namespace play {

// Set-bonus values the damage rules read.
constexpr int kSetBonusEmergencyShield = 12;
constexpr int kSetBonusLowHeroHp = 14;
constexpr int kSetBonusLowMonsterHp = 15;

// Entry `index` of a property or set-bonus vector; 0 when the vector is too short.
float valueAt(const std::vector<float>& vector, int index);

// Hero properties 1, 6, 7, 8, 9 (attack by type) and 2, 10, 11, 12, 13 (defence by type).
DamageFloats heroAttackFrom(const std::vector<float>& totalProperty);
DamageFloats heroDefenceValuesFrom(const std::vector<float>& totalProperty);
// Properties 20-24: defence penetration % by type.
DamageFloats penetrationFrom(const std::vector<float>& totalProperty);
// Properties 31, 32, 33: chances % of a 1, 2 and 3 s stun.
std::array<float, 3> stunPercentsFrom(const std::vector<float>& totalProperty);

// The hero's defences: properties 2 and 10-13, the debuff modifiers, properties 26-30 and the
// buff reductions.
HeroDefence heroDefenceFrom(const std::vector<float>& totalProperty, const DamageFloats& defenceModifier,
                            const DamageFloats& reduction);

// The hero's side of a hit on a monster: property 34, set-bonus values 14 and 15, the hero's HP
// against property 0, and the monster's HP against its "Blood".
MonsterHitContext hitContextFrom(const std::vector<float>& totalProperty, const std::vector<float>& setBonus,
                                 float heroHp, bool basicHit, float monsterHp, float monsterMaxHp);

// The fighting columns of a monster-table row.
struct MonsterCombatStats {
    int blood = 0;            // "Blood"
    DamageInts attack{};      // "Attack", {physical,ice,fire,thunder,poison}
    DamageInts defence{};     // "Defence"
    float critRate = 0.0f;    // "CritRate", percent
    float critAttack = 0.0f;  // "CritAttack", percent
    float dodgeRate = 0.0f;   // "DodgeRate", percent
};

// Reads a row; a null row or missing columns give zeros, lists are padded or cut to five.
MonsterCombatStats monsterStatsFromRow(const rapidjson::Value* row);

}  // namespace play
