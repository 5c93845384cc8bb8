/*
 * Each lookup turns a kind into a short list of indexes, and addToProperty then changes the
 * caller's vector in place through that list. The lookups hold no changing state, so taking an
 * amount off reaches the same indexes as adding it did. An empty list makes the add do nothing.
 */
#include "Logic/HeroProperties.h"

#include "Engine/Log.h"

namespace logic {

namespace {

PropertyTargets one(int index) {
    PropertyTargets targets;
    targets.count = 1;
    targets.index[0] = index;
    return targets;
}

PropertyTargets elementalDefences() {
    PropertyTargets targets;
    targets.count = 4;
    for (int i = 0; i < 4; ++i) {
        targets.index[i] = kPropIceDefence + i;
    }
    return targets;
}

}  // namespace

PropertyTargets targetsOfEquipPrefixType(int type) {
    // Entry 14 is a placeholder, since that type is answered before the table is read; type 15
    // gives index 4.
    static const int kFirstSeventeen[18] = {-1, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2, 0, 5, 14, -1, 4, 16, 3};
    if (type == 14) {
        return elementalDefences();
    }
    if (type >= 1 && type <= 17) {
        return one(kFirstSeventeen[type]);
    }
    if (type >= 18 && type <= 36) {
        return one(type - 1);
    }
    // Type 0, negatives and types above 36 raise ice attack, while the other maps give no target
    // for an unmapped kind.
    return one(kPropIceAttack);
}

PropertyTargets targetsOfSetBonusKind(int kind) {
    static const int kMap[kSetBonusCount] = {0, 1, 2, 6, 10, 7, 11, 8, 12, 9, 13,
                                             14, -1, -1, -1, -1, 16, 4, 5, 3, 34, -1};
    if (kind == 21) {
        return elementalDefences();
    }
    // Kinds 12 to 15 are -1 in the table and end here without a log.
    if (kind < 0 || kind >= kSetBonusCount || kMap[kind] < 0) {
        return PropertyTargets{};
    }
    return one(kMap[kind]);
}

PropertyTargets targetsOfStarEffectType(int type) {
    static const int kMap[11] = {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13};
    if (type == 11) {
        return elementalDefences();
    }
    if (type < 0 || type > 10) {
        QEL_LOGE("star-item effect type %d is unknown; it adds nothing", type);
        return PropertyTargets{};
    }
    return one(kMap[type]);
}

PropertyTargets targetsOfPropertyIndex(int index) {
    if (index < 0 || index >= kHeroPropertyCount) {
        QEL_LOGE("property index %d from a design table is out of range; it adds nothing", index);
        return PropertyTargets{};
    }
    return one(index);
}

void addToProperty(std::vector<float>& vector, const PropertyTargets& targets, float amount) {
    for (int i = 0; i < targets.count; ++i) {
        const int index = targets.index[i];
        // A 12-entry vector given the four defences changes 10 and 11 and skips 12 and 13.
        if (index >= 0 && static_cast<std::size_t>(index) < vector.size()) {
            vector[static_cast<std::size_t>(index)] += amount;
        }
    }
}

std::vector<float> paddedTo(const std::vector<float>& list, int size) {
    std::vector<float> out(list);
    out.resize(static_cast<std::size_t>(size), 0.0f);
    return out;
}

// The negative amount is lost, so later additions start from 0.
void clampNegativesToZero(std::vector<float>& vector) {
    for (float& value : vector) {
        if (value < 0.0f) {
            value = 0.0f;
        }
    }
}

}  // namespace logic
