/*
 * Computes the damage of single hits from plain numbers and keeps nothing between calls. A
 * monster's strike or skill becomes an int vector that heroDamageTaken reduces; the hero's hit is
 * a float vector that passes applyImmunity and then monsterDamageTaken. Both directions share
 * withFloors and addTypeResult, so floors and truncation follow one rule. Random rules take the
 * drawn number as an argument, and the thin roll forms draw it from the engine and pass it on,
 * which keeps the arithmetic repeatable.
 */
#include "GUI/Play/Rules/DamageModel.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "Engine/System.h"
#include "Logic/IndexedValues.h"

namespace play {

namespace {

constexpr float kPhysicalFloor = 0.1f;    // share of incoming physical damage that always lands
constexpr float kReflectShare = 0.3f;
constexpr float kLowHeroHpRatio = 0.3f;   // basic-hit bonus of set-bonus value 14
constexpr float kLowMonsterHpRatio = 0.3f;  // basic-hit bonus of set-bonus value 15
constexpr float kEmergencyHpRatio = 0.1f;
constexpr float kPoisonAttackCap = 1.2f;

// HP / max HP below `ratio`; never true without a positive maximum.
bool belowRatio(float hp, float maxHp, float ratio) {
    // The comparison below is strict, so HP exactly at the ratio does not count as low.
    if (maxHp <= 0.0f) return false;
    return hp / maxHp < ratio;
}

// Adds one per-type value to a result: the entry is int(v), the total int(total + v), both held
// to the int range.
void addTypeResult(DamageResult& result, int type, float v) {
    // The total is whole before each addition, so fractions of different types do not add up: 1.7
    // and 1.7 give entries 1 and 1 and a total of 2, not 3.
    result.values[static_cast<std::size_t>(type)] = logic::truncToInt(v);
    result.total = logic::truncToInt(static_cast<float>(result.total) + v);
}

// One entry of a monster's hit: int(v), 0 for a negative (or not-a-number) v, at most INT_MAX.
int monsterHitEntry(float v) { return v > 0.0f ? logic::truncToInt(v) : 0; }

// Physical damage at least 10 % of the incoming value, and no type below 0.
float withFloors(int type, float v, float incoming) {
    // The floor is taken from the value before defence: 200 incoming against 500 defence gives
    // -300, which is raised to 20. The other types may drop to 0.
    if (type == kDamagePhysical && v < incoming * kPhysicalFloor) v = incoming * kPhysicalFloor;
    // With 0 as the first argument a not-a-number v also becomes 0, because std::max returns its
    // first argument when the comparison fails.
    return std::max(0.0f, v);
}

}  // namespace

bool DamageResult::anyImmune() const {
    return std::any_of(immune.begin(), immune.end(), [](bool flag) { return flag; });
}

float drawUniform() { return engine::sys::random01(); }

int indexFromDraw(float r, int n) {
    if (n < 1) return -1;
    // Holding r before the cast keeps the product in int range, and a not-a-number r becomes 0. A
    // draw of exactly 1 would give n, one past the end, hence the min: for n = 4, r = 0.5 gives 2
    // and r = 1 gives 3.
    const float held = r > 0.0f ? (r < 1.0f ? r : 1.0f) : 0.0f;
    return std::min(n - 1, static_cast<int>(held * static_cast<float>(n)));
}

// An empty list uses up no draw, while a list of one item still does.
int drawIndex(int n) { return n < 1 ? -1 : indexFromDraw(drawUniform(), n); }

namespace {

// A chance at its ends, whatever the draw: 0 % or less never, 100 % or more always.
bool chanceAtItsEnds(float percent, bool& fires) {
    // Written as a negated comparison so that a not-a-number percent counts as 0 %.
    if (!(percent > 0.0f)) {
        fires = false;
        return true;
    }
    if (percent >= 100.0f) {
        fires = true;
        return true;
    }
    return false;
}

}  // namespace

// Without the end check a draw of exactly 0 would fire at 0 %. At 25 % a draw of 0.25 fires here
// but not in chanceBelow.
bool chanceAtMost(float r, float percent) {
    bool fires = false;
    if (chanceAtItsEnds(percent, fires)) return fires;
    return r <= percent / 100.0f;
}

// Without the end check a draw of exactly 1 would miss at 100 %, since 1 < 1 is false.
bool chanceBelow(float r, float percent) {
    bool fires = false;
    if (chanceAtItsEnds(percent, fires)) return fires;
    return r < percent / 100.0f;
}

CritRoll critFromDraw(float r, float critPercent, float critDamagePercent) {
    CritRoll roll;
    if (!chanceAtMost(r, critPercent)) return roll;
    roll.critical = true;
    // The percent is the whole multiplier, not an addition to 100 %: 150 gives 1.5.
    roll.multiplier = critDamagePercent / 100.0f;
    return roll;
}

CritRoll rollCrit(float critPercent, float critDamagePercent) {
    return critFromDraw(drawUniform(), critPercent, critDamagePercent);
}

DamageFloats basicHitVector(float multiplier, float physicalAttack, float attackModifier, float attackBonus) {
    DamageFloats vector{};
    // Modifier and bonus are fractions that are summed, not compounded: multiplier 1.5, attack
    // 100, modifier -0.25 and bonus 0.5 give 1.5 x 100 x 1.25 = 187.5.
    vector[kDamagePhysical] = multiplier * physicalAttack * ((attackModifier + 1.0f) + attackBonus);
    return vector;
}

float lifeStealHeal(float dealt, float lifeStealPercent) {
    return std::max(0.0f, dealt * lifeStealPercent / 100.0f);
}

// The three chances are tested independently and their seconds add up: the first and third
// together give 4 s, all three 6 s.
int stunFromDraws(const std::array<float, 3>& draws, const std::array<float, 3>& percents) {
    int seconds = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (chanceBelow(draws[i], percents[i])) seconds += static_cast<int>(i) + 1;
    }
    return seconds;
}

int rollStun(const std::array<float, 3>& percents) {
    std::array<float, 3> draws{};
    // All three numbers are drawn before any test, so a stun roll takes three draws from the
    // stream whatever the chances are.
    for (float& r : draws) r = drawUniform();
    return stunFromDraws(draws, percents);
}

DamageResult heroDamageTaken(const DamageInts& incoming, const HeroDefence& defence) {
    DamageResult result;
    for (int i = 0; i < kDamageTypeCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const float d = static_cast<float>(incoming[at]);
        // A negative modifier shrinks the defence: 100 incoming, defence 80 and modifier -0.25
        // leave 100 - 60 = 40.
        const float m = d - (defence.defenceModifier[at] + 1.0f) * defence.defence[at];
        // Percent and fraction reductions add up: 25 % and 0.25 give k = 0.5, so the 40 above
        // becomes 20. Without the hold at 0, a negative k times a negative m would turn into
        // positive damage.
        const float k = std::max(0.0f, 1.0f - defence.reductionPercent[at] / 100.0f - defence.reduction[at]);
        // The floor comes after the reductions, so even k = 0 lets a tenth of the physical damage
        // through.
        addTypeResult(result, i, withFloors(i, m * k, d));
    }
    return result;
}

bool dodgeFromDraw(float r, float dodgePercent) { return chanceBelow(r, dodgePercent); }

int wholeHitTotal(const DamageInts& incoming) {
    // The sum is kept in 64 bits because five large ints can exceed the int range before the cap
    // applies.
    long long total = 0;
    for (const int value : incoming) total += std::max(0, value);
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

float shieldAfterHit(float shield, const DamageInts& incoming) {
    // A hit larger than the shield is swallowed too: shield 30 against 50 leaves 0, and the 20
    // beyond it is not returned.
    return std::max(0.0f, shield - static_cast<float>(wholeHitTotal(incoming)));
}

int takeHealShare(DamageResult& result, int sharePercent) {
    sharePercent = std::clamp(sharePercent, 0, 100);
    long long heal = 0;
    long long total = 0;
    for (int& entry : result.values) {
        // The product is 64-bit because entry x 100 can overflow an int. Truncation is per entry:
        // 105 at 10 % gives up 10 and keeps 95, while two entries of 9 give up nothing.
        const int removed = static_cast<int>(static_cast<long long>(entry) * sharePercent / 100);
        entry -= removed;
        heal += removed;
        total += entry;
    }
    result.total = logic::clampToInt(total);
    return logic::clampToInt(heal);
}

float emergencyShield(float hp, float maxHp, float setBonusValue, bool alreadyGiven) {
    // HP below 1 counts as dead. With max HP 1000 and value 20, HP 90 gives a shield of 200 and HP
    // 100 gives none. The caller keeps the alreadyGiven flag.
    if (alreadyGiven || setBonusValue <= 0.0f || hp < 1.0f) return 0.0f;
    if (!belowRatio(hp, maxHp, kEmergencyHpRatio)) return 0.0f;
    return maxHp * setBonusValue / 100.0f;
}

MonsterStrike monsterStrikeFromDraw(int physicalAttack, float critRate, float critAttack, float r) {
    MonsterStrike strike;
    float multiplier = 1.0f;
    if (physicalAttack >= 1 && chanceAtMost(r, critRate)) {
        strike.critical = true;
        multiplier = critAttack / 100.0f;
    }
    strike.vector[kDamagePhysical] = monsterHitEntry(static_cast<float>(physicalAttack) * multiplier);
    return strike;
}

MonsterStrike rollMonsterStrike(int physicalAttack, float critRate, float critAttack) {
    // A number is drawn even when the attack is below 1 and cannot be critical, unlike
    // rollReflect, which returns before drawing.
    return monsterStrikeFromDraw(physicalAttack, critRate, critAttack, drawUniform());
}

DamageInts monsterSkillVector(int type, int physicalAttack, float percent) {
    DamageInts vector{};
    // The check must precede the cast, which would turn a negative type into a huge index.
    if (type < 0 || type >= kDamageTypeCount) return vector;
    vector[static_cast<std::size_t>(type)] = monsterHitEntry(static_cast<float>(physicalAttack) * percent / 100.0f);
    return vector;
}

int reflectFromDraw(float damageTaken, float reflectPercent, float r) {
    if (damageTaken <= 0.0f || !chanceBelow(r, reflectPercent)) return 0;
    // Truncation makes small hits reflect nothing: damage 3 gives int(0.9) = 0, damage 10 gives 3.
    return static_cast<int>(damageTaken * kReflectShare);
}

int rollReflect(float damageTaken, float reflectPercent) {
    if (damageTaken <= 0.0f) return 0;
    return reflectFromDraw(damageTaken, reflectPercent, drawUniform());
}

float lifeDrainHeal(float damageTaken, float percent) {
    return std::max(0.0f, damageTaken * percent / 100.0f);
}

DamageInts penetratedDefence(const DamageInts& defence, const DamageFloats& penetrationPercent, float factor) {
    DamageInts result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        const float kept = std::max(0.0f, 1.0f - penetrationPercent[i] / 100.0f);
        // Factor and penetration multiply: defence 200, factor 1.5 and 25 % penetration give 225.
        result[i] = static_cast<int>(static_cast<float>(defence[i]) * factor * kept);
    }
    return result;
}

DamageFlags applyImmunity(DamageFloats& incoming, const DamageFlags& immune) {
    DamageFlags zeroed{};
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        // A type is marked only when damage was really blocked, so an immunity that met no damage
        // does not show up in anyImmune().
        if (!immune[i] || incoming[i] <= 0.0f) continue;
        incoming[i] = 0.0f;
        zeroed[i] = true;
    }
    return zeroed;
}

DamageResult monsterDamageTaken(const DamageFloats& incoming, const MonsterDefence& defence,
                                const MonsterHitContext& context) {
    // Works on a copy, since applyImmunity writes zeros into the vector it is given.
    DamageFloats values = incoming;
    DamageResult result;
    result.immune = applyImmunity(values, defence.immune);

    const float bonus = 1.0f + context.damageBonusPercent / 100.0f;
    const bool heroLow = context.basicHit && context.lowHeroHpBonus > 0.0f &&
                         belowRatio(context.heroHp, context.heroMaxHp, kLowHeroHpRatio);
    const bool monsterLow = context.basicHit && context.lowMonsterHpBonus > 0.0f &&
                            belowRatio(context.monsterHp, context.monsterMaxHp, kLowMonsterHpRatio);
    const float kept = std::max(0.0f, 1.0f - defence.reduction);

    for (int i = 0; i < kDamageTypeCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const float d = values[at];
        // d is the value after immunity, so a blocked physical hit has a floor of 0 as well.
        // Example: d 100, defence 40 and bonus 50 % give 60 x 1.5 = 90.
        float v = withFloors(i, (d - static_cast<float>(defence.defence[at])) * bonus, d);
        // The two low-HP bonuses compound: 90 with 20 % becomes 108, and the monster bonus then
        // works on 108.
        if (heroLow) v += v * context.lowHeroHpBonus / 100.0f;
        if (monsterLow) v += v * context.lowMonsterHpBonus / 100.0f;
        // The reduction comes after the floor, so here, unlike in heroDamageTaken, it can push
        // physical damage below a tenth, down to 0.
        addTypeResult(result, i, v * kept);
    }
    return result;
}

float poisonTickDamage(float monsterMaxHp, float percent, float heroAttack) {
    // Blood 10000 at 2 % would tick for 200, but a hero attack of 100 caps it at 120.
    const float tick = std::min(monsterMaxHp * percent / 100.0f, kPoisonAttackCap * heroAttack);
    return std::max(0.0f, tick);
}

DamageResult poisonTickResult(float tick, const DamageFlags& immune) {
    DamageFloats values{};
    values[kDamagePoison] = std::max(0.0f, tick);
    DamageResult result;
    result.immune = applyImmunity(values, immune);
    addTypeResult(result, kDamagePoison, values[kDamagePoison]);
    return result;
}

float hpPercent(float hp, float maxHp) {
    if (maxHp <= 0.0f) return 0.0f;
    // HP above the maximum gives more than 100; nothing caps it here.
    return hp / maxHp * 100.0f;
}

}  // namespace play
