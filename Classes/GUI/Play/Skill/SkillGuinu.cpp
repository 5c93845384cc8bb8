/*
 * Runs the guard as a chain of animations in which the end of one starts the next: appear, jump,
 * idle, with hurt returning to idle and death leading to removal. From the jump on, update
 * compares the guard's x with the hero's each frame and adjusts the hero's body width and guard
 * flag. Hits arrive through hurtCallback and lower hp_ until the death animation starts. The guard
 * changes state on the hero and the player model, so delSkillEffect has to undo it before the
 * fade.
 */
#include "GUI/Play/Skill/SkillGuinu.h"

#include "Config/HeroProperty.h"
#include "Engine/Actions.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Monster/MonsterTypes.h"
#include "GUI/Play/Rules/SkillValues.h"
#include "GUI/Play/Skill/SkillHeroPort.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Spine/mySpine.h"

namespace {

Player* player() { return EntityMgr::currentPlayer(); }

// The hero's base body size ("BodyRect" of its base properties); zero without a player.
engine::Size baseBody() {
    const Player* const owner = player();
    const HeroProperty* const model = owner != nullptr ? owner->getHeroProperty() : nullptr;
    return model != nullptr ? model->bodyRect : engine::Size();
}

play::WordPlacement guardWordPlacement() {
    play::WordPlacement placement;
    placement.damageY = SkillGuinu::kWordY;
    placement.damage = {SkillGuinu::kWordRise, SkillGuinu::kWordSeconds};
    return placement;
}

}  // namespace

SkillGuinu::~SkillGuinu() { unscheduleUpdate(); }

bool SkillGuinu::init() {
    if (!SkillBase::init()) return false;
    grownRate_ = grownEffectRates(1)[0];
    hp_ = play::guardHp(heroProperties()[0], grownRate_);
    names_ = animationNames();
    words_ = std::make_unique<play::FloatingWords>(this, guardWordPlacement());
    if (!finishInit()) return false;
    bossHit_ = false;
    return true;
}

void SkillGuinu::showSkillEffect() {
    mySpine* const skeleton = playEffect(effectFile(), entryAt(names_, kAppear), false, false);
    // The negative x scale mirrors the skeleton, while the size stays at 0.8 on both axes.
    if (skeleton != nullptr) skeleton->setScale(-kSkeletonScale, kSkeletonScale);
}

bool SkillGuinu::play(Animation animation, bool loop) {
    // The enum value serves as both the track and the index into names_, which lets
    // onEffectComplete tell from the track alone which animation ended.
    return replayEffect(static_cast<int>(animation), entryAt(names_, static_cast<std::size_t>(animation)), loop);
}

void SkillGuinu::onEffectComplete(int track) {
    switch (track) {
        case kAppear:
            play(kJump, false);
            runAction(engine::MoveBy::create(
                kJumpSeconds, engine::Vec2(bossHit_ ? kJumpDistanceAfterBoss : kJumpDistance, 0.0f)));
            // Updates start only now, so the hero's body keeps its width while the guard is still
            // appearing. The jump distance was fixed just above, so a boss struck by an "attack"
            // event shortens it to 30 only if that event came before the appear animation ended.
            scheduleUpdate();
            break;
        case kJump:
            play(kIdle, true);
            hero().setGuardActive(true);
            break;
        case kHurt:
            play(kIdle, true);
            break;
        case kDeath:
            delSkillEffect();
            break;
        default:
            break;
    }
}

void SkillGuinu::onEffectEvent(const std::string& name) {
    if (name == "attack") skillAttackCallback(damage_);
}

void SkillGuinu::skillAttackCallback(const play::DamageFloats& vector) {
    hitMonstersIn(ownHitBand(), vector, heroStateOfSkill(id_), [this](MonsterBase& monster, float /*dealt*/) {
        if (monster.getMonsterType() == kMonsterBoss) bossHit_ = true;
    });
}

void SkillGuinu::update(float /*dt*/) {
    if (leaving_ || !hero().exists()) return;
    Player* const owner = player();
    const float guardX = getPositionX();
    const float heroX = hero().position().x;
    if (guardX > heroX) {
        // The width is worked out from the base body, not from the current one, so the stretch
        // follows the distance and does not build up from frame to frame.
        if (owner != nullptr) owner->heroBodySize.width = play::guardedBodyWidth(baseBody().width, guardX, heroX);
        return;
    }
    hero().setGuardActive(false);
    if (owner != nullptr) owner->heroBodySize.width = baseBody().width;
    // With the guard at x = 500, a hero at 1140 is exactly 640 past it and the guard stays; at
    // 1141 it leaves.
    if (heroX - guardX > kLeaveBehindDistance) delSkillEffect();
}

void SkillGuinu::hurtCallback(const play::DamageInts& damage) {
    if (hp_ < 1) return;  // dying: the death animation plays once
    showBloodWord(damage);
    // The words above show the full hit even when it exceeds what is left: 50 HP less a total of
    // 80 gives -30, which the check at the top then treats as dying.
    hp_ -= play::guardHitTotal(damage);
    if (hp_ < 1) {
        hero().setGuardActive(false);
        // Removal normally waits for the death animation to end. A skeleton without that animation
        // would never report an end, so the guard leaves at once.
        if (!play(kDeath, false)) delSkillEffect();
    } else {
        play(kHurt, false);
    }
}

void SkillGuinu::showBloodWord(const play::DamageInts& damage) {
    int rank = 0;
    for (const SortHurt_Skill& word : play::sortByHurt(damage)) showBloodWordbySort(word, rank++);
}

void SkillGuinu::showBloodWordbySort(const SortHurt_Skill& word, int rank) {
    if (words_) words_->showBloodWordbySort(word.type, rank, word.value, false);
}

void SkillGuinu::restoreHeroBody() {
    if (Player* const owner = player()) owner->heroBodySize = baseBody();
}

void SkillGuinu::delSkillEffect() {
    // Both the end of the death animation and the distance check can lead here, and the flag keeps
    // a second call from starting another fade.
    if (leaving_) return;
    leaving_ = true;
    // Updates stop before the body is restored, otherwise a later frame could widen it again
    // during the fade.
    unscheduleUpdate();
    hero().setGuardActive(false);
    restoreHeroBody();
    fadeOutAndLeave(kFadeSeconds);
}
