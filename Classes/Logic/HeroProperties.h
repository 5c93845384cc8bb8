// The hero's property vectors and the fixed maps from the design tables' kinds to property
// indexes. Every source of strength (equipment prefixes, set bonuses, star items, artifacts,
// dishes, soul stones) names what it raises by a kind of its own; these maps turn a kind into the
// property indexes it changes, and `addToProperty` applies an amount to a vector through one of
// them, so that the contributors share one rule for the "all four elemental defences" kinds and
// for indexes the tables should never hold.
#pragma once

#include <vector>

namespace logic {

enum EHeroPropertyType {
    kPropMaxBlood = 0,
    kPropAttack = 1,
    kPropDefence = 2,
    kPropDodge = 3,
    kPropCritRate = 4,
    kPropCritDamage = 5,
    kPropIceAttack = 6,
    kPropIceDefence = 10,
    kPropLifeSteal = 14,
    kPropAttackInterval = 15,
    kPropAttackSpeed = 16,
    kPropGoldBonus = 17,
    kPropRageBonus = 19,
    kPropDamageBonus = 34,
};

constexpr int kHeroPropertyCount = 36;
constexpr int kStarEffectCount = 12;
constexpr int kSetBonusCount = 22;

// The property indexes a kind changes: none, one, or the four elemental defences.
struct PropertyTargets {
    int count = 0;
    int index[4] = {0, 0, 0, 0};
};

PropertyTargets targetsOfEquipPrefixType(int type);
PropertyTargets targetsOfSetBonusKind(int kind);
PropertyTargets targetsOfStarEffectType(int type);
// A plain property index from a table cell: itself when 0-35, else none (logged).
PropertyTargets targetsOfPropertyIndex(int index);

// Adds `amount` (negative to take it off) to every target of the vector; targets past the end of
// the vector are ignored.
void addToProperty(std::vector<float>& vector, const PropertyTargets& targets, float amount);

// `list` padded with zeros (or cut) to `size`.
std::vector<float> paddedTo(const std::vector<float>& list, int size);
void clampNegativesToZero(std::vector<float>& vector);

}  // namespace logic
