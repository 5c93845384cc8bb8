// The arithmetic of every hit in a battle: the hero's basic hit, what the hero takes from a
// monster (defences, reductions, the shield, heal on hit, the low-HP emergency shield), what a
// monster takes (immunities, penetrated defences, bonuses, its own reduction), reflection, poison
// ticks, life steal and drain, and the stun roll. The battle objects own the state and the
// effects on screen; this unit only turns plain numbers into damage, so every rule can be checked
// without a battle. Damage is computed in floats; each per-type result is truncated to an int and
// the running total is truncated again after each type. Chance tests take the drawn number as an
// argument; the `roll` forms draw it from the engine's uniform [0, 1] stream (`engine::sys`).
#pragma once

#include <array>

namespace play {

// Index of every damage, attack and defence vector.
enum EAttackAndDefenseType {
    kDamagePhysical = 0,
    kDamageIce = 1,
    kDamageFire = 2,
    kDamageThunder = 3,
    kDamagePoison = 4,
};
constexpr int kDamageTypeCount = 5;

using DamageInts = std::array<int, kDamageTypeCount>;      // damage dealt to the hero, results
using DamageFloats = std::array<float, kDamageTypeCount>;  // damage dealt to a monster
using DamageFlags = std::array<bool, kDamageTypeCount>;

// Per-type results of one hit and their total.
struct DamageResult {
    DamageInts values{};
    int total = 0;
    DamageFlags immune{};  // types zeroed by an immunity (monster hits only)
    bool anyImmune() const;
};

// --- Chances ---------------------------------------------------------------------------------

// The engine's uniform draw in [0, 1].
float drawUniform();
// Both chance forms hold at their ends whatever the draw: a chance of 0 % or less never fires
// and one of 100 % or more always does, draws of exactly 0 and 1 included.
// The index drawn from n items: min(n - 1, int(r x n)), r held to [0, 1]; -1 when n < 1.
int indexFromDraw(float r, int n);
int drawIndex(int n);
// r <= percent / 100: critical hits, heal on hit.
bool chanceAtMost(float r, float percent);
// r < percent / 100: stuns, reflection.
bool chanceBelow(float r, float percent);

// --- The hero's basic hit --------------------------------------------------------------------

struct CritRoll {
    bool critical = false;
    float multiplier = 1.0f;
};
// Critical when r <= critPercent / 100; the multiplier is then critDamagePercent / 100.
CritRoll critFromDraw(float r, float critPercent, float critDamagePercent);
CritRoll rollCrit(float critPercent, float critDamagePercent);

// (multiplier x attack x ((modifier + 1) + bonus), 0, 0, 0, 0): the basic hit is purely physical.
DamageFloats basicHitVector(float multiplier, float physicalAttack, float attackModifier, float attackBonus);

// Heal of life steal: dealt x percent / 100, never negative.
float lifeStealHeal(float dealt, float lifeStealPercent);

// Stun seconds from three draws: 1 when r1 < p1 / 100, + 2 when r2 < p2 / 100, + 3 when r3 < p3 / 100.
int stunFromDraws(const std::array<float, 3>& draws, const std::array<float, 3>& percents);
int rollStun(const std::array<float, 3>& percents);

// --- Damage the hero takes -------------------------------------------------------------------

struct HeroDefence {
    DamageFloats defence{};           // properties 2, 10, 11, 12, 13
    DamageFloats defenceModifier{};   // debuffs, a negative fraction
    DamageFloats reductionPercent{};  // properties 26-30
    DamageFloats reduction{};         // buff skills, a fraction
};

// Per type: m = d - (modifier + 1) x defence; k = max(0, 1 - percent / 100 - reduction); v = m x k;
// physical v is raised to d x 0.1 when below it, and no type goes below 0.
DamageResult heroDamageTaken(const DamageInts& incoming, const HeroDefence& defence);

// Dodge when r x 100 < dodgePercent.
bool dodgeFromDraw(float r, float dodgePercent);

// What a hit takes from a pool it empties as a whole (the shield, the guard): the sum of the
// entries above 0, at most INT_MAX. A negative entry never offsets the rest or tops the pool up.
int wholeHitTotal(const DamageInts& incoming);

// The shield left after it swallows the whole hit: shield - the whole-hit total, at least 0.
float shieldAfterHit(float shield, const DamageInts& incoming);

// Heal on hit: each entry loses int(entry x share / 100) in integer arithmetic; the total becomes
// the sum of the reduced entries. Returns the heal, the sum of the removed parts. The share is
// held to 0-100 %, so a share above 100 % (or a negative one) never turns a hit into healing.
int takeHealShare(DamageResult& result, int sharePercent);

// The emergency shield: max HP x value / 100 when the value is above 0, the shield was not yet
// given in this battle, the hero is alive and HP / max HP < 0.1; else 0.
float emergencyShield(float hp, float maxHp, float setBonusValue, bool alreadyGiven);

// --- Monster hits on the hero ----------------------------------------------------------------

struct MonsterStrike {
    DamageInts vector{};
    bool critical = false;
};
// The entries of a monster's hit are never below 0: a negative "Attack", "CritAttack" or skill
// percent in a table lands nothing, it never heals the hero, the shield or the guard.
// Melee and projectile hits: critical when attack >= 1 and r <= critRate / 100, multiplier
// critAttack / 100; the vector is (int(attack x multiplier), 0, 0, 0, 0).
MonsterStrike monsterStrikeFromDraw(int physicalAttack, float critRate, float critAttack, float r);
MonsterStrike rollMonsterStrike(int physicalAttack, float critRate, float critAttack);

// Skill damage: int(attack x percent / 100) at `type`, other entries 0 (all 0 for a bad type).
DamageInts monsterSkillVector(int type, int physicalAttack, float percent);

// Reflection: int(damage x 0.3) when damage > 0 and r < reflectPercent / 100, else 0.
int reflectFromDraw(float damageTaken, float reflectPercent, float r);
int rollReflect(float damageTaken, float reflectPercent);

// Life drain of a monster skill: damage taken x percent / 100, never negative.
float lifeDrainHeal(float damageTaken, float percent);

// --- Damage a monster takes ------------------------------------------------------------------

// A monster's defence after the hero's penetration (properties 20-24), truncated:
// int(defence x factor x (1 - penetration / 100)); penetration above 100 % leaves 0, not a
// negative defence. `factor` is a defence-up effect's 1 + A / 100 (1 when none).
DamageInts penetratedDefence(const DamageInts& defence, const DamageFloats& penetrationPercent, float factor = 1.0f);

struct MonsterDefence {
    DamageInts defence{};  // after penetration
    DamageFlags immune{};
    float reduction = 0.0f;  // fraction of damage removed
};

// What the hero's side brings to a hit on a monster.
struct MonsterHitContext {
    bool basicHit = false;           // attacker state 2
    float damageBonusPercent = 0.0f;  // property 34
    float lowHeroHpBonus = 0.0f;      // set-bonus value 14
    float lowMonsterHpBonus = 0.0f;   // set-bonus value 15
    float heroHp = 0.0f;
    float heroMaxHp = 0.0f;
    float monsterHp = 0.0f;
    float monsterMaxHp = 0.0f;  // "Blood"
};

// Zeroes every positive incoming value of an immune type and marks it.
DamageFlags applyImmunity(DamageFloats& incoming, const DamageFlags& immune);

// Immunity, then per type: v = max(0, (d - defence) x (1 + bonus / 100)), physical raised to d x 0.1;
// the low-HP bonuses of a basic hit; v x (1 - reduction), the factor never below 0.
DamageResult monsterDamageTaken(const DamageFloats& incoming, const MonsterDefence& defence,
                                const MonsterHitContext& context);

// Tick of poison: min(blood x percent / 100, 1.2 x hero attack), never negative.
float poisonTickDamage(float monsterMaxHp, float percent, float heroAttack);
// The vector (0, 0, 0, 0, tick) after the immunity check; ignores defence, bonuses and reduction.
DamageResult poisonTickResult(float tick, const DamageFlags& immune);

// HP / max HP x 100 for the HP bars; 0 when max HP is not positive.
float hpPercent(float hp, float maxHp);

}  // namespace play
