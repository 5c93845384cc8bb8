// The decisions of the battle HUD as plain functions over plain numbers: which skills a card may
// hold and which one a card draws, the rage a released card pays, how rage grows, when a card may
// be tapped, what auto-battle does on its tick, and the entry of a per-level table list. The HUD
// (MenuControl) owns the widgets and the state; these rules let every case be checked without one.
#pragma once

#include <string>
#include <vector>

namespace play {

// The skill whose card stays usable while the hero is stunned.
constexpr int kSkillUsableWhileStunned = 7;
// The hero's stunned state.
constexpr int kHeroStateStunned = 7;

// The equipped skill ids that are not -1, in equipped order.
std::vector<int> cardCandidates(const std::vector<int>& equipped);
// The skill of one card drawn from the candidates with the lrand48 stream: candidate
// min(count - 1, trunc(lrand48 x 2^-31 x count)); -1 when there is none.
int drawCardSkill(const std::vector<int>& candidates);
// The first deal: one draw per slot for the first min(count, slots) slots, the rest -1; a single
// candidate fills every slot. The same skill may land in several slots.
std::vector<int> dealCards(const std::vector<int>& candidates, int slots);

// Entry `level - 1` of a per-level list. Level 0 and below read the first entry, a level past the
// end the last; an empty list gives the fallback.
float levelEntry(const std::vector<float>& values, int level, float fallback);
int levelEntry(const std::vector<int>& values, int level, int fallback);
// Line `level - 1` of a per-level text of lines (the same rule; the empty text gives "").
std::string levelLine(const std::string& lines, int level);

// The rage left after paying a cost: rage - cost, never below 0. A cost below 0 (a bad table
// value) counts as 0, so paying never raises the rage (nor takes it past its maximum).
float rageAfterSpending(float rage, float cost);

// What a released card pays: with the cost at most the rage truncated, the rage becomes the
// truncated rage minus the cost and the skill is empowered; otherwise nothing is paid.
struct RagePayment {
    float rage = 0.f;
    bool empowered = false;
};
RagePayment payCardCost(float rage, int cost);

// rage + n + n x bonusPercent / 100, at most the maximum (and never below 0).
float grownRage(float rage, float n, float bonusPercent, float maximum);

// A card can be tapped when its skill is charged (progress 100), the release lock is open, skills
// are enabled and the hero is not stunned; the stun-proof skill's card ignores the stun.
struct CardState {
    int skill = -1;
    float progress = 0.f;
    bool lockOpen = true;
    bool skillsEnabled = true;
    bool heroStunned = false;
};
bool isCardUsable(const CardState& card);

// What one auto-battle tick does.
struct AutoBattleView {
    float blood = 0.f;
    float maxBlood = 0.f;
    bool dishCarried = false;
    float cookProgress = 0.f;
    int cookUsesLeft = 0;
    bool cookUnlimited = false;
    bool touchingMonster = false;
    std::vector<int> slotSkills;       // -1 empty
    std::vector<float> slotProgress;   // percent, 100 charged
};
struct AutoBattleAction {
    enum Kind { None, Eat, Release } kind = None;
    int slot = -1;
    bool operator==(const AutoBattleAction& other) const { return kind == other.kind && slot == other.slot; }
};
// Below half blood with a charged dish that has a use left: eat. Otherwise, while the hero
// touches a monster, the first charged card in slot order. Otherwise nothing.
AutoBattleAction autoBattleDecision(const AutoBattleView& view);

// Frame times add up in floats: a timer this close below its mark has reached it.
constexpr float kTimeTolerance = 1e-4f;
bool hasReached(float elapsed, float mark);

// A cooldown's progress after dt: progress + dt / cooldown x 100, at most 100 (a sum of frame times
// that falls short of the cooldown by less than the tolerance charges fully). A cooldown of 0 or
// less charges at once.
float chargedProgress(float progress, float dt, float cooldown);

}  // namespace play
