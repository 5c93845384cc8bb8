// The hero on the battlefield. It runs to the right by itself and scrolls the map, stops when it
// touches a monster and strikes on a timer, plays its skills, the ultimate and food when the HUD
// asks through notifications, takes damage, shows its floating numbers and status words, dies,
// revives and leaves the battle. Its skeleton's events and completions drive the hits: the basic
// hit lands on the attack events, skill effects are created on "effect".
//
// The state machine is known by number (`ERoleState`); every state but -1 and 20 (and the
// numbers above, which only record the state) restarts the skeleton from its setup pose. Each
// frame steps the state the frame began in, so the attack timer moves once a frame. The hit-lock says what may interrupt the hero: a skill, the dash
// and super armour keep stuns and knock-backs away, the dash also every damage. Timed effects
// (stun, the two debuffs, food ticks) are (duration, elapsed) pairs advanced by the per-frame
// update and counted only while their duration is above 0.
//
// The damage arithmetic is the damage model's (Rules/DamageModel.h); this class orders a hit
// through the guard, the shield, the dodge, the defences, heal on hit, death and the emergency
// shield, and applies it to the hero, the HUD, the player model and the screen. The floating words
// and hit effects are FloatingWords'. It keeps no pointer to a skill effect or guard that has left
// the scene: both are held in skill handles, which read as empty once the skill is gone.
//
// Every formation's ultimate plays state 19 with its own row (animation, heal-on-hit pair and
// duration); the line of the pair is the carried artifacts' rounded-up average level, held to the
// row's last line. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/Types.h"
#include "GUI/BaseControl.h"
#include "GUI/Notifications.h"
#include "GUI/Play/FloatingWords.h"
#include "GUI/Play/Rules/DamageModel.h"
#include "GUI/Play/Rules/EffectTimer.h"
#include "GUI/Play/Skill/SkillBase.h"

class MapControl;
class MenuControl;
class HeroProperty;
class Player;
class mySpine;

// The hero's states; the skill states are 8 + the skill's id.
enum ERoleState : int {
    kRoleNone = -1,
    kRoleIdle = 0,
    kRoleRun = 1,
    kRoleAttack = 2,
    kRoleHit = 3,
    kRoleKnockBack = 4,
    kRoleKnockedDown = 5,
    kRoleDie = 6,
    kRoleStunned = 7,
    kRoleSkillFirst = 8,   // skill 0
    kRoleSkillDash = 9,    // skill 1, the dash: no damage at all
    kRoleSkillArmour = 15, // skill 7: super armour
    kRoleSkillGuard = 17,  // skill 9
    kRoleSkillLast = 18,   // skill 10
    kRoleUltimate = 19,
    kRoleUltimateRecord = 20,  // records the state only
};

// What may interrupt the hero.
enum ERoleHitLock : int {
    kHitLockFree = 0,
    kHitLockControlled = 1,  // knocked back, knocked down or stunned
    kHitLockHit = 2,
    kHitLockSkill = 3,
    kHitLockDash = 4,         // takes no damage
    kHitLockSuperArmour = 5,  // kept by idle, run, attack and death
};

class RoleControl : public BaseControl {
public:
    static constexpr int kSkillCount = 11;
    static constexpr float kFirstAttackTimer = 10.0f;  // the first contact strikes at once
    static constexpr float kEntranceDelay = 1.0f;
    static constexpr float kEntranceJumpTime = 0.3f;
    static constexpr int kEntranceTrack = 100;
    static constexpr float kStartX = -50.0f;
    static constexpr float kGroundY = 450.0f;  // x QEL_SCALE_Y
    static constexpr float kKnockBackDistance = 200.0f;
    static constexpr float kKnockBackTime = 0.4f;
    static constexpr float kFoodTickPeriod = 1.0f;
    static constexpr float kGuardOffsetX = 100.0f;

    // Builds and initialises the hero over the player model and binds the map (null in tests:
    // the hero then scrolls nothing); null when initialisation fails.
    static RoleControl* createPlayerWithMap(MapControl* map);
    ~RoleControl() override;

    bool init() override;

    // --- the state machine ---
    // State 2 unless dead or already attacking.
    void attackLogic();
    // The state table; ignored while dead except for state 6.
    void setRoleState(int state);
    int getRoleState() const { return state_; }
    int getHitLock() const { return hitLock_; }
    bool isDead() const { return dead_; }
    // Alive and in no skill or ultimate state: a skill may be fired now.
    bool isPlaySkill() const;

    // --- moving and the map ---
    // x += dx and the map scrolls by dx (the dash).
    void setRolePosition(float dx);
    // The map scrolls unless the hero is dead.
    void mapLogic(bool forward, float dx);
    // Once set (level end) the hero runs on without scrolling the map.
    void setMapScrollStop(bool stop) { mapScrollStop_ = stop; }
    bool isMapScrollStopped() const { return mapScrollStop_; }
    // The hero's attack area: the model's "AttackRect" size centred on the hero.
    engine::Rect attackArea() const;
    // True when the attack area touches a live monster of the monster list.
    bool collLogic() const;

    // --- effects on the hero ---
    // Unless dead: damage reduction := the 5 values; when applyLock, hit-lock := 5 for armour, else 0.
    void setReduceHurtRate(const play::DamageFloats& reduction, bool superArmour, bool applyLock);
    // Unless dead or an attack debuff runs: attack modifier [0] := value for duration seconds.
    void reduceHeroAttack_physical(float value, float duration);
    // Unless dead or a defence debuff runs: defence modifier [type] := value for duration seconds.
    void reduceHeroDefense(int type, float value, float duration);
    // Unless dead, in hit-lock 3-5 or already stunned: stun, state 7, status word 5.
    void setHeroXuanyun(float duration);
    // Unless dead or in hit-lock 3-5: knock-back by 200 in 0.4 s, state 4, status word 6.
    void setHeroJitui();
    // Clears the stun.
    void cleanHeroStatus();

    // --- hits ---
    // Damage taken from a monster (skin id, vector, its EMonsterState, critical, its EMonsterType);
    // returns the damage taken.
    float hurtLogic(int attackerSkinId, const play::DamageInts& damage, int attackerState, bool critical,
                    int monsterType);
    // The basic hit on the attack events of state 2.
    void baseAttackLogic();
    // Heal by amount (nothing for amount <= 0); word 1 heal over time, 0 heal, -1 none.
    void addBloodCallFunc(float amount, int word);
    // Adds the damage taken to the battle-result record.
    void setBattleInfo(const play::DamageInts& taken, int monsterType);
    // Achievement 7 progress of a heal: the part of it that fits under the maximum HP.
    void chengjiujijiu(float heal);

    // --- skills, ultimate and food (observers of the HUD's notifications) ---
    void skillLogic(int skillId);
    void aoyiLogic(int index);
    void huifuLogic(int foodIndex);
    // Removes every registered skill effect (`ObjectList::removeAllSkills`).
    void destroySkillEffect();
    // Ends the ultimate's effect.
    void clearAoyiEffect();
    // The guard flag, set by the guard skill while it stands.
    void setGuardActive(bool active) { guardActive_ = active; }
    bool isGuardActive() const { return guardActive_; }
    // The last skill effect created and the guard, or null once they have left the scene.
    SkillBase* getSkillEffect() const { return skillEffect_.get(); }
    SkillBase* getGuard() const { return guard_.get(); }
    int getCurrentSkill() const { return currentSkill_; }
    // Raised by skills.
    const play::DamageFloats& getAttackBonus() const { return attackBonus_; }
    void setAttackBonus(const play::DamageFloats& bonus) { attackBonus_ = bonus; }

    // --- life ---
    // Unless dead: stops the update, the stun and every skill effect; state 0.
    void pauseMove();
    void heroUpLevelEffect();
    void heroPropertyRefresh();
    // Paid revive (posted by the revive screen).
    void heroFuhuo();
    // Leaving the battle after a death (posted when the result screen closes).
    void heroDeadReturn();
    // "+n" EXP text over the hero.
    void showEXPAni(int exp);

    // --- per frame ---
    void update(float dt) override;
    // Stun and debuff timers.
    void bossSkillCallFunc(float dt);
    // Running, contact and the attack timer in state 1.
    void roleLogic(float dt);

    // --- values (HUD, skills, monsters, tests) ---
    int getHP() const { return hp_; }
    float getMaxHP() const;
    float getShield() const { return shield_; }
    bool isEmergencyShieldUsed() const { return emergencyShieldUsed_; }
    float getAttackTimer() const { return attackTimer_; }
    const std::vector<float>& getPropertyVector() const { return property_; }
    const play::DamageFloats& getAttackVector() const { return attack_; }
    const play::DamageFloats& getDefenceVector() const { return defence_; }
    const play::DamageFloats& getAttackModifier() const { return attackModifier_; }
    const play::DamageFloats& getDefenceModifier() const { return defenceModifier_; }
    const play::DamageFloats& getDamageReduction() const { return damageReduction_; }
    const std::vector<int>& getUltimateEffectPair() const { return ultimatePair_; }
    int getFoodTicksLeft() const { return food_.left; }
    mySpine* getSkeleton() const { return skeleton_; }
    engine::Node* getSkeletonHolder() const { return skeletonHolder_; }
    MapControl* getMap() const { return map_; }
    // Floating status words not yet finished.
    int statusWordsPending() const { return words_ ? words_->pendingStatusWords() : 0; }
    // The hero's floating words (damage and heal numbers, "Miss", status words).
    play::FloatingWords* words() const { return words_.get(); }

protected:
    RoleControl();

private:
    Player& player() const;
    void observeNotifications();
    void rebuildVectors();
    void loadSkeleton();
    void installListeners();
    void startJump();
    void onTrackComplete(int track, const engine::skel::TrackEntry& entry);
    void onSkeletonEvent(const std::string& name);
    void createSkillEffect();
    void changeDashEffect();
    void aoyiEffect();
    void clearAoyiEffectNode();
    void dieNow();
    void afterDeathAnimation();
    // Both revives: alive again at `hp`, with the HUD's bar and skill cards.
    void reviveWith(int hp);
    void refreshHud();
    // The model list's animation of `entry` (its "AniName" + suffix) on `track`; false when the
    // list or the row has none.
    bool playModelAnimation(int entry, int track, const std::string& suffix, bool queue);
    void applyStateAnimation(int state);
    MenuControl* hud() const;
    void showStatusWord(int status);

    // --- state ---
    int state_ = kRoleNone;
    int hitLock_ = kHitLockFree;
    MapControl* map_ = nullptr;  // the battle screen owns the map; it outlives the hero
    bool guardActive_ = false;
    bool mapScrollStop_ = false;
    const HeroProperty* model_ = nullptr;
    engine::Node* skeletonHolder_ = nullptr;  // child, z 1, scale x -1
    mySpine* skeleton_ = nullptr;              // child of the holder
    bool dead_ = false;
    int hp_ = 0;
    std::vector<float> property_;
    int currentSkill_ = -1;
    int foodIndex_ = -1;
    int ultimateIndex_ = 0;
    play::DamageFloats attack_{};
    play::DamageFloats defence_{};
    play::DamageFloats attackModifier_{};
    play::DamageFloats defenceModifier_{};
    play::DamageFloats attackBonus_{};
    play::DamageFloats damageReduction_{};
    float attackTimer_ = kFirstAttackTimer;
    SkillHandle skillEffect_;  // empty once the skill has left the scene
    SkillHandle guard_;        // the guard, never registered in the skill list
    engine::Vec2 lastPosition_;
    engine::RefPtr<engine::Node> ultimateEffect_;
    bool emergencyShieldUsed_ = false;
    float shield_ = 0.0f;
    std::unique_ptr<play::FloatingWords> words_;
    play::EffectTimer stun_;
    play::EffectTimer defenceDebuff_;
    play::EffectTimer attackDebuff_;
    play::TickTimer food_;
    float foodHealPerTick_ = 0.0f;
    std::vector<int> ultimatePair_;  // empty, or chance %, share % of damage turned into healing

    NotificationObservers observers_;
};
