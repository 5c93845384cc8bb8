// A monster on the battlefield: built from one row of a monster table, it walks toward the hero
// when it sees it, attacks in melee or fires projectiles on a timer, casts the skills its skin's
// code lists describe at most once per skill period, may flee at low HP, takes the hero's hits
// (immunities, reflection, poison, stuns, reactions), carries its buffs and the hero's debuffs on
// timers, dies, gives its EXP, achievement and mission credit, and leaves the monster list.
// Its skeleton's animation completions and events drive the hits. The damage arithmetic is the
// damage model's; the floating words and hit effects are the battle words' unit.
//
// A dead monster leaves through the object list when its fade ends, or as soon as the hero is
// 300 points past it; either way its kill credit (mission, elite and boss achievements) is given
// once. Timed effects count only while their duration is above 0, and one of no positive duration
// is not applied. The hero is reached through `MonsterHeroPort`. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Engine/Types.h"
#include "GUI/BaseControl.h"
#include "GUI/Play/FloatingWords.h"
#include "GUI/Play/Monster/MonsterTypes.h"
#include "GUI/Play/Rules/DamageModel.h"
#include "GUI/Play/Rules/EffectTimer.h"

class mySpine;
class MonsterHeroPort;
class Player;
namespace engine {
namespace skel {
class TrackEntry;
struct Event;
}  // namespace skel
}  // namespace engine

class MonsterBase : public BaseControl {
public:
    // The time between two skill chances while in contact with the hero.
    static constexpr float kSkillPeriod = 4.0f;

    ~MonsterBase() override;

    // Reads the row and its skin, builds the skeleton and the HP bar, enters state 1 and starts
    // the per-frame AI. False (nothing built) for a missing row, skin or skeleton.
    bool init() override;
    // The AI, once per frame.
    void update(float dt) override;

    // The state machine; while dead only state 6 is taken.
    void setMonsterState(int state);

    // Damage taken from the hero; returns the total taken.
    virtual float onHitComplete(const play::DamageFloats& vector, int attackerRoleState, bool critical);
    // Slow of the hero's skills: move speed := int(row "MoveSpeed" x factor) for `duration` s.
    virtual void setMonsterMoveSpeed(float factor, float duration);
    // The hero changes the attack speed: time scale := 1 + value + own value for `duration` s.
    virtual void setMonsterAttackSpeed_Hero(float value, float duration);

    // The attack rectangle (x - attack width, y, attack width, attack height) touches the hero.
    bool baseAttackLogic() const;
    // The same with the current skill's width.
    bool skillAttackLogic() const;
    // Stun for `duration` s (not for bosses or while controlled).
    void setMonsterXuanyun(float duration);
    // Poison: one tick every `period` s, `ticks` times, of "Blood" x percent / 100 at most.
    void setMonsterZhongdu(float period, int ticks, float percent);
    // Reflection of a share of the damage the hero took.
    void fanshangCallFunc(float damage);

    // --- What the hero, skills, projectiles and the map read ----------------------------------
    bool isDead() const { return dead_; }
    int getMonsterType() const { return type_; }
    int getMonsterState() const { return state_; }
    int getHitLock() const { return hitLock_; }
    int getSkinId() const { return skinId_; }
    int getHp() const { return hp_; }
    int getMaxHp() const { return maxHp_; }
    int getExp() const { return exp_; }
    int getAttackType() const { return attackType_; }
    const engine::Size& getBodySize() const { return bodySize_; }
    const engine::Size& getAttackSize() const { return attackSize_; }
    // The body (x - body width, y - body height, body width, body height) the hero's hits test.
    engine::Rect getBodyRect() const;
    mySpine* getSkeleton() const { return skeleton_; }
    const rapidjson::Value* getDesignRow() const { return row_; }

    // The hero port the monsters use; null restores the live hero.
    static void useHeroPort(MonsterHeroPort* port);
    // The port in use; the monsters' projectiles reach the hero through it too.
    static MonsterHeroPort& heroPort();

protected:
    // Keeps the row (a row of a monster table, which outlives the battle).
    explicit MonsterBase(const rapidjson::Value* row);

    MonsterHeroPort& hero() const;

    // --- Building --------------------------------------------------------------------------------
    bool buildSkeleton();

    // --- AI pieces -----------------------------------------------------------------------------
    void bossSkillCallFunc(float dt);  // effect timers
    void playTaopaoAni();              // the flee roll
    bool canCastSkill() const;
    bool playSkillAni();               // casts a skill; false when none could be cast
    void runSkillEffect();
    void setSkillEffect(const std::vector<float>& numbers);
    // The attack rectangle of `width` touches the hero's body.
    bool touchesHero(float width) const;

    // --- Hits ------------------------------------------------------------------------------------
    void meleeHit();
    void fireProjectile();
    void skillDamage(int type, float percent, float drainPercent);
    void hitReaction(int attackerRoleState);
    // The effect and word of every type an immunity zeroed.
    void calcMonsterHurtMianyi(const play::DamageFlags& zeroed);
    void ZhongduHurt();
    void setMonsterGetBlood(float amount);
    void AddBloodFunc(int amount);
    void setBattleInfo(const play::DamageInts& results);
    void loseHp(int amount);
    void onKilled();
    void calcHeroLevelAndEXP(Player& player);
    void deadParticle();
    void giveKillCredit();
    void removeFromBattle();

    // --- Skeleton --------------------------------------------------------------------------------
    void onAnimationComplete(const engine::skel::TrackEntry& entry);
    void onAnimationEvent(const engine::skel::TrackEntry& entry, const engine::skel::Event& event);
    const rapidjson::Value* animationRowFor(int state) const;
    // The skeleton's speed in the attack state.
    void setTimeScale(float scale);

    // --- Words and effects (the battle words' unit) ------------------------------------------------
    void addBloodStatus();
    void refreshBloodBar();
    void hideBloodBar();
    void showBloodWord(const play::DamageInts& results, bool critical);
    void showHurtDefenseStatus(const play::DamageFloats& incoming, const play::DamageInts& taken);
    void showBattleStatusWord(int status);
    void showAddBloodWord(int amount);
    void hurtParticle(int attackerRoleState);
    void addBloodParticle();
    void showImmunityEffect(int type);
    void setImmunityMarker(int code);
    void removeImmunityMarker();

    // --- From the row ----------------------------------------------------------------------------
    const rapidjson::Value* row_ = nullptr;  // design row, for the "MoveSpeed" restores
    int type_ = kMonsterNormal;
    int maxHp_ = 0;
    play::DamageInts attack_{};
    play::DamageInts defence_{};
    float critRate_ = 0.0f;
    float critAttack_ = 0.0f;
    float dodgeRate_ = 0.0f;
    int moveSpeed_ = 0;
    float attackInterval_ = 0.0f;
    int visionRadius_ = 0;
    engine::Size bodySize_;
    engine::Size attackSize_;
    int skinCount_ = 0;
    std::vector<int> animationList_;
    float skillPeriod_ = kSkillPeriod;
    float skillTimer_ = 0.0f;
    std::vector<int> skillWidths_;
    int exp_ = 0;
    std::vector<int> skillStates_;
    int currentSkill_ = 0;
    play::DamageInts currentAttack_{};
    play::DamageInts currentDefence_{};
    play::DamageFloats penetration_{};
    int attackType_ = 0;
    std::string skillEffects_;
    std::string skillCaptions_;
    std::vector<std::vector<float>> currentEffects_;
    float lastFleeRatio_ = 0.0f;
    float fledDistance_ = 0.0f;
    float timeScale_ = 1.0f;

    // --- Effect timers ---------------------------------------------------------------------------
    play::EffectTimer slowTimer_;
    play::EffectTimer heroAttackSpeedTimer_;
    float heroAttackSpeed_ = 0.0f;
    play::EffectTimer stunTimer_;
    play::TickTimer poison_;
    float poisonTick_ = 0.0f;  // the damage of one tick
    play::EffectTimer immunityTimer_;
    play::EffectTimer ownAttackSpeedTimer_;
    float ownAttackSpeed_ = 0.0f;
    play::EffectTimer attackUpTimer_;
    play::EffectTimer defenceUpTimer_;
    play::EffectTimer reductionTimer_;
    play::EffectTimer controlImmunityTimer_;

    play::DamageFlags immune_{};
    float reduction_ = 0.0f;
    int lastSkillState_ = kMonsterSkill1;

    // --- Nodes -----------------------------------------------------------------------------------
    mySpine* skeleton_ = nullptr;
    engine::Node* skeletonHolder_ = nullptr;
    engine::Node* immunityMarker_ = nullptr;
    std::unique_ptr<play::FloatingWords> words_;
    play::MonsterBloodBar bloodBar_;

    int state_ = kMonsterStateNone;
    int hitLock_ = 0;  // 0 free, 1 controlled, 2 hit, 3 control immunity
    bool skillFinished_ = false;
    std::string finalAnimation_;  // the part whose completion ends the state's animation
    bool dead_ = false;
    bool killCredited_ = false;
    bool removed_ = false;
    int hp_ = 0;
    float attackTimer_ = 10.0f;
    int skinId_ = -1;
    engine::Vec2 startPosition_;
};
