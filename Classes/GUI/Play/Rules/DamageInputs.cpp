/*
 * Turns the hero's flat property vector and a monster's table row into the structs the damage
 * arithmetic takes. The index constants below are the one place here that ties property positions
 * to meanings, and the property reads go through a bounds-checked accessor, so a short or empty
 * vector yields zeros. Nothing is kept between calls: each result is built from the arguments
 * alone.
 */
#include "GUI/Play/Rules/DamageInputs.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "Common/QelUtils.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"

namespace play {

namespace {

constexpr int kPropMaxBlood = 0;
// Position i holds the property index of damage type i. Type 0 lies apart from the other four, so
// attack and defence need index lists where the runs below need only a first index.
constexpr std::array<int, kDamageTypeCount> kAttackIndex = {1, 6, 7, 8, 9};
constexpr std::array<int, kDamageTypeCount> kDefenceIndex = {2, 10, 11, 12, 13};
constexpr int kPenetrationFirst = 20;
// The run covers five entries, 26 to 30, and ends right before the stun entries 31 to 33. Moving
// one start can make the runs overlap.
constexpr int kReductionFirst = 26;
constexpr int kStunFirst = 31;
constexpr int kDamageBonus = 34;

// Entries first, first + 1, ... of a vector, one per damage type.
DamageFloats runFrom(const std::vector<float>& vector, int first) {
    DamageFloats values{};
    for (int i = 0; i < kDamageTypeCount; ++i) values[static_cast<std::size_t>(i)] = valueAt(vector, first + i);
    return values;
}

DamageFloats pick(const std::vector<float>& vector, const std::array<int, kDamageTypeCount>& indexes) {
    DamageFloats values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = valueAt(vector, indexes[i]);
    return values;
}

// A list of {120, 30} gives {120, 30, 0, 0, 0}: missing types stay 0 and surplus entries are
// dropped.
DamageInts fiveInts(const rapidjson::Value* row, Column<ColumnKind::L> key) {
    const std::vector<int> list = qel::QelUtils::SplitStringToInt(config::readStr(row, key), ",");
    DamageInts values{};
    for (std::size_t i = 0; i < values.size() && i < list.size(); ++i) values[i] = list[i];
    return values;
}

}  // namespace

// An index outside the vector reads as 0, so with 20 entries the whole penetration run from 20 on
// is 0.
float valueAt(const std::vector<float>& vector, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= vector.size()) return 0.0f;
    return vector[static_cast<std::size_t>(index)];
}

DamageFloats heroAttackFrom(const std::vector<float>& totalProperty) { return pick(totalProperty, kAttackIndex); }

DamageFloats heroDefenceValuesFrom(const std::vector<float>& totalProperty) {
    return pick(totalProperty, kDefenceIndex);
}

DamageFloats penetrationFrom(const std::vector<float>& totalProperty) {
    return runFrom(totalProperty, kPenetrationFirst);
}

std::array<float, 3> stunPercentsFrom(const std::vector<float>& totalProperty) {
    return {valueAt(totalProperty, kStunFirst), valueAt(totalProperty, kStunFirst + 1),
            valueAt(totalProperty, kStunFirst + 2)};
}

// Reduction comes from two sources kept in separate fields: the percentages from property entries
// 26 to 30, and the caller's current values. They aren't combined here.
HeroDefence heroDefenceFrom(const std::vector<float>& totalProperty, const DamageFloats& defenceModifier,
                            const DamageFloats& reduction) {
    HeroDefence defence;
    defence.defence = heroDefenceValuesFrom(totalProperty);
    defence.defenceModifier = defenceModifier;
    defence.reductionPercent = runFrom(totalProperty, kReductionFirst);
    defence.reduction = reduction;
    return defence;
}

// The two vectors have separate index spaces: set bonuses are read with the kSetBonus constants,
// not with property positions. The hero's maximum HP comes from property entry 0 while the current
// HP is the caller's, so an empty property vector gives a maximum of 0.
MonsterHitContext hitContextFrom(const std::vector<float>& totalProperty, const std::vector<float>& setBonus,
                                 float heroHp, bool basicHit, float monsterHp, float monsterMaxHp) {
    MonsterHitContext context;
    context.basicHit = basicHit;
    context.damageBonusPercent = valueAt(totalProperty, kDamageBonus);
    context.lowHeroHpBonus = valueAt(setBonus, kSetBonusLowHeroHp);
    context.lowMonsterHpBonus = valueAt(setBonus, kSetBonusLowMonsterHp);
    context.heroHp = heroHp;
    context.heroMaxHp = valueAt(totalProperty, kPropMaxBlood);
    context.monsterHp = monsterHp;
    context.monsterMaxHp = monsterMaxHp;
    return context;
}

MonsterCombatStats monsterStatsFromRow(const rapidjson::Value* row) {
    MonsterCombatStats stats;
    stats.blood = config::readInt(row, cols::MonsterColumns::Blood);
    stats.attack = fiveInts(row, cols::MonsterColumns::Attack);
    stats.defence = fiveInts(row, cols::MonsterColumns::Defence);
    stats.critRate = config::readFloat(row, cols::MonsterColumns::CritRate);
    stats.critAttack = config::readFloat(row, cols::MonsterColumns::CritAttack);
    stats.dodgeRate = config::readFloat(row, cols::MonsterColumns::DodgeRate);
    // This check only logs. The negative values stay in the returned stats as read, so callers
    // can't assume attack values of 0 or more.
    const bool negativeAttack =
        std::any_of(stats.attack.begin(), stats.attack.end(), [](int value) { return value < 0; });
    if (negativeAttack || stats.critAttack < 0.0f) {
        QEL_LOGW("monster %d: negative \"Attack\" or \"CritAttack\"; its hits land 0 there",
                 config::readInt(row, cols::MonsterColumns::ID));
    }
    return stats;
}

}  // namespace play
