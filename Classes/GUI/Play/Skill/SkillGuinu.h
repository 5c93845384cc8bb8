// Ghost guard (skill 9): a guard summoned 100 px ahead of the hero in the role layer. It appears,
// jumps forward (130 px, or 30 px after striking a boss) and stands; its "attack" event knocks back
// the monsters in its band. While it stands ahead of the hero the hero's body reaches it and the
// guard takes the hero's damage (`hurtCallback`) out of its HP (max HP x E[0] / 100), showing the
// numbers; below 1 HP it dies. It leaves after its death or when the hero is 640 px past it. The
// hero keeps it apart from the skill list, so `removeAllSkills` leaves it standing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GUI/Play/FloatingWords.h"
#include "GUI/Play/Skill/SkillBase.h"

class SkillGuinu : public SkillBase {
public:
    // One damage number: its type and amount (the battle words' record, ranked by `play::sortByHurt`).
    using SortHurt_Skill = play::HurtEntry;

    static constexpr float kJumpSeconds = 0.2f;
    static constexpr float kJumpDistance = 130.0f;
    static constexpr float kJumpDistanceAfterBoss = 30.0f;
    static constexpr float kLeaveBehindDistance = 640.0f;
    static constexpr float kSkeletonScale = 0.8f;
    static constexpr float kWordY = 250.0f;
    static constexpr float kWordSeconds = 0.8f;
    static constexpr float kWordRise = 100.0f;

    // Animation positions in "EffectAniName" (also their tracks).
    enum Animation : int { kAppear = 0, kJump = 1, kIdle = 2, kHurt = 3, kDeath = 4 };

    SkillGuinu() : SkillBase(kSkillGuinu) {}
    ~SkillGuinu() override;

    bool init() override;
    void showSkillEffect() override;
    void skillAttackCallback(const play::DamageFloats& vector) override;
    void delSkillEffect() override;
    void hurtCallback(const play::DamageInts& damage) override;
    // From the jump on: the hero's body reaches the guard ahead of it; far behind, the guard leaves.
    void update(float dt) override;

    int getGuardHp() const { return hp_; }
    bool hasHitBoss() const { return bossHit_; }

    // The damage numbers of one hit taken, ranked by amount.
    void showBloodWord(const play::DamageInts& damage);
    void showBloodWordbySort(const SortHurt_Skill& word, int rank);

protected:
    void onEffectComplete(int track) override;
    void onEffectEvent(const std::string& name) override;
    // Plays one animation from the setup pose on its own track; false when the skeleton lacks it.
    bool play(Animation animation, bool loop);
    // The hero's body size back to the base "BodyRect".
    void restoreHeroBody();

    float grownRate_ = 0.0f;  // E[0]
    int hp_ = 0;
    std::vector<std::string> names_;  // appear, jump, idle, hurt, death
    bool bossHit_ = false;
    bool leaving_ = false;
    std::unique_ptr<play::FloatingWords> words_;
};
