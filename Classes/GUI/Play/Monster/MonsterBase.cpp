/*
 * Drives one monster through a battle: it is built from a configuration row, approaches the hero,
 * attacks, casts skills, flees, takes damage, dies and leaves. Per frame, the timed effects
 * advance first, then distance and contact choose a state, and setMonsterState turns that state
 * into animations. The skeleton's callbacks carry the action on: events inside an animation land
 * the blows, and the end of an animation picks the next state. Damage numbers come from the play::
 * rules, and both paths that lower HP end in onKilled once HP falls below 1. Death only starts an
 * animation; removal comes later, after a fade or when the hero has left the body behind. A
 * successful init must come first, since row values, skin and skeleton are set up there.
 */
#include "GUI/Play/Monster/MonsterBase.h"

#include <algorithm>
#include <utility>

#include "Common/QelActions.h"
#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "GUI/Notifications.h"
#include "GUI/Play/Bullet/BulletFactory.h"
#include "GUI/Play/Bullet/BulletGeneral.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/Monster/MonsterHeroPort.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/Rules/DamageInputs.h"
#include "GUI/Play/Rules/HeroLevelUp.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "Logic/Battle.h"
#include "Logic/BattleResultInfo.h"
#include "Logic/EntityMgr.h"
#include "Logic/IndexedValues.h"
#include "Logic/Mission.h"
#include "Logic/Player.h"
#include "Logic/Role.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace {

// Shared by all monsters and not owned. While it is null, the live hero port is used instead.
MonsterHeroPort* g_heroPort = nullptr;

// Hero property indexes the monsters read.
constexpr int kPropAttack = 1;
// Read as a percentage: a value of 25 turns 40 EXP into 40 * 1.25 = 50.
constexpr int kPropExpBonus = 18;
constexpr int kPropReflect = 25;

// AI distances and speeds.
constexpr float kBehindToWrap = -200.0f;   // a monster this far behind the hero comes around again
// Counted from the hero's x at that moment. With the hero at 5000, a monster at 4790 is 210
// behind, past the limit of 200, and is put at 7000.
constexpr float kWrapAhead = 2000.0f;
constexpr float kBehindToDrop = -300.0f;   // a dead monster this far behind the hero leaves
constexpr float kFleeSpeedFactor = 1.2f;
constexpr float kFleeDistance = 1000.0f;
constexpr float kSkillChancePercent = 60.0f;
constexpr float kFleeRatioStep = 0.1f;

// Reactions and effects.
constexpr float kKnockBackDistance = 400.0f;
constexpr float kKnockBackSeconds = 0.2f;
constexpr float kImmunityEffectSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr int kBulletZOrder = 10;
// An immunity is numbered as this value plus the damage type, both as a skill effect code and as a
// row id in the boss skill table, so type 2 is 34 in both places.
constexpr int kImmunityCodeFirst = 32;
const engine::Color3B kHeroSlowTint(103, 139, 240);

// Marks a configuration cell that holds nothing. It is also passed as the fallback when such a
// cell is read, so one comparison covers both cases.
constexpr const char* kNone = "NA";

const rapidjson::Value* animationRow(int id) {
    return ConfigDataCenter::findRow(ConfigDataCenter::instance()->animation(), id);
}

std::vector<std::string> splitText(const std::string& text, const char* delimiter) {
    std::vector<std::string> pieces;
    qel::QelString::split(pieces, text, delimiter);
    return pieces;
}

// Relies on the three skill states having consecutive numbers, as do the loop in init and the
// range test here.
bool isSkillState(int state) { return state >= kMonsterSkill1 && state <= kMonsterSkill3; }

mySpine* makeSkeleton(const std::string& stem) {
    return SpineCache::instance()->AddSpineByStem(stem);
}

}  // namespace

// Only the pointer is kept. The row has to outlive the monster, because the base move speed is
// read from it again whenever a slow starts or ends.
MonsterBase::MonsterBase(const rapidjson::Value* row) : row_(row) {}

MonsterBase::~MonsterBase() {
    // The skeleton is a child and goes with the monster, unless something else still holds it.
    if (skeleton_ != nullptr) {
        // Both listeners capture a raw this, so a skeleton that outlived the monster would
        // otherwise call into freed memory.
        skeleton_->setCompleteListener(nullptr);
        skeleton_->setEventListener(nullptr);
    }
}

// Replaces the hero for all monsters at once. The port must stay valid while it is installed;
// passing null goes back to the live one.
void MonsterBase::useHeroPort(MonsterHeroPort* port) { g_heroPort = port; }

MonsterHeroPort& MonsterBase::heroPort() { return g_heroPort != nullptr ? *g_heroPort : liveHeroPort(); }

MonsterHeroPort& MonsterBase::hero() const { return g_heroPort != nullptr ? *g_heroPort : liveHeroPort(); }

// --- Initialisation ------------------------------------------------------------------------------

bool MonsterBase::init() {
    if (!BaseControl::init()) {
        return false;
    }
    if (row_ == nullptr || !row_->IsObject()) {
        QEL_LOGE("MonsterBase::init: no monster row");
        return false;
    }
    const play::MonsterCombatStats stats = play::monsterStatsFromRow(row_);
    type_ = config::readInt(row_, cols::MonsterColumns::MonsterType);
    maxHp_ = stats.blood;
    // This only warns and init goes on. playTaopaoAni checks maxHp_ before it divides by it.
    if (maxHp_ < 1) {
        QEL_LOGW("monster %d: \"Blood\" %d below 1; it falls at the first hit",
                 config::readInt(row_, cols::MonsterColumns::ID), maxHp_);
    }
    attack_ = stats.attack;
    defence_ = stats.defence;
    critRate_ = stats.critRate;
    critAttack_ = stats.critAttack;
    dodgeRate_ = stats.dodgeRate;
    moveSpeed_ = config::readInt(row_, cols::MonsterColumns::MoveSpeed);
    attackInterval_ = config::readFloat(row_, cols::MonsterColumns::AttackTime);
    visionRadius_ = config::readInt(row_, cols::MonsterColumns::VisionRadius);

    const std::vector<int> skins =
        qel::QelUtils::ReadIntList(config::readStr(row_, cols::MonsterColumns::SkinIDList));
    skinCount_ = static_cast<int>(skins.size());
    // One skin is drawn per monster and fixes its animations, sizes and skills for its whole life.
    // A negative index is the sign of an empty list.
    const int pick = play::drawIndex(skinCount_);
    if (pick < 0) {
        QEL_LOGE("MonsterBase::init: monster %d lists no skin", config::readInt(row_, cols::MonsterColumns::ID));
        return false;
    }
    skinId_ = skins[static_cast<std::size_t>(pick)];
    const rapidjson::Value* const skin = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblMonsterSkin(), skinId_);
    if (skin == nullptr) {
        QEL_LOGE("MonsterBase::init: no skin row %d", skinId_);
        return false;
    }
    // The position in this list is the state number, so the order of ids in the skin row matters:
    // animationRowFor and the skill scan below index it by state.
    animationList_ = qel::QelUtils::ReadIntList(config::readStr(skin, cols::TblMonsterSkin::BaseAniList));
    attackType_ = config::readInt(skin, cols::TblMonsterSkin::AttackType);
    bodySize_ = qel::QelUtils::toSize(config::readStr(skin, cols::TblMonsterSkin::BodyRect));
    attackSize_ = qel::QelUtils::toSize(config::readStr(skin, cols::TblMonsterSkin::AttackRect));
    const std::string widths = config::readStr(skin, cols::TblMonsterSkin::SkillAttackRound, kNone);
    if (widths != kNone) {
        skillWidths_ = qel::QelUtils::ReadIntList(widths);
    }
    skillEffects_ = config::readStr(skin, cols::TblMonsterSkin::SkillEffect, kNone);
    skillCaptions_ = config::readStr(skin, cols::TblMonsterSkin::SkillNameImg, kNone);
    // Skills marked -1 or beyond the end of the list are left out, which closes the gaps. With
    // only the first and third present, position 1 means the third skill, and caption lines,
    // effect lines and skill widths are looked up by that position, not by the state number.
    for (int state = kMonsterSkill1; state <= kMonsterSkill3; ++state) {
        if (state < static_cast<int>(animationList_.size()) && animationList_[static_cast<std::size_t>(state)] != -1) {
            skillStates_.push_back(state);
        }
    }

    // The hero's EXP bonus and penetration are read once, here. A later change of either does not
    // reach a monster that already exists.
    MonsterHeroPort& h = hero();
    // A negative value of the table or the bonus never takes EXP away.
    exp_ = std::max(0, logic::truncToInt(config::readFloat(row_, cols::MonsterColumns::EXP) *
                                         (1.0f + play::valueAt(h.properties(), kPropExpBonus) / 100.0f)));
    penetration_ = play::penetrationFrom(h.properties());
    currentAttack_ = attack_;
    // Holds the defence after penetration. Code that raises or restores it starts again from
    // defence_, so penetration is not applied twice.
    currentDefence_ = play::penetratedDefence(defence_, penetration_);

    // Has to come before the first setMonsterState below, which can play nothing without a
    // skeleton.
    if (!buildSkeleton()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    if (type_ == kMonsterElite || type_ == kMonsterBoss) {
        notify::post(type_ == kMonsterElite ? NOTIFY_QIANGDILAIXI : NOTIFY_EDILAIXI);
        // Only elites and bosses are noted at creation. Without a current player the monster still
        // works, but nothing is recorded.
        if (Player* const player = EntityMgr::currentPlayer()) {
            player->getBattleResultInfo()->noteMonsterCreated(type_, skinId_);
        }
    }
    setMonsterState(kMonsterWalk);
    startPosition_ = getPosition();
    hp_ = maxHp_;
    // Creates the floating words. Until this call the word functions find words_ null and do
    // nothing.
    addBloodStatus();
    // Placed last, so a monster whose init failed above is not driven by update.
    scheduleUpdate();
    return true;
}

bool MonsterBase::buildSkeleton() {
    // The file named by the first row supplies the skeleton for all states. The other rows
    // contribute animation names, which therefore have to exist in that same file.
    const rapidjson::Value* const first = animationList_.empty() ? nullptr : animationRow(animationList_[0]);
    const std::string stem = config::readStr(first, cols::TblAnimation::AniFile);
    if (stem.empty()) {
        QEL_LOGE("MonsterBase::init: skin %d has no skeleton", skinId_);
        return false;
    }
    mySpine* const skeleton = makeSkeleton(stem);
    if (skeleton == nullptr) {
        return false;
    }
    // The extra node lets setMonsterState mirror the skeleton, and the effects hung beside it,
    // without scaling the monster node itself.
    skeletonHolder_ = engine::Node::create();
    addChild(skeletonHolder_, 1);
    skeleton_ = skeleton;
    skeletonHolder_->addChild(skeleton_);
    skeleton_->setCompleteListener(
        [this](const engine::skel::TrackEntry& entry, int /*loops*/) { onAnimationComplete(entry); });
    skeleton_->setEventListener([this](const engine::skel::TrackEntry& entry, const engine::skel::Event& event) {
        onAnimationEvent(entry, event);
    });
    return true;
}

// --- Per frame -----------------------------------------------------------------------------------

void MonsterBase::update(float dt) {
    // The order of the early exits matters. A dead monster only waits to be dropped, and without a
    // living hero the whole monster stands still, its effect timers included.
    MonsterHeroPort& h = hero();
    const bool heroAlive = h.exists() && h.isAlive();
    if (dead_) {
        if (heroAlive && getPositionX() - h.position().x < kBehindToDrop) {
            removeFromBattle();
        }
        return;
    }
    if (!heroAlive) {
        return;
    }
    // Runs before movement and attacks, so an effect that ends in this frame no longer influences
    // them; a finished slow, for example, gives back the full speed for this very step.
    bossSkillCallFunc(dt);
    if (dead_) {
        return;  // a poison tick may have killed it
    }
    const engine::Vec2 heroPosition = h.position();
    // The difference is signed and along x only, so a monster far ahead of the hero is left where
    // it is.
    if (getPositionX() - heroPosition.x < kBehindToWrap) {
        setPositionX(heroPosition.x + kWrapAhead);
    }
    // Fleeing skips contact, skill and attack handling, and their timers stand still. At a move
    // speed of 100 the monster covers 120 per second and needs about 8.3 seconds for the 1000,
    // then idles until the next frame chooses again.
    if (state_ == kMonsterFlee) {
        const float step = static_cast<float>(moveSpeed_) * dt * kFleeSpeedFactor;
        setPositionX(getPositionX() + step);
        fledDistance_ += step;
        if (fledDistance_ >= kFleeDistance) {
            setMonsterState(kMonsterIdle);
        }
        return;
    }
    if (!baseAttackLogic()) {
        if (getPosition().distance(heroPosition) <= static_cast<float>(visionRadius_)) {
            if (state_ == kMonsterIdle) {
                setMonsterState(kMonsterWalk);
            }
            // A separate test rather than an else, so a monster that has just changed from idle to
            // walk already moves in this frame.
            if (state_ == kMonsterWalk) {
                setPositionX(getPositionX() - static_cast<float>(moveSpeed_) * dt);
            }
        } else if (state_ != kMonsterIdle) {
            // Beyond the vision radius this replaces whatever state is active; flee and death have
            // already returned above.
            setMonsterState(kMonsterIdle);
        }
    } else {
        // Counts all time in contact, including swings and reactions, whereas attackTimer_ below
        // advances only while the monster is not busy.
        skillTimer_ += dt;
        // The range test needs the reaction states from stunned to launched to be numbered
        // consecutively.
        const bool busy = state_ == kMonsterAttack || (state_ >= kMonsterStunned && state_ <= kMonsterLaunched);
        if (!busy) {
            bool cast = false;
            if (skillTimer_ >= skillPeriod_) {
                // Restarted before the chance is drawn, so a failed draw costs a full period
                // before the next try.
                skillTimer_ = 0.0f;
                if (canCastSkill() && play::chanceAtMost(play::drawUniform(), kSkillChancePercent)) {
                    cast = playSkillAni();
                }
            }
            attackTimer_ += dt;
            if (attackTimer_ >= attackInterval_) {
                // Restarted even if a skill was cast in this frame. When both are due together the
                // skill wins and the swing is given up, not postponed.
                attackTimer_ = 0.0f;
                if (!cast) {
                    setMonsterState(kMonsterAttack);
                }
            } else if (state_ != kMonsterIdle && !cast) {
                // Between swings the monster rests in idle. The cast test keeps a skill started a
                // few lines above from being replaced at once.
                setMonsterState(kMonsterIdle);
            }
        }
    }
    // Comes last, so a flight can override the swing or skill chosen in this frame.
    playTaopaoAni();
}

void MonsterBase::playTaopaoAni() {
    if (hp_ <= 0 || maxHp_ <= 0 || state_ == kMonsterFlee) {
        return;
    }
    const float ratio = static_cast<float>(hp_) / static_cast<float>(maxHp_);
    // Nonzero attack types count as ranged and break off earlier and more often. With 200 maximum
    // HP a ranged monster may flee from 120 HP down with a 40 percent chance, the others from 100
    // HP down with 30 percent.
    const bool ranged = attackType_ != 0;
    const float threshold = ranged ? 0.6f : 0.5f;
    const float chancePercent = ranged ? 40.0f : 30.0f;
    if (ratio > threshold || ratio - lastFleeRatio_ < kFleeRatioStep) {
        return;
    }
    // Stored before the draw, so an unsuccessful draw also updates it.
    lastFleeRatio_ = ratio;
    if (play::chanceAtMost(play::drawUniform(), chancePercent)) {
        // The counter has to start at zero for each flight, or the distance of an earlier one
        // would shorten it.
        fledDistance_ = 0.0f;
        setMonsterState(kMonsterFlee);
    }
}

void MonsterBase::bossSkillCallFunc(float dt) {
    // advance() reports the moment a timer runs out, or a poison tick falls due. The blocks then
    // rebuild the value from its base instead of undoing a change, so effects applied repeatedly
    // leave no remainder.
    if (slowTimer_.advance(dt)) {
        moveSpeed_ = config::readInt(row_, cols::MonsterColumns::MoveSpeed);
    }
    if (heroAttackSpeedTimer_.advance(dt)) {
        heroAttackSpeed_ = 0.0f;
        // The hero's change and the monster's own are kept apart and added to 1. With -0.5 from
        // the hero and 0.5 of its own the scale is 1.0; once the hero's part ends it becomes 1.5.
        setTimeScale(ownAttackSpeed_ + 1.0f);
        if (skeleton_ != nullptr) {
            skeleton_->setColor(engine::Color3B(255, 255, 255));
        }
    }
    // The state is tested too, since something else may have replaced the stun before its time was
    // up, and that state must not be cut short.
    if (stunTimer_.advance(dt) && state_ == kMonsterStunned) {
        setMonsterState(kMonsterWalk);
    }
    // Poison can kill. The timers after it are then skipped, and update tests dead_ again after
    // this call.
    if (poison_.advance(dt)) {
        ZhongduHurt();
        if (dead_) {
            return;
        }
    }
    if (immunityTimer_.advance(dt)) {
        // Clearing all flags is enough, because setSkillEffect grants one immunity at a time.
        immune_ = play::DamageFlags{};
        removeImmunityMarker();
    }
    if (ownAttackSpeedTimer_.advance(dt)) {
        ownAttackSpeed_ = 0.0f;
        setTimeScale(heroAttackSpeed_ + 1.0f);
    }
    if (attackUpTimer_.advance(dt)) {
        currentAttack_[play::kDamagePhysical] = attack_[play::kDamagePhysical];
    }
    if (defenceUpTimer_.advance(dt)) {
        // Without the factor argument this gives the same value as init did.
        currentDefence_ = play::penetratedDefence(defence_, penetration_);
    }
    if (reductionTimer_.advance(dt)) {
        reduction_ = 0.0f;
    }
    if (controlImmunityTimer_.advance(dt)) {
        hitLock_ = 0;
        // The skill that began the immunity plays its closing part, if the monster is still in it.
        if (state_ == lastSkillState_ && !skillFinished_) {
            // Passing the current state again is what makes setMonsterState choose the "_3"
            // animation.
            setMonsterState(lastSkillState_);
        }
    }
}

// --- State machine -------------------------------------------------------------------------------

void MonsterBase::setTimeScale(float scale) {
    // Kept even outside a swing, because setMonsterState applies it when the next attack begins.
    timeScale_ = scale;
    // A swing under way follows at once, so a swing slowed to a stop goes on when the slow ends.
    if (state_ == kMonsterAttack && skeleton_ != nullptr) {
        skeleton_->setTimeScale(timeScale_);
    }
}

const rapidjson::Value* MonsterBase::animationRowFor(int state) const {
    // Two states have no entry of their own: launched borrows the knock-back row and flee borrows
    // the walk row. An index outside the list gives null, which the caller has to handle.
    const int index = state == kMonsterLaunched ? kMonsterKnockBack : state == kMonsterFlee ? kMonsterWalk : state;
    if (index < 0 || index >= static_cast<int>(animationList_.size())) {
        return nullptr;
    }
    return animationRow(animationList_[static_cast<std::size_t>(index)]);
}

void MonsterBase::setMonsterState(int state) {
    // Once dead_ is set, late callbacks and hits cannot bring the monster out of its death
    // animation.
    if (dead_ && state != kMonsterDie) {
        return;
    }
    // These two values are only stored; animation and hitLock_ stay as they were.
    if (state == kMonsterStateNone || state == kMonsterStateRecord) {
        state_ = state;
        return;
    }
    // Needed further down, where a skill state entered a second time in a row plays its closing
    // part.
    const int previous = state_;
    state_ = state;
    // Levels 1 and 3 block stuns, slows and hit reactions, while 2 and 0 do not. Level 3 is set by
    // effect code 26 and, like the others, is overwritten by the next state change.
    hitLock_ = state == kMonsterHit ? 2
               : (state == kMonsterKnockBack || state == kMonsterKnockDown || state == kMonsterStunned ||
                  state == kMonsterLaunched)
                   ? 1
                   : 0;
    // Flee and the opening of a three-part skill leave this empty, so onAnimationComplete ignores
    // the animations they finish.
    finalAnimation_.clear();
    const rapidjson::Value* const row = animationRowFor(state);
    if (skeleton_ == nullptr || row == nullptr) {
        // The state is kept although nothing plays, so no end of animation will follow. A monster
        // that dies this way never reaches deadParticle and leaves through the drop distance in
        // update, where removeFromBattle still gives the kill credit.
        QEL_LOGW("MonsterBase::setMonsterState: skin %d has no animation for state %d", skinId_, state);
        if (isSkillState(state)) {
            skillFinished_ = true;
        }
        return;
    }
    // Changes of attack speed affect swings only; walking, reactions and skills run at normal
    // speed.
    skeleton_->setTimeScale(state == kMonsterAttack ? timeScale_ : 1.0f);
    skeletonHolder_->setScaleX(state == kMonsterFlee ? -1.0f : 1.0f);
    // Puts the bones back to their starting pose, so parts the next animation does not move keep
    // nothing from the last one.
    skeleton_->setToSetupPose();
    // The state number serves as the track number below, so a new state does not overwrite the old
    // track. Without this call both would play together, along with whatever was still queued.
    skeleton_->clearTracks();
    const std::string name = config::readStr(row, cols::TblAnimation::AniName);
    const bool loop = config::readInt(row, cols::TblAnimation::isLoop) != 0;
    switch (state) {
    case kMonsterKnockBack:
        // A base name N is queued as N1, then N2 three times, then N3. Only the end of N3 counts
        // as the end of the state.
        skeleton_->setAnimation(state, name + "1", false);
        for (int i = 0; i < 3; ++i) {
            skeleton_->addAnimation(state, name + "2", false);
        }
        skeleton_->addAnimation(state, name + "3", false);
        finalAnimation_ = name + "3";
        break;
    case kMonsterKnockDown: {
        // The fall opens with the animation of the hit state, and the knock-down animation follows
        // it on the same track.
        const std::string fall = config::readStr(animationRowFor(kMonsterHit), cols::TblAnimation::AniName);
        skeleton_->setAnimation(state, fall, false);
        skeleton_->addAnimation(state, name, loop);
        finalAnimation_ = name;
        break;
    }
    case kMonsterLaunched:
        skeleton_->setAnimation(state, name + "1", false);
        skeleton_->addAnimation(state, name + "2", true);
        break;
    case kMonsterFlee:
        skeleton_->setAnimation(state, name, true);
        break;
    case kMonsterSkill1:
    case kMonsterSkill2:
    case kMonsterSkill3:
        // A value of 3 marks a skill in three parts. On first entry N_1 plays and N_2 loops for as
        // long as the state lasts; entering the same state again plays N_3. In this file that
        // second entry comes from the end of the control immunity in bossSkillCallFunc.
        if (config::readInt(row, cols::TblAnimation::AniArrCount) == 3) {
            if (previous == state) {
                skeleton_->setAnimation(state, name + "_3", false);
                finalAnimation_ = name + "_3";
                skillFinished_ = true;
            } else {
                skeleton_->setAnimation(state, name + "_1", false);
                skeleton_->addAnimation(state, name + "_2", true);
                lastSkillState_ = state;
                skillFinished_ = false;
            }
        } else {
            // A skill in one piece is finished as soon as it starts, so the end of its only
            // animation releases the state.
            skeleton_->setAnimation(state, name, loop);
            finalAnimation_ = name;
            skillFinished_ = true;
        }
        break;
    default:
        // A looping animation reports its end after each round. onAnimationComplete ignores that
        // for idle and walk, but uses it to end a stun that has no timer.
        skeleton_->setAnimation(state, name, loop);
        finalAnimation_ = name;
        break;
    }
    // A three-part skill passes here on both entries, so its sound is started for the opening and
    // again for the closing.
    if (state == kMonsterAttack || state == kMonsterDie || isSkillState(state)) {
        const std::string sound = config::readStr(row, cols::TblAnimation::SoundId, kNone);
        if (!sound.empty() && sound != kNone) {
            SoundManage::instance()->playSound(sound);
        }
    }
}

void MonsterBase::onAnimationComplete(const engine::skel::TrackEntry& entry) {
    // setMonsterState uses the state as the track index, which is why the two can be compared
    // here.
    const int track = entry.getTrackIndex();
    if (track != state_ || entry.getAnimationName() != finalAnimation_) {
        return;  // an opening part of a sequence, or a track the monster has left
    }
    // Holds a reference until the callback returns, so the monster cannot be freed while its own
    // method is running.
    const engine::RefPtr<MonsterBase> keep(this);
    switch (track) {
    case kMonsterAttack:
        // Still in contact, it waits in idle for the next interval; otherwise it resumes its
        // approach. Finished skills take the same choice below.
        setMonsterState(baseAttackLogic() ? kMonsterIdle : kMonsterWalk);
        break;
    case kMonsterHit:
    case kMonsterKnockBack:
    case kMonsterKnockDown:
        setMonsterState(kMonsterWalk);
        break;
    case kMonsterStunned:
        // A stun given by a hit's reaction has no timer of its own: it lasts one stun loop.
        if (!stunTimer_.running()) {
            setMonsterState(kMonsterWalk);
        }
        break;
    case kMonsterDie:
        deadParticle();
        break;
    case kMonsterSkill1:
    case kMonsterSkill2:
    case kMonsterSkill3:
        if (skillFinished_) {
            setMonsterState(baseAttackLogic() ? kMonsterIdle : kMonsterWalk);
        }
        break;
    default:
        break;
    }
}

void MonsterBase::onAnimationEvent(const engine::skel::TrackEntry& /*entry*/, const engine::skel::Event& event) {
    if (event.data == nullptr) {
        return;
    }
    const engine::RefPtr<MonsterBase> keep(this);
    const std::string& name = event.name();
    // Handled before the dead_ test, so a death animation can shake the screen as well.
    if (name == "shakescreen") {
        if (PlayForm* const form = PlayForm::getInstance()) {
            if (MapControl* const map = form->getMapControl()) {
                qel::QelActions::shakeScreenAction(map);
            }
        }
        return;
    }
    // From here on the events deal damage or grant effects, which a dead monster must no longer
    // do.
    if (dead_) {
        return;
    }
    const bool inSkill = isSkillState(state_);
    // Swings and skills share this event name, so the state decides what it means. The same goes
    // for "effect_attack", which launches a projectile from a swing but runs the effects of a
    // skill.
    if (name == "attack") {
        if (state_ == kMonsterAttack) {
            meleeHit();
        } else if (inSkill) {
            runSkillEffect();
        }
    } else if (name == "mianyi") {
        if (inSkill) {
            runSkillEffect();
        }
    } else if (name == "effect_attack") {
        if (inSkill) {
            runSkillEffect();
        } else if (state_ == kMonsterAttack) {
            fireProjectile();
        }
    }
}

// --- Contact -------------------------------------------------------------------------------------

engine::Rect MonsterBase::getBodyRect() const {
    // The rectangle lies to the left of and below the position: at (500, 300) a body of 100 by 200
    // covers x 400 to 500 and y 100 to 300.
    return engine::Rect(getPositionX() - bodySize_.width, getPositionY() - bodySize_.height, bodySize_.width,
                        bodySize_.height);
}

bool MonsterBase::touchesHero(float width) const {
    const MonsterHeroPort& h = hero();
    if (!h.exists()) {
        return false;
    }
    // The reach extends to the left, the side the monster walks toward, while the hero's body is
    // centred on its position. A monster at x 500 with width 150 reaches 350; a hero at 320 who is
    // 80 wide covers 280 to 360, so they overlap along x, and the heights decide the rest.
    const engine::Rect area(getPositionX() - width, getPositionY(), width, attackSize_.height);
    const engine::Size body = h.bodySize();
    const engine::Vec2 centre = h.position();
    const engine::Rect heroBody(centre.x - body.width / 2, centre.y - body.height / 2, body.width, body.height);
    return area.intersectsRect(heroBody);
}

bool MonsterBase::baseAttackLogic() const { return touchesHero(attackSize_.width); }

bool MonsterBase::skillAttackLogic() const {
    // currentSkill_ is a position among the skills present. Outside the list of widths the answer
    // is no contact, so such a skill plays but its damage effects do nothing.
    if (currentSkill_ < 0 || currentSkill_ >= static_cast<int>(skillWidths_.size())) {
        QEL_LOGW("MonsterBase::skillAttackLogic: skin %d has no width for skill %d", skinId_, currentSkill_);
        return false;
    }
    return touchesHero(static_cast<float>(skillWidths_[static_cast<std::size_t>(currentSkill_)]));
}

// --- Attacks -------------------------------------------------------------------------------------

void MonsterBase::meleeHit() {
    MonsterHeroPort& h = hero();
    // Contact is tested again at the moment of the blow, because the hero may have moved away
    // since the swing began.
    if (!h.exists() || !h.isAlive() || !baseAttackLogic()) {
        return;
    }
    // Swings and projectiles use the base attack_. The raised currentAttack_ is read by
    // skillDamage alone.
    const play::MonsterStrike strike =
        play::rollMonsterStrike(attack_[play::kDamagePhysical], critRate_, critAttack_);
    const float taken = h.hurt(skinId_, strike.vector, kMonsterAttack, strike.critical, type_);
    fanshangCallFunc(taken);
}

void MonsterBase::fireProjectile() {
    engine::Node* const layer = getParent();
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    // Tested before the bullet is created, so none is made that has no layer to fly in or no list
    // to be entered in.
    if (layer == nullptr || list == nullptr) {
        return;
    }
    // Strength and critical are rolled at launch and travel with the bullet, so nothing that
    // happens to the monster during the flight changes them.
    const play::MonsterStrike strike =
        play::rollMonsterStrike(attack_[play::kDamagePhysical], critRate_, critAttack_);
    BulletGeneral* const bullet = BulletFactory::instance()->Create(this, skinId_, strike.vector, strike.critical, type_);
    if (bullet == nullptr) {
        return;
    }
    // The bone position is an offset from the monster, while the bullet becomes a child of the
    // monster's parent, so the two are added. As a sibling, the bullet does not follow the
    // monster's later movement.
    bullet->setPosition(getPosition() + skeleton_->getBonePosition("effect_attack"));
    layer->addChild(bullet, kBulletZOrder);
    list->addBulletWidget(bullet);
}

bool MonsterBase::canCastSkill() const {
    return !skillStates_.empty() && !skillEffects_.empty() && skillEffects_ != kNone && !skillCaptions_.empty() &&
           skillCaptions_ != kNone;
}

bool MonsterBase::playSkillAni() {
    if (!canCastSkill()) {
        return false;
    }
    // canCastSkill has ruled out an empty list, so k is a valid position.
    const int k = play::drawIndex(static_cast<int>(skillStates_.size()));
    const std::vector<std::string> captionLines = splitText(skillCaptions_, "\n");
    const std::vector<std::string> effectLines = splitText(skillEffects_, "\n");
    if (k >= static_cast<int>(captionLines.size()) || k >= static_cast<int>(effectLines.size())) {
        QEL_LOGE("MonsterBase::playSkillAni: skin %d has no caption or effect line %d", skinId_, k);
        return false;
    }
    const std::vector<std::string> captions = splitText(captionLines[static_cast<std::size_t>(k)], "|");
    const std::vector<std::string> variants = splitText(effectLines[static_cast<std::size_t>(k)], "|");
    // The variant is drawn over the captions and must then exist among the effects too, so the
    // name shown belongs to the effects that run.
    const int v = play::drawIndex(static_cast<int>(captions.size()));
    if (v < 0 || v >= static_cast<int>(variants.size())) {
        QEL_LOGE("MonsterBase::playSkillAni: skin %d skill %d has no effect variant %d", skinId_, k, v);
        return false;
    }
    const std::vector<std::string> entries = splitText(variants[static_cast<std::size_t>(v)], "&");
    // Filled now but used later, when events of the skill animation call runSkillEffect. Entries
    // without numbers are dropped, so the lists kept here are not empty.
    currentEffects_.clear();
    for (const std::string& entry : entries) {
        std::vector<float> numbers = qel::QelUtils::ReadFloatList(entry);
        if (!numbers.empty()) {
            currentEffects_.push_back(std::move(numbers));
        }
    }
    currentSkill_ = k;
    setMonsterState(skillStates_[static_cast<std::size_t>(k)]);
    if (PlayForm* const form = PlayForm::getInstance()) {
        form->showBossSkillName(captions[static_cast<std::size_t>(v)], entries);
    }
    QEL_LOGD("MonsterBase::playSkillAni==%d", k);
    // True tells update that a skill has taken over, so it starts no swing and does not return to
    // idle in this frame.
    return true;
}

void MonsterBase::runSkillEffect() {
    // Works on a copy, so the loop stays valid even if an effect leads to currentEffects_ being
    // replaced.
    const std::vector<std::vector<float>> effects = currentEffects_;
    for (const std::vector<float>& numbers : effects) {
        // Damage reflected by the hero during one effect can kill the monster; the remaining
        // effects are then dropped.
        if (dead_) {
            return;
        }
        setSkillEffect(numbers);
    }
}

void MonsterBase::setSkillEffect(const std::vector<float>& numbers) {
    if (numbers.empty()) {
        return;
    }
    // The first number selects the effect and up to three parameters follow, with 0 for those
    // missing. Codes outside the branches below are ignored.
    const int code = logic::truncToInt(numbers[0]);
    const float a = numbers.size() > 1 ? numbers[1] : 0.0f;
    const float b = numbers.size() > 2 ? numbers[2] : 0.0f;
    const float c = numbers.size() > 3 ? numbers[3] : 0.0f;
    MonsterHeroPort& h = hero();
    // Effects aimed at the hero need one who is present and alive. Effects on the monster itself
    // do not ask for this.
    const bool heroHere = h.exists() && h.isAlive();
    // A timed effect of no positive duration would never end: it is not applied.
    const auto timed = [&](float seconds) {
        if (seconds > 0.0f) {
            return true;
        }
        QEL_LOGW("MonsterBase::setSkillEffect: skin %d code %d has no duration", skinId_, code);
        return false;
    };
    // Codes 0 to 4 are the damage type itself, with a as the percentage.
    if (code >= 0 && code <= 4) {
        if (heroHere) {
            skillDamage(code, a, 0.0f);
        }
    } else if (code == 5) {
        if (heroHere) {
            h.reduceAttack(-(a / 100.0f), b);
        }
    } else if (code >= 10 && code <= 14) {
        if (heroHere) {
            // The second digit is the damage type, so code 12 lowers the hero's defence against
            // type 2. The percentage is passed on as a negative share: 20 becomes -0.2.
            h.reduceDefence(code - 10, -(a / 100.0f), b);
        }
    } else if (code == 15) {
        if (timed(b)) {
            // Starts from the base attack, so casting again replaces the raise instead of adding
            // to it. An attack of 200 with a = 25 gives 250.
            const float raised = static_cast<float>(attack_[play::kDamagePhysical]) * (1.0f + a / 100.0f);
            currentAttack_[play::kDamagePhysical] = std::max(0, logic::truncToInt(raised));
            attackUpTimer_.start(b);
        }
    } else if (code >= 20 && code <= 24) {
        if (timed(b)) {
            // All five codes do the same: the factor goes to the whole defence set, whichever code
            // was named. It is kept from falling below 0.
            currentDefence_ = play::penetratedDefence(defence_, penetration_, std::max(0.0f, 1.0f + a / 100.0f));
            defenceUpTimer_.start(b);
        }
    } else if (code == 25) {
        if (heroHere) {
            h.stun(a);
        }
    } else if (code == 26) {
        if (timed(a)) {
            // Level 3 makes the monster ignore stuns, slows and hit reactions. The end of the
            // timer resets it and, for a three-part skill, starts the closing part.
            hitLock_ = 3;
            controlImmunityTimer_.start(a);
        }
    } else if (code == 27) {
        // Heals a share of the maximum, not of the HP lost: 5 percent of 2000 is 100.
        AddBloodFunc(logic::truncToInt(static_cast<double>(maxHp_) * a / 100.0));
        showBattleStatusWord(kStatusHealOverTime);
    } else if (code == 28) {
        if (heroHere) {
            // Here the parameters move along by one: a is the damage type, b the percentage and c
            // the share of the damage returned to the monster as HP.
            skillDamage(logic::truncToInt(a), b, c);
        }
    } else if (code == 29) {
        if (timed(b)) {
            reduction_ = a / 100.0f;
            reductionTimer_.start(b);
        }
    } else if (code == 30) {
        if (heroHere) {
            h.knockBack();
        }
    } else if (code == 31) {
        if (timed(b)) {
            // Stored apart from the hero's change, so whichever ends first leaves the other in
            // force.
            ownAttackSpeed_ = a / 100.0f;
            ownAttackSpeedTimer_.start(b);
            setTimeScale(1.0f + heroAttackSpeed_ + ownAttackSpeed_);
        }
    } else if (code >= kImmunityCodeFirst && code < kImmunityCodeFirst + play::kDamageTypeCount) {
        if (timed(a)) {
            // A new immunity replaces the previous one, so the flags, the single timer and the
            // marker all refer to the same damage type.
            immune_ = play::DamageFlags{};
            immune_[static_cast<std::size_t>(code - kImmunityCodeFirst)] = true;
            immunityTimer_.start(a);
            setImmunityMarker(code);
        }
    }
}

void MonsterBase::skillDamage(int type, float percent, float drainPercent) {
    // Effect code 28 takes the type from configuration, so it can lie outside the range and has to
    // be stopped before it is used.
    if (type < 0 || type >= play::kDamageTypeCount) {
        QEL_LOGW("MonsterBase::skillDamage: skin %d names damage type %d", skinId_, type);
        return;
    }
    if (!skillAttackLogic()) {
        return;
    }
    // A negative percentage counts as 0, so a skill cannot ask for negative damage.
    const play::DamageInts vector =
        play::monsterSkillVector(type, currentAttack_[play::kDamagePhysical], std::max(0.0f, percent));
    // A skill blow is passed as not critical, unlike the swings, which roll for it.
    const float taken = hero().hurt(skinId_, vector, state_, false, type_);
    // Reflection comes before the drain. If it kills the monster, setMonsterGetBlood finds dead_
    // set and heals nothing.
    fanshangCallFunc(taken);
    if (drainPercent > 0.0f) {
        setMonsterGetBlood(play::lifeDrainHeal(taken, drainPercent));
    }
}

// --- Effects of the hero -----------------------------------------------------------------------

void MonsterBase::setMonsterXuanyun(float duration) {
    // A stun already running is not extended, and bosses are not stunned at all.
    if (dead_ || type_ == kMonsterBoss || hitLock_ == 1 || hitLock_ == 3 || stunTimer_.running() ||
        duration <= 0.0f) {
        return;
    }
    // The timer has to run before the stun animation ends, or onAnimationComplete would take this
    // for an untimed stun and end it after one loop.
    stunTimer_.start(duration);
    setMonsterState(kMonsterStunned);
    showBattleStatusWord(kStatusStunned);
}

void MonsterBase::setMonsterMoveSpeed(float factor, float duration) {
    if (dead_ || hitLock_ == 1 || hitLock_ == 3 || duration <= 0.0f) {
        return;
    }
    // Based on the row rather than on the present speed, so repeated slows do not add up: 100 with
    // factor 0.5 gives 50 both times. A factor of 0 or less stops the monster.
    const float base = static_cast<float>(config::readInt(row_, cols::MonsterColumns::MoveSpeed));
    moveSpeed_ = logic::truncToInt(base * std::max(0.0f, factor));
    slowTimer_.start(duration);
}

void MonsterBase::setMonsterAttackSpeed_Hero(float value, float duration) {
    if (dead_ || hitLock_ == 1 || hitLock_ == 3 || duration <= 0.0f) {
        return;
    }
    showBattleStatusWord(kStatusAttackSpeedChanged);
    heroAttackSpeed_ = value;
    setTimeScale(1.0f + value + ownAttackSpeed_);
    heroAttackSpeedTimer_.start(duration);
    if (skeleton_ != nullptr) {
        skeleton_->setColor(kHeroSlowTint);
    }
}

void MonsterBase::setMonsterZhongdu(float period, int ticks, float percent) {
    // Poison does not look at hitLock_, so it also works on a monster that ignores stuns and
    // slows.
    if (dead_ || period <= 0.0f || ticks <= 0) {
        return;
    }
    // The damage per tick is fixed now from the maximum HP and the hero's present attack; later
    // changes of that attack do not alter it. A new poisoning replaces the amount.
    poisonTick_ = play::poisonTickDamage(static_cast<float>(maxHp_), percent,
                                         play::valueAt(hero().properties(), kPropAttack));
    poison_.start(ticks, period);
}

// --- Damage taken --------------------------------------------------------------------------------

float MonsterBase::onHitComplete(const play::DamageFloats& vector, int attackerRoleState, bool critical) {
    if (dead_) {
        return 0.0f;
    }
    const engine::RefPtr<MonsterBase> keep(this);
    const MonsterHeroPort& h = hero();
    const play::MonsterDefence defence{currentDefence_, immune_, reduction_};
    // Built before hp_ changes, so the rules see the HP from before the hit.
    const play::MonsterHitContext context =
        play::hitContextFrom(h.properties(), h.setBonus(), h.hp(), attackerRoleState == kRoleAttack,
                             static_cast<float>(hp_), static_cast<float>(maxHp_));
    const play::DamageResult result = play::monsterDamageTaken(vector, defence, context);
    calcMonsterHurtMianyi(result.immune);
    showHurtDefenseStatus(vector, result.values);
    showBloodWord(result.values, critical);
    // Records the full calculated damage, even where it exceeds the HP that was left.
    setBattleInfo(result.values);
    // Subtracted in 64 bits and then clamped, so a huge hit cannot wrap around to positive HP. The
    // result may be below zero.
    hp_ = logic::clampToInt(static_cast<long long>(hp_) - result.total);
    // One immune part is enough to suppress the hurt particle, even if other parts did damage.
    if (!result.anyImmune()) {
        hurtParticle(attackerRoleState);
    }
    refreshBloodBar();
    if (hp_ < 1) {
        onKilled();
        // The caller also gets the full damage: a hit of 100 on a monster with 30 HP returns 100.
        // Leaving here skips the hit reaction.
        return static_cast<float>(result.total);
    }
    hitReaction(attackerRoleState);
    return static_cast<float>(result.total);
}

void MonsterBase::hitReaction(int attackerRoleState) {
    // The damage has already been counted by now; this lock only keeps the monster from being
    // moved or interrupted.
    if (type_ == kMonsterBoss || hitLock_ == 1 || hitLock_ == 3) {
        return;
    }
    if (attackerRoleState == kRoleSkillLast) {
        // No timer is started here, so unless one is already running the stun ends after one round
        // of its animation.
        setMonsterState(kMonsterStunned);
        showBattleStatusWord(kStatusStunned);
    } else if (attackerRoleState == kRoleSkillDash) {
        setMonsterState(kMonsterLaunched);
        showBattleStatusWord(kStatusKnockedBack);
    } else if (attackerRoleState == kRoleSkillGuard) {
        setMonsterState(kMonsterKnockBack);
        showBattleStatusWord(kStatusKnockedBack);
        // Pushes to the right, away from the approach direction, as an action that runs beside the
        // state's own animation.
        runAction(engine::MoveBy::create(kKnockBackSeconds, engine::Vec2(kKnockBackDistance, 0.0f)));
    }
}

void MonsterBase::calcMonsterHurtMianyi(const play::DamageFlags& zeroed) {
    for (int type = 0; type < play::kDamageTypeCount; ++type) {
        // Status words for immunity have to be numbered in the order of the damage types, since
        // the type is added to the first of them.
        if (zeroed[static_cast<std::size_t>(type)]) {
            showImmunityEffect(type);
            showBattleStatusWord(kStatusImmuneFirst + type);
        }
    }
}

void MonsterBase::fanshangCallFunc(float damage) {
    if (dead_ || damage <= 0.0f) {
        return;
    }
    // Takes the damage the hero actually suffered. The returned part is booked as physical and
    // goes straight to loseHp, so the monster's defence, reduction and immunities do not lessen
    // it.
    const int reflected = play::rollReflect(damage, play::valueAt(hero().properties(), kPropReflect));
    if (reflected <= 0) {
        return;
    }
    play::DamageInts results{};
    results[play::kDamagePhysical] = reflected;
    setBattleInfo(results);
    showBloodWord(results, false);
    loseHp(reflected);
}

void MonsterBase::ZhongduHurt() {
    if (dead_) {
        return;
    }
    // Only the immunity flags are passed, so defence and damage reduction play no part in a poison
    // tick.
    const play::DamageResult result = play::poisonTickResult(poisonTick_, immune_);
    calcMonsterHurtMianyi(result.immune);
    setBattleInfo(result.values);
    showBloodWord(result.values, false);
    loseHp(result.values[play::kDamagePoison]);
}

void MonsterBase::loseHp(int amount) {
    // A negative amount counts as 0 and cannot heal. Losses on this path cause no hit reaction.
    hp_ = logic::clampToInt(static_cast<long long>(hp_) - std::max(0, amount));
    refreshBloodBar();
    if (hp_ < 1) {
        onKilled();
    }
}

void MonsterBase::setMonsterGetBlood(float amount) {
    if (dead_) {
        return;
    }
    AddBloodFunc(logic::truncToInt(amount));
    showBattleStatusWord(kStatusHeal);
}

void MonsterBase::AddBloodFunc(int amount) {
    if (dead_ || amount <= 0) {
        return;
    }
    // Added in 64 bits and capped at the maximum. The word below still shows the full amount: at
    // 950 of 1000 HP, a heal of 100 shows 100 and ends at 1000.
    hp_ = std::min(maxHp_, logic::clampToInt(static_cast<long long>(hp_) + amount));
    showAddBloodWord(amount);
    addBloodParticle();
    refreshBloodBar();
}

void MonsterBase::setBattleInfo(const play::DamageInts& results) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    player->getBattleResultInfo()->addDamageDealt(std::vector<float>(results.begin(), results.end()), type_);
}

// --- Death ---------------------------------------------------------------------------------------

void MonsterBase::onKilled() {
    // Guards the rewards below, so a second fatal loss cannot pay EXP again.
    if (dead_) {
        return;
    }
    hideBloodBar();
    if (Player* const player = EntityMgr::currentPlayer()) {
        // In the main mode the EXP goes to the hero at once and may raise the level; in the other
        // mode handled here it is only added up on the battle.
        if (player->gameModel == play::kModelMain) {
            calcHeroLevelAndEXP(*player);
        } else if (player->gameModel == play::kModelJY) {
            int& gained = player->getBattle()->expGainedInBattle;
            gained = logic::clampToInt(static_cast<long long>(gained) + exp_);
        }
        // Normal monsters are counted now; elites and bosses are counted in giveKillCredit.
        if (type_ == kMonsterNormal) {
            player->chengjiuLogic(1, 1);
        }
    }
    // Set before the state change; from then on setMonsterState accepts nothing but the death
    // state.
    dead_ = true;
    setMonsterState(kMonsterDie);
}

void MonsterBase::calcHeroLevelAndEXP(Player& player) {
    if (play::calcHeroLevelAndEXP(player, exp_) > 0) {
        player.getRole()->reqRoleBattleStatus();
    }
}

void MonsterBase::giveKillCredit() {
    // Reached from the end of the death animation and again from removeFromBattle; the flag makes
    // it count once. It is set before the player is looked up, so a kill without a player is not
    // credited later.
    if (killCredited_) {
        return;
    }
    killCredited_ = true;
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    if (player->gameModel == play::kModelMain) {
        const int mission = player->getMission()->onMonsterKilled(player->getBattle()->getCurrGameChapter(), skinId_);
        // A negative result means there is no finished mission to show.
        if (mission >= 0) {
            notify::post(NOTIFY_SHOWMISSIONFINISHFORM, mission);
        }
    }
    if (type_ == kMonsterElite || type_ == kMonsterBoss) {
        player->chengjiuLogic(type_ + 1, 1);
    }
}

void MonsterBase::deadParticle() {
    giveKillCredit();
    if (skeletonHolder_ != nullptr) {
        if (mySpine* const effect = makeSkeleton("res/spine/effect_death_guai")) {
            effect->setPosition(skeleton_->getBonePosition("bone"));
            effect->setAnimation(0, "effect_death_guai", false);
            skeletonHolder_->addChild(effect);
        }
    }
    if (type_ == kMonsterElite || type_ == kMonsterBoss) {
        removeImmunityMarker();
    }
    // Removal waits for the fade. If the hero gets far enough ahead in the meantime, update
    // removes the monster first, and removed_ keeps a second call from doing anything.
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeOutSeconds),
                                       engine::CallFunc::create([this] { removeFromBattle(); })));
}

void MonsterBase::removeFromBattle() {
    if (removed_) {
        return;
    }
    // Set before the calls below, so a removal that comes back here returns at once.
    removed_ = true;
    // Leaving the list or the parent may release the last other reference while this method is
    // still running.
    const engine::RefPtr<MonsterBase> keep(this);
    giveKillCredit();  // a monster dropped before its death animation ended still counts
    unscheduleUpdate();
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    // A monster known to the list leaves through it, so the list does not keep an entry for it.
    // One that was never entered detaches itself.
    if (list != nullptr && list->hasMonster(this)) {
        list->removeHitMonster(this);
    } else {
        removeFromParent();
    }
}

// --- Words and effects ---------------------------------------------------------------------------

void MonsterBase::addBloodStatus() {
    words_ = std::make_unique<play::FloatingWords>(this, play::monsterWordPlacement(bodySize_.height));
    bloodBar_.addBloodStatus(this, bodySize_.height);
}

void MonsterBase::refreshBloodBar() { bloodBar_.setBlood(static_cast<float>(hp_), static_cast<float>(maxHp_)); }

void MonsterBase::hideBloodBar() { bloodBar_.hide(); }

void MonsterBase::showBloodWord(const play::DamageInts& results, bool critical) {
    // The words are created near the end of init; the null tests here and in the functions below
    // cover the time before that.
    if (words_ != nullptr) {
        words_->showBloodWord(results, critical);
    }
}

void MonsterBase::showHurtDefenseStatus(const play::DamageFloats& incoming, const play::DamageInts& taken) {
    if (words_ != nullptr) {
        words_->showHurtDefenseStatus(incoming, taken);
    }
}

void MonsterBase::showBattleStatusWord(int status) {
    if (words_ != nullptr) {
        words_->showBattleStatusWord(status);
    }
}

void MonsterBase::showAddBloodWord(int amount) {
    if (words_ != nullptr) {
        words_->showAddBloodWord(amount);
    }
}

void MonsterBase::hurtParticle(int attackerRoleState) {
    if (skeletonHolder_ != nullptr) {
        play::monsterHurtParticle(skeletonHolder_, skeleton_, attackerRoleState);
    }
}

void MonsterBase::addBloodParticle() {
    if (skeletonHolder_ != nullptr) {
        play::addBloodParticle(skeletonHolder_, skeleton_);
    }
}

void MonsterBase::showImmunityEffect(int type) {
    // Uses the same row that setImmunityMarker takes for this damage type, but a different column:
    // this one is the short flash when a hit is absorbed, the other the lasting marker.
    const rapidjson::Value* const row =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblBossSkill(), kImmunityCodeFirst + type);
    SkeletonAnimation effect;
    if (skeletonHolder_ == nullptr || !readSkeletonAnimation(config::readStr(row, cols::TblBossSkill::hurtParticle), effect)) {
        return;
    }
    mySpine* const node = SpineCache::instance()->AddSpineAni(effect, false);
    if (node == nullptr) {
        return;
    }
    node->setPosition(skeleton_->getBonePosition("bone"));
    skeletonHolder_->addChild(node);
    // The flash goes after 0.2 seconds, whether or not its animation has finished.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kImmunityEffectSeconds),
                                             engine::RemoveSelf::create()));
}

void MonsterBase::setImmunityMarker(int code) {
    // The old marker goes first, even if the new one turns out to have no animation, so a marker
    // for an immunity that has been replaced does not stay.
    removeImmunityMarker();
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblBossSkill(), code);
    SkeletonAnimation effect;
    if (skeletonHolder_ == nullptr || !readSkeletonAnimation(config::readStr(row, cols::TblBossSkill::JiaobiaoAni), effect)) {
        return;
    }
    mySpine* const marker = SpineCache::instance()->AddSpineAni(effect, true);
    if (marker == nullptr) {
        return;
    }
    // The negative order draws it behind the skeleton, and as a child of the holder it turns with
    // the monster.
    skeletonHolder_->addChild(marker, -1);
    immunityMarker_ = marker;
}

void MonsterBase::removeImmunityMarker() {
    if (immunityMarker_ == nullptr) {
        return;
    }
    immunityMarker_->removeFromParent();
    // The holder owns the marker, so this pointer must be cleared together with the removal, or
    // the next call would use a node that may be gone.
    immunityMarker_ = nullptr;
}
