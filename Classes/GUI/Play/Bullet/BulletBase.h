// A monster's projectile. Fired on a ranged monster's "effect_attack" event, it flies 1000 points
// to the left at its skin's "BulletMoveSpeed" and hits the hero as soon as the hero's body touches
// a tall band around it: the hero takes the damage fixed when it was fired, the firing monster
// reflects its share, and the projectile is removed through the bullet list in the same frame. At
// the end of its flight it is removed without a hit.
//
// The firing monster may be removed while the projectile flies: the projectile keeps its memory
// alive by the reference count (so its address cannot be taken by a newer monster) and reflects
// only while the monster is still in the battle's monster list. A projectile that meets a dead
// hero, or one still flying when the level has ended, is removed without damage, so it can
// neither hurt a hero that has left nor end the level a second time. The hero is reached through
// the monsters' hero port.
#pragma once

#include "Engine/Ref.h"
#include "Engine/Types.h"
#include "GUI/BaseControl.h"
#include "GUI/Play/Rules/DamageModel.h"

class MonsterBase;
class mySpine;

class BulletBase : public BaseControl {
public:
    // Flight length and the band's half height and reach to the right.
    static constexpr float kFlightDistance = 1000.0f;
    static constexpr float kBandReach = 1000.0f;
    // The projectile's z in the role layer and its skeleton holder's z.
    static constexpr int kBulletZOrder = 10;
    static constexpr int kHolderZOrder = 1;
    // The attacker state a projectile's hit reports to the hero (a monster's attack).
    static constexpr int kAttackerState = 2;

    // `monsterType` is the firing monster's `EMonsterType`.
    BulletBase(MonsterBase* owner, int skinId, const play::DamageInts& damage, bool critical, int monsterType);
    ~BulletBase() override;

    // Holder, skeleton and width from the skin row, then the flight. False (logged) for a skin
    // row that is missing; the skeleton is optional (a missing one is logged, the shot still flies).
    bool init() override;
    // The hit test, and the removal on a hit.
    void update(float dt) override;

    virtual bool onTriggerCheck();
    // Stops every action and removes the projectile through the bullet list (nothing more when
    // no list exists). Only the first call acts.
    virtual void TriggerShowAni();
    // Moves by (-1000, 0) in 1000 / "BulletMoveSpeed" s, removal at the end; starts the per-frame
    // update.
    virtual void StartMoveBullet();

    // True when the band (x - width, y - 1000, width + 1000, 2000) touches the hero's body; a live
    // hero is hurt on the way (and the owner reflects), unless the level has ended. No hero: false.
    bool CheckTrigger();

    // The band of the current position.
    engine::Rect band() const;

    int getSkinId() const { return skinId_; }
    int getMonsterType() const { return monsterType_; }
    float getWidth() const { return width_; }
    const play::DamageInts& getDamage() const { return damage_; }
    bool isCritical() const { return critical_; }
    mySpine* getSkeleton() const { return skeleton_; }
    engine::Node* getHolder() const { return holder_; }
    // The firing monster while it is still in the monster list, else null.
    MonsterBase* liveOwner() const;
    bool isRemoved() const { return removed_; }

protected:
    int skinId_;
    int monsterType_;
    mySpine* skeleton_ = nullptr;
    engine::Node* holder_ = nullptr;
    float width_ = 0.0f;
    play::DamageInts damage_;
    bool critical_;
    // Retained: the monster's memory stays valid for as long as the projectile flies.
    engine::RefPtr<MonsterBase> owner_;
    bool removed_ = false;
};
