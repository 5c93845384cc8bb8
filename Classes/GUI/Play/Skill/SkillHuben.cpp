/*
 * Drives the dash from skeleton events and frame updates. The "move" event starts the updates,
 * each of which sweeps the monsters, moves the hero and lowers the speed factor; "chuxian" adds a
 * separate burst. The hero ends the dash through changeSkillEffect, and the end animation then
 * leads to delSkillEffect. The flags moving_ and ending_ keep two things apart: whether the hero
 * is carried forward, and whether the end of an animation removes the skill.
 */
#include "GUI/Play/Skill/SkillHuben.h"

#include <algorithm>

#include "Engine/Log.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Monster/MonsterTypes.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/Rules/SkillValues.h"
#include "GUI/Play/Skill/SkillHeroPort.h"
#include "Spine/mySpine.h"

namespace {

enum DashAnimation : std::size_t { kStart = 0, kLoop = 1, kEnd = 2 };

// A row that is too short reads as 0 instead of running past the end of the vector.
float valueAt(const std::vector<float>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0f; }

}  // namespace

SkillHuben::~SkillHuben() { unscheduleUpdate(); }

bool SkillHuben::init() {
    if (!SkillBase::init()) return false;
    rates_ = effectRates();
    perLevel_ = ratesPerLevel();
    elementalRates_ = elementalRates();
    distances_ = attackDistances();
    names_ = animationNames();
    // Two rates are used: e[0] for the sweep, set here, and e[1] for the burst, worked out when it
    // happens.
    const std::vector<float> e = play::grownRates(rates_, perLevel_, skillLevel(), 2);
    const play::DamageFloats attack = heroAttack();
    damage_ = play::DamageFloats{};
    damage_[play::kDamageFire] = play::elementalPart(attack[play::kDamagePhysical], e[0], valueAt(elementalRates_, 0),
                                                     attack[play::kDamageFire], rage_);
    hit_.clear();
    return finishInit();
}

void SkillHuben::showSkillEffect() {
    mySpine* const skeleton = playEffect(effectFile(), entryAt(names_, kStart), false, true);
    if (skeleton == nullptr) return;
    // The loop is queued behind the start animation on the same track, so it takes over without an
    // event.
    skeleton->addAnimation(0, entryAt(names_, kLoop), true);
    // The hero took the cards away when the dash was asked for; from here the dash holds them off
    // itself until it ends or is taken away.
    hero().setSkillCardsEnabled(false);
}

void SkillHuben::onEffectEvent(const std::string& name) {
    if (name == "move") {
        moving_ = true;
        scheduleUpdate();
    } else if (name == "chuxian") {
        burst();
    }
}

void SkillHuben::update(float dt) {
    const float step = play::dashStep(valueAt(distances_, 0), speed_, dt);
    // The sweep comes before the hero's move because it may find a boss and clear moving_, which
    // then holds the hero back in this same frame. With a base speed of 200, the first frame of
    // 1/60 s has a step of 200 x 4.5 / 60 = 15.
    sweep(step);
    if (moving_ && hero().exists()) hero().moveBy(step);
    speed_ = play::dashSpeedAfter(speed_, dt);
    moved_ += step;
    QEL_LOGD("m_fMoveDistance-------%f", static_cast<double>(moved_));
}

void SkillHuben::sweep(float step) {
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    if (list == nullptr || !hero().exists()) return;
    const engine::Rect band = play::skillHitBand(hero().position(), valueAt(distances_, 1));
    list->forEachMonster([&](MonsterBase* monster) {
        if (!monster->getBodyRect().intersectsRect(band)) return;
        if (monster->getMonsterType() == kMonsterBoss) moving_ = false;
        if (!wasHit(monster)) {
            // Recording the monster first also takes a reference to it, so it stays alive while
            // the hit is handled.
            hit_.emplace_back(monster);
            monster->onHitComplete(damage_, heroStateOfSkill(id_), false);
        }
        // The flag is tested per monster, so those visited after a boss are not pushed, while
        // those visited before it in the same pass already were.
        if (moving_) monster->setPositionX(monster->getPositionX() + step);
    });
}

bool SkillHuben::wasHit(const MonsterBase* monster) const {
    return std::any_of(hit_.begin(), hit_.end(),
                       [monster](const engine::RefPtr<BaseControl>& hit) { return hit.get() == monster; });
}

void SkillHuben::burst() {
    if (!hero().exists()) return;
    const std::vector<float> e = play::grownRates(rates_, perLevel_, skillLevel(), 2);
    const play::DamageFloats attack = heroAttack();
    damage_[play::kDamageFire] = play::elementalPart(attack[play::kDamagePhysical], e[1], valueAt(elementalRates_, 1),
                                                     attack[play::kDamageFire], rage_);
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    if (list == nullptr) return;
    // The burst does not consult hit_, so a monster already struck by the sweep can be hit again.
    // A sweep width of 120 gives 240 here.
    const engine::Rect band = play::skillHitBand(hero().position(), 2.0f * valueAt(distances_, 1));
    list->forEachMonster([&](MonsterBase* monster) {
        if (monster->isDead() || !monster->getBodyRect().intersectsRect(band)) return;
        monster->onHitComplete(damage_, kDashBurstHitState, false);
        monster->setMonsterState(kMonsterWalk);
    });
}

void SkillHuben::changeSkillEffect() {
    unscheduleUpdate();
    if (ending_) return;
    // Start, loop and end share track 0, so the flag has to be set before the end animation plays:
    // onEffectComplete uses it to ignore the ends of the other two.
    ending_ = true;
    // Without an end animation no completion would follow, so the skill is removed directly.
    if (!replayEffect(0, entryAt(names_, kEnd), false)) delSkillEffect();
}

void SkillHuben::onEffectComplete(int /*track*/) {
    if (ending_) delSkillEffect();
}

void SkillHuben::delSkillEffect() {
    hero().setSkillCardsEnabled(true);
    fadeOutAndLeave(kFadeSeconds);
}

// Taken away early (the hero stopped, was hit or started another buff): the dash stops, and the
// HUD's skill cards, held back while it ran, come back.
void SkillHuben::destroySkillEffect() {
    // This neither fades nor removes the node; it only ends the dash's hold on the frames and the
    // cards.
    unscheduleUpdate();
    hero().setSkillCardsEnabled(true);
}
