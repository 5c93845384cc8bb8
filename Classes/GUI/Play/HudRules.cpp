/*
 * Holds rules for cards, rage, cooldowns and automatic play as functions that take their input as
 * arguments and keep no state between calls. Only the card draws are random, through
 * logic::pickIndex. An id of -1 stands for an empty slot throughout, and a progress of 100 means
 * ready, a value chargedProgress sets exactly so that the plain comparisons elsewhere succeed.
 */
#include "GUI/Play/HudRules.h"

#include <algorithm>
#include <cmath>

#include "GUI/FormKit.h"
#include "Logic/ServiceRandom.h"

namespace play {

std::vector<int> cardCandidates(const std::vector<int>& equipped) {
    std::vector<int> candidates;
    for (const int id : equipped) {
        if (id != -1) {
            candidates.push_back(id);
        }
    }
    return candidates;
}

int drawCardSkill(const std::vector<int>& candidates) {
    if (candidates.empty()) {
        return -1;
    }
    return candidates[static_cast<std::size_t>(logic::pickIndex(static_cast<int>(candidates.size())))];
}

std::vector<int> dealCards(const std::vector<int>& candidates, int slots) {
    std::vector<int> dealt(static_cast<std::size_t>(std::max(slots, 0)), -1);
    // A single candidate fills every slot; otherwise no more slots are filled than there are
    // candidates, so 2 candidates for 3 slots leave the last at -1. Each draw uses the full list,
    // so a skill can be dealt twice.
    const std::size_t filled = candidates.size() == 1 ? dealt.size() : std::min(dealt.size(), candidates.size());
    for (std::size_t slot = 0; slot < filled; ++slot) {
        dealt[slot] = drawCardSkill(candidates);
    }
    return dealt;
}

namespace {

template <class T>
T entryFor(const std::vector<T>& values, int level, T fallback) {
    if (values.empty()) {
        return fallback;
    }
    const int last = static_cast<int>(values.size()) - 1;
    // Levels count from 1 and are held inside the list: with 3 entries, level 5 reads the third
    // and level 0 the first.
    const int index = std::clamp(level - 1, 0, last);
    return values[static_cast<std::size_t>(index)];
}

}  // namespace

float levelEntry(const std::vector<float>& values, int level, float fallback) { return entryFor(values, level, fallback); }
int levelEntry(const std::vector<int>& values, int level, int fallback) { return entryFor(values, level, fallback); }

std::string levelLine(const std::string& lines, int level) {
    return entryFor(formkit::splitList(lines, "\n"), level, std::string());
}

float rageAfterSpending(float rage, float cost) { return std::max(0.f, rage - std::max(0.f, cost)); }

RagePayment payCardCost(float rage, int cost) {
    // Only whole points pay. Rage 45.8 with cost 30 leaves 15, dropping the fraction, while a cost
    // of 46 is refused and keeps 45.8.
    const int whole = static_cast<int>(rage);
    if (cost <= whole) {
        return {rageAfterSpending(static_cast<float>(whole), static_cast<float>(cost)), true};
    }
    return {rage, false};
}

float grownRage(float rage, float n, float bonusPercent, float maximum) {
    // The bonus applies to the gain, not to the rage already held: 90 + 20 with 50 percent gives
    // 120, then cut to the maximum.
    const float grown = rage + n + n * bonusPercent / 100.f;
    return std::max(0.f, std::min(maximum, grown));
}

bool isCardUsable(const CardState& card) {
    if (card.skill == -1 || card.progress < 100.f || !card.lockOpen || !card.skillsEnabled) {
        return false;
    }
    return !card.heroStunned || card.skill == kSkillUsableWhileStunned;
}

AutoBattleAction autoBattleDecision(const AutoBattleView& view) {
    // Exactly half blood does not count as low, and testing maxBlood first avoids a division by
    // zero.
    const bool lowBlood = view.maxBlood > 0.f && view.blood / view.maxBlood < 0.5f;
    const bool dishReady = view.dishCarried && view.cookProgress >= 100.f && (view.cookUnlimited || view.cookUsesLeft >= 1);
    // Eating comes before any card and needs no monster in touch.
    if (lowBlood && dishReady) {
        return {AutoBattleAction::Eat, -1};
    }
    if (!view.touchingMonster) {
        return {};
    }
    // The lists may differ in length, so only slots present in both are read; the lowest ready
    // slot wins.
    const std::size_t slots = std::min(view.slotSkills.size(), view.slotProgress.size());
    for (std::size_t slot = 0; slot < slots; ++slot) {
        if (view.slotSkills[slot] != -1 && view.slotProgress[slot] >= 100.f) {
            return {AutoBattleAction::Release, static_cast<int>(slot)};
        }
    }
    return {};
}

bool hasReached(float elapsed, float mark) { return elapsed + kTimeTolerance >= mark; }

float chargedProgress(float progress, float dt, float cooldown) {
    // Written as a negation so that a NaN cooldown also counts as charged.
    if (!(cooldown > 0.f)) {
        return 100.f;
    }
    const float charged = progress + dt / cooldown * 100.f;
    // Converted back to seconds because the tolerance is in seconds. Progress 50 with dt 1 and
    // cooldown 4 gives 75; a sum that rounding leaves just under 100 becomes exactly 100.
    return hasReached(charged / 100.f * cooldown, cooldown) ? 100.f : charged;
}

}  // namespace play
