/*
 * Runs the hero in battle as a state machine in which a state's number is also the skeleton track
 * its animation plays on. Entering a state clears the skeleton and starts the new animation; its
 * completion, a timer or the per-frame update then picks the next state. The update walks the hero
 * and scrolls the map until a living monster is in reach, then alternates strikes and waits.
 * Animation events, not the states themselves, deal basic hits and create skill effects. Incoming
 * hits pass through a chain of filters before blood is lost, and the dead flag blocks most calls
 * until a revive clears it.
 */
#include "GUI/Play/RoleControl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/HeroProperty.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "GUI/UIManager.h"
#include "GUI/GameText.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Monster/MonsterTypes.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/Rules/DamageInputs.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/Rules/RevivePrice.h"
#include "GUI/Play/Rules/RunExit.h"
#include "GUI/Play/Skill/SkillFactory.h"
#include "GUI/UIFactory.h"
#include "Logic/Battle.h"
#include "Logic/BattleResultInfo.h"
#include "Logic/EntityMgr.h"
#include "Logic/HeroProperties.h"
#include "Logic/Player.h"
#include "SDK/SDKTalkingData.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace {

// Index into the player's set bonuses. The value found there is a percentage of maximum blood: 30
// with a maximum of 1000 brings the hero back with 300.
constexpr int kSetBonusFreeRevive = 13;
constexpr int kAchievementDeaths = 0;
constexpr int kAchievementFirstAid = 7;
constexpr int kSkillZ = 100;
constexpr int kEffectZ = 100;
constexpr float kExpTextY = 200.0f;
constexpr float kExpTextHold = 1.0f;
constexpr float kExpTextFade = 0.5f;
constexpr float kLevelUpEffectSeconds = 0.5f;
constexpr float kDeathFade = 0.5f;
constexpr float kDeathSceneDelay = 0.8f;
constexpr const char* kRunSound = "role_sound_run";
// Names of the delayed callbacks. The ultimate's name is used both to schedule its end and to
// cancel it, so the two uses must stay the same.
constexpr const char* kEntranceKey = "role_entrance";
constexpr const char* kUltimateKey = "role_ultimate_end";
constexpr const char* kLeaveKey = "role_leave";
constexpr const char* kSceneKey = "role_leave_scene";

// Entry `index` of a list, or `fallback` when the list is too short.
template <class T>
T entryAt(const std::vector<T>& list, int index, T fallback) {
    // The negative test has to come before the cast, because -1 cast to an unsigned size would
    // become a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return fallback;
    return list[static_cast<std::size_t>(index)];
}

// Line `index` of a newline list, the last line for an index past it; empty for no lines.
std::string lineAt(const std::string& text, int index) {
    // A newline at the very end yields one more, empty line: "a\n" splits into "a" and "", so an
    // index past the end then returns the empty text. A negative index is clamped to the first
    // line, which is what a food of grade 0 gets from huifuLogic.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (lines.empty() || text.empty()) return {};
    return lines[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(lines.size()) - 1))];
}

int currentChapter(const Player& player) { return player.getBattle()->getCurrGameChapter(); }
int currentLevel(const Player& player) { return play::levelBeingPlayed(player, currentChapter(player)); }

// "chapter" + c + "-level" + l, the analytics name of the level being played.
std::string missionName(const Player& player) {
    return "chapter" + std::to_string(currentChapter(player)) + "-level" + std::to_string(currentLevel(player));
}

// The tutorial level: chapter 0, level 1.
bool inTutorialLevel(const Player& player) { return currentChapter(player) == 0 && currentLevel(player) == 1; }

// A skill state is the skill's id plus kRoleSkillFirst: skillLogic adds the offset and
// createSkillEffect takes it off again. The skill states must therefore stay contiguous and in the
// order of the ids.
bool isSkillState(int state) { return state >= kRoleSkillFirst && state <= kRoleSkillLast; }

}  // namespace

RoleControl::RoleControl() = default;

RoleControl::~RoleControl() { unscheduleUpdate(); }

// The hero comes back autoreleased, so the caller has to attach or retain it. On failure the
// creation reference is released at once and null is returned.
RoleControl* RoleControl::createPlayerWithMap(MapControl* map) {
    auto* role = new RoleControl();
    role->map_ = map;
    if (!role->init()) {
        QEL_LOGE("the hero could not be built");
        role->release();
        return nullptr;
    }
    role->autorelease();
    return role;
}

// Precondition: a player exists, since the pointer is dereferenced unchecked. init has already
// refused to build a hero without one.
Player& RoleControl::player() const { return *EntityMgr::instance()->getPlayer(); }

// The order of the steps matters: the model and the properties feed the vectors and the skeleton,
// and setRoleState and the listeners need the skeleton. The frame update is not started here;
// onTrackComplete does that when the entrance jump has played.
bool RoleControl::init() {
    if (!BaseControl::init()) return false;
    Player* const owner = EntityMgr::currentPlayer();
    if (owner == nullptr || owner->getHeroProperty() == nullptr) {
        QEL_LOGE("the hero needs the player and its hero table");
        return false;
    }
    model_ = owner->getHeroProperty();
    property_ = owner->totalProperty;
    rebuildVectors();
    loadSkeleton();
    if (skeleton_ == nullptr) return false;
    setPosition(kStartX, kGroundY * QEL_SCALE_Y);
    words_ = std::make_unique<play::FloatingWords>(this, play::heroWordPlacement());

    setRoleState(kRoleIdle);
    SceneManager::instance()->setHeroAvatar(skeleton_);
    installListeners();

    // Blood carries over from the player's record instead of starting at the maximum. The cast
    // drops a fraction, so 350.7 starts as 350.
    hp_ = static_cast<int>(owner->curBlood);
    // The count starts again with each hero built; afterDeathAnimation compares it with 0 and with
    // the limit of paid revives.
    owner->getBattle()->revivesUsed = 0;
    owner->heroBodySize = model_->bodyRect;

    // Until the delay is over the hero stands idle at its start position. The layout shown by the
    // notification below is hidden again in onTrackComplete, when the jump ends.
    scheduleOnce([this](float) { startJump(); }, kEntranceDelay, kEntranceKey);
    notify::post(NOTIFY_SHOWZHEZHAOLAYOUT);
    observeNotifications();
    return true;
}

void RoleControl::observeNotifications() {
    observers_.observe(NOTIFY_SKILLLOGIC, [this](const int& id) { skillLogic(id); });
    observers_.observe(NOTIFY_HUIFULOGIC, [this](const int& food) { huifuLogic(food); });
    observers_.observe(NOTIFY_AOYILOGIC, [this](const int& index) { aoyiLogic(index); });
    observers_.observe(NOTIFY_HEROUPLEVEL_EFFECT, [this] { heroUpLevelEffect(); });
    observers_.observe(NOTIFY_HEROPROPERTYREFRESH, [this] { heroPropertyRefresh(); });
    observers_.observe(NOTIFY_HEROFUHUO, [this] { heroFuhuo(); });
    observers_.observe(NOTIFY_HERODEADRETURN, [this] { heroDeadReturn(); });
}

// Both vectors are derived from property_, so this has to run after each assignment to it, as init
// and heroPropertyRefresh do; otherwise hits would be worked out with old values.
void RoleControl::rebuildVectors() {
    attack_ = play::heroAttackFrom(property_);
    defence_ = play::heroDefenceValuesFrom(property_);
}

void RoleControl::loadSkeleton() {
    // The skeleton file is taken from the model's first animation and serves them all:
    // playModelAnimation looks the other entries up by animation name alone, so those names must
    // exist in this skeleton.
    const int firstAnimation = entryAt(model_->aniList, 0, -1);
    const rapidjson::Value* const row =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->animation(), firstAnimation);
    const std::string stem = config::readStr(row, cols::TblAnimation::AniFile);
    if (stem.empty()) {
        QEL_LOGE("hero model: animation %d has no skeleton file", firstAnimation);
        return;
    }
    skeleton_ = SpineCache::instance()->AddSpineByStem(stem);
    if (skeleton_ == nullptr) return;
    // The mirroring sits on a holder between the hero and its skeleton. Words, labels and skill
    // effects are added to the hero node itself and so keep their direction, while whatever is
    // added to the holder is flipped.
    skeletonHolder_ = engine::Node::create();
    skeletonHolder_->setScaleX(-1.0f);
    addChild(skeletonHolder_, 1);
    skeletonHolder_->addChild(skeleton_);
}

void RoleControl::installListeners() {
    // The track index is passed on because it tells which state's animation ended.
    skeleton_->setCompleteListener(
        [this](const engine::skel::TrackEntry& entry, int) { onTrackComplete(entry.getTrackIndex(), entry); });
    skeleton_->setEventListener(
        [this](const engine::skel::TrackEntry&, const engine::skel::Event& event) { onSkeletonEvent(event.name()); });
}

// The slide and the jump animation start together, but the end of the animation, not of the slide,
// finishes the entrance. The target is a fifth of the window's width, for example x = 192 in a
// window 960 wide.
void RoleControl::startJump() {
    skeleton_->setAnimation(kEntranceTrack, "jump_chuchang", false);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    runAction(engine::MoveTo::create(kEntranceJumpTime, engine::Vec2(0.2f * win.width, kGroundY * QEL_SCALE_Y)));
}

// Gives null when there is no menu controller or it is of another type, so callers test the result
// before using it.
MenuControl* RoleControl::hud() const { return dynamic_cast<MenuControl*>(SceneManager::instance()->getMenuCtrl()); }

float RoleControl::getMaxHP() const { return play::valueAt(property_, logic::kPropMaxBlood); }

// --- the state machine ---------------------------------------------------------------------------

void RoleControl::attackLogic() {
    // A strike under way is left alone; starting it again would reset its animation before it
    // completes.
    if (dead_ || state_ == kRoleAttack) return;
    setRoleState(kRoleAttack);
}

// True means the hero is free to start a skill, not that one is playing: it is alive and in none
// of the states from the first skill to the ultimate.
bool RoleControl::isPlaySkill() const { return !dead_ && (state_ < kRoleSkillFirst || state_ > kRoleUltimate); }

void RoleControl::setRoleState(int state) {
    // Death can be left only by clearing dead_ first, as reviveWith does. Any timer or callback
    // that still asks for another state is ignored here.
    if (dead_ && state != kRoleDie) return;
    if (state == kRoleNone || state >= kRoleUltimateRecord) {
        state_ = state;  // records the state only
        return;
    }
    if (state < kRoleNone) {
        QEL_LOGE("hero: no state %d", state);
        return;
    }
    // The running sound is stopped here for idle and for attack through stunned. Skills need no
    // entry, because skillLogic silences all sounds before it changes the state.
    if (state == kRoleIdle || (state >= kRoleAttack && state <= kRoleStunned)) {
        SoundManage::instance()->stopSound(kRunSound);
    }
    // Clearing the tracks drops queued parts, such as the rest of a knock-back. The time scale is
    // reset because a strike changes it; without this the next run would play at the attack speed.
    skeleton_->setToSetupPose();
    skeleton_->clearTracks();
    skeleton_->setTimeScale(1.0f);
    state_ = state;
    applyStateAnimation(state);
}

void RoleControl::applyStateAnimation(int state) {
    // Super armour outlives the state that brought it: after the ultimate's animation the hero
    // runs on, still armoured, until clearAoyiEffect frees the lock. Any other lock ends with its
    // state.
    const auto keepArmour = [this] {
        if (hitLock_ != kHitLockSuperArmour) hitLock_ = kHitLockFree;
    };
    SoundManage& sound = *SoundManage::instance();
    switch (state) {
        case kRoleIdle:
        case kRoleDie:
            playModelAnimation(state, state, "", false);
            keepArmour();
            return;
        case kRoleRun:
            playModelAnimation(state, state, "", false);
            sound.playSound(kRunSound);
            keepArmour();
            return;
        case kRoleAttack: {
            // One draw selects both the animation and the sound, so they match: a draw of 1 gives
            // digit 2, the animation name with "2" appended and "role_sound_attack2".
            const int digit = play::drawIndex(3) + 1;
            playModelAnimation(state, state, std::to_string(digit), false);
            // A speed of 0 or less would hold the hero in its strike for ever.
            const float speed = play::valueAt(property_, logic::kPropAttackSpeed) / 100.0f;
            // The property is a percentage: 150 plays the strike 1.5 times as fast, which also
            // brings its hit events and its completion forward.
            skeleton_->setTimeScale(speed > 0.0f ? speed : 1.0f);
            sound.playSound("role_sound_attack" + std::to_string(digit));
            keepArmour();
            return;
        }
        case kRoleHit:
            playModelAnimation(state, state, "", false);
            sound.playSound("role_sound_gethit");
            hitLock_ = kHitLockHit;
            return;
        case kRoleKnockBack:
            // Five entries go on one track: part 1, part 2 three times, part 3. They complete one
            // by one, which is why onTrackComplete looks at the last character of the name before
            // it leaves the state.
            playModelAnimation(state, state, "1", false);
            for (int i = 0; i < 3; ++i) playModelAnimation(state, state, "2", true);
            playModelAnimation(state, state, "3", true);
            sound.playSound("role_sound_repel");
            hitLock_ = kHitLockControlled;
            return;
        case kRoleKnockedDown:
            playModelAnimation(state, state, "", false);
            sound.playSound("role_sound_fell");
            hitLock_ = kHitLockControlled;
            return;
        case kRoleStunned:
            // onTrackComplete has no branch for this state, so the animation's end changes
            // nothing; bossSkillCallFunc leaves it when the stun timer runs out.
            playModelAnimation(state, state, "", false);
            sound.playSound("role_sound_vertigo");
            hitLock_ = kHitLockControlled;
            return;
        case kRoleUltimate: {
            // Every formation's ultimate plays its own row's animation.
            const rapidjson::Value* const row =
                ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblShenqiShangzhen(), ultimateIndex_);
            const std::string name = config::readStr(row, cols::TblShenqiShangzhen::HeroAniName);
            if (name.empty() || skeleton_->setAnimation(state, name, false) == nullptr) {
                QEL_LOGE("hero: the ultimate has no animation");
            }
            // The armour is meant for the effect's whole duration, not just this animation, and is
            // taken off in clearAoyiEffect.
            hitLock_ = kHitLockSuperArmour;
            return;
        }
        default:
            break;
    }
    // The skill states.
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->skillItems(), currentSkill_);
    const std::string name = config::readStr(row, cols::TblSkill::HeroAniName);
    if (name.empty() || skeleton_->setAnimation(state, name, false) == nullptr) {
        QEL_LOGE("hero: skill %d has no animation", currentSkill_);
    }
    // Under the dash lock hurtLogic drops hits altogether; under the other two damage still lands.
    // Stun and knock-back are refused from kHitLockSkill upwards.
    hitLock_ = state == kRoleSkillDash ? kHitLockDash : state == kRoleSkillArmour ? kHitLockSuperArmour : kHitLockSkill;
}

// Goes from the model's list to an animation id, from there to the table row and its name, and
// adds the suffix. With queue set the animation waits behind those already on the track; otherwise
// it replaces them.
bool RoleControl::playModelAnimation(int entry, int track, const std::string& suffix, bool queue) {
    const int id = entryAt(model_->aniList, entry, -1);
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->animation(), id);
    const std::string name = config::readStr(row, cols::TblAnimation::AniName);
    if (name.empty()) {
        QEL_LOGE("hero model: entry %d (animation %d) has no animation", entry, id);
        return false;
    }
    // Suffixed animations are single strikes or parts of a sequence, so the row's loop flag counts
    // for the bare name only. A looping part would keep the queue behind it from moving on.
    const bool loop = suffix.empty() && config::readInt(row, cols::TblAnimation::isLoop) != 0;
    const engine::skel::TrackEntry* const started = queue ? skeleton_->addAnimation(track, name + suffix, loop)
                                                          : skeleton_->setAnimation(track, name + suffix, loop);
    return started != nullptr;
}

void RoleControl::onTrackComplete(int track, const engine::skel::TrackEntry& entry) {
    // This case is tested before the comparison with state_, because the hero is still in the idle
    // state while the entrance plays on its own track. The frame update starts here, so the hero
    // neither walks nor fights earlier.
    if (track == kEntranceTrack) {
        setRoleState(kRoleRun);
        scheduleUpdate();
        if (inTutorialLevel(player())) SceneManager::instance()->showGameGuide(0, 0);
        notify::post(NOTIFY_HIDEZHEZHAOLAYOUT);
        return;
    }
    if (track != state_) return;  // an animation of a state already left
    if (track == kRoleAttack) {
        // With a monster still in reach the hero idles, so that update can count the attack
        // interval; with none it walks on at once.
        setRoleState(collLogic() ? kRoleIdle : kRoleRun);
    } else if (track == kRoleKnockBack) {
        // The knock-back is a queue of parts; it ends with its last.
        const std::string& name = entry.getAnimationName();
        if (!name.empty() && name.back() == '3') setRoleState(kRoleRun);
    } else if (track == kRoleHit || isSkillState(track) || track == kRoleUltimate) {
        setRoleState(kRoleRun);
    } else if (track == kRoleDie) {
        afterDeathAnimation();
    }
}

void RoleControl::onSkeletonEvent(const std::string& name) {
    if (name == "attack" || name == "attack2" || name == "attack3") {
        // The state is checked so that a skill animation raising the same event does not deal a
        // basic hit as well. A strike that raises several of these events hits once for each.
        if (state_ == kRoleAttack) baseAttackLogic();
    } else if (name == "effect") {
        createSkillEffect();
    } else if (name == "changeeffect") {
        changeDashEffect();
    } else if (name == "shakescreen") {
        if (map_ != nullptr) qel::QelActions::shakeScreenAction(map_);
    }
}

// Where each skill's effect goes when the hero's skill animation raises "effect".
void RoleControl::createSkillEffect() {
    if (state_ == kRoleUltimate) {
        aoyiEffect();
        return;
    }
    if (!isSkillState(state_)) return;
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    engine::Node* const layer = getParent();
    if (list == nullptr) return;
    const auto id = static_cast<EGameSkillID>(state_ - kRoleSkillFirst);
    // These three skills are children of the hero and move with it; the others are placed in the
    // hero's parent layer at its current position and stay behind when it walks on.
    const bool onHero = id == kSkillHuben || id == kSkillBinghunti || id == kSkillXieshenti;
    if (!onHero && layer == nullptr) {
        QEL_LOGE("hero: skill %d has no layer to stand in", static_cast<int>(id));
        return;
    }
    // A skill worn by the hero first removes the skills already out, while a skill placed in the
    // layer leaves them standing.
    if (onHero) destroySkillEffect();
    SkillBase* const skill = SkillFactory::instance()->Create(id);
    if (skill == nullptr) return;
    // This skill is kept in guard_, apart from skillEffect_, and is not handed to the object list
    // here. It stands ahead of the hero, and hurtLogic passes hits to it while the guard is
    // active.
    if (id == kSkillGuinu) {
        skill->setPosition(getPosition() + engine::Vec2(kGuardOffsetX, 0.0f));
        layer->addChild(skill);
        guard_ = skill;
        return;
    }
    if (onHero) {
        skill->setPosition(0.0f, 0.0f);
        addChild(skill, kSkillZ);
    } else {
        skill->setPosition(getPosition());
        // Depth -1 draws this skill behind the layer's children at 0 and above, the others at
        // depth 100 in front.
        layer->addChild(skill, id == kSkillDuyan ? -1 : kSkillZ);
    }
    skillEffect_ = skill;
    list->addSkillWidget(skill);
}

void RoleControl::changeDashEffect() {
    if (state_ != kRoleSkillDash) return;
    SkillBase* const skill = getSkillEffect();
    // The id is checked too, since the remembered effect may belong to a skill other than the
    // dash.
    if (skill != nullptr && skill->getSkillID() == kSkillHuben) skill->changeSkillEffect();
}

// --- moving and the map --------------------------------------------------------------------------

void RoleControl::setRolePosition(float dx) {
    // Moves the hero and the map by the same distance. Unlike roleLogic it does not look at
    // mapScrollStop_, so the map is asked to scroll in either case.
    setPositionX(getPositionX() + dx);
    mapLogic(true, dx);
}

void RoleControl::mapLogic(bool forward, float dx) {
    if (dead_ || map_ == nullptr) return;
    map_->setMapSpeed(forward, dx);
}

// The rectangle is centred on the hero's position: a size of 200 by 100 at (300, 150) covers x 200
// to 400 and y 100 to 200. Without a model it has no extent.
engine::Rect RoleControl::attackArea() const {
    const engine::Size size = model_ != nullptr ? model_->attackRect : engine::Size();
    const engine::Vec2 at = getPosition();
    return engine::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
}

// Uses the same rectangle as baseAttackLogic, so the hero stops walking where its strike can
// already reach. Dead monsters are skipped; otherwise a body still on the scene would hold the
// hero up.
bool RoleControl::collLogic() const {
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    if (list == nullptr) return false;
    const engine::Rect area = attackArea();
    for (MonsterBase* const monster : list->getMonsterList()) {
        if (!monster->isDead() && monster->getBodyRect().intersectsRect(area)) return true;
    }
    return false;
}

void RoleControl::update(float dt) {
    if (dead_) return;
    bossSkillCallFunc(dt);
    // Each due tick heals an equal share of the meal. Once the last tick has stopped the timer,
    // the HUD is told that food can be used again.
    if (food_.advance(dt)) {
        addBloodCallFunc(foodHealPerTick_, 1);
        if (!food_.running() && hud() != nullptr) hud()->setCookStatus(true);
    }
    // One step of the state the frame began in, so the attack timer moves once per frame.
    switch (state_) {
        case kRoleRun:
            roleLogic(dt);
            break;
        case kRoleAttack:
            attackTimer_ = 0.0f;
            break;
        case kRoleIdle:
            // The wait is counted here and ends in the run state, whose next step strikes if a
            // monster is still in reach. With an interval of 1.0 and frames of 0.25, four idle
            // frames reach 1.0; the following run frame makes it 1.25 and attacks.
            attackTimer_ += dt;
            if (attackTimer_ >= play::valueAt(property_, logic::kPropAttackInterval)) setRoleState(kRoleRun);
            break;
        default:
            break;
    }
}

void RoleControl::roleLogic(float dt) {
    if (dead_) return;
    if (state_ != kRoleRun) setRoleState(kRoleRun);
    Battle& battle = *player().getBattle();
    if (!collLogic()) {
        // Speed is in points per second: 120 over a frame of 1/60 second moves the hero by 2. A
        // negative speed in the model counts as 0, so the hero never walks backwards here.
        const float step = static_cast<float>(std::max(0, model_->moveSpeed)) * dt;
        setPositionX(getPositionX() + step);
        // With scrolling stopped the hero still walks, now across a standing map, and
        // lastPosition_ keeps the last place at which the map moved along.
        if (!mapScrollStop_) {
            mapLogic(true, step);
            lastPosition_ = getPosition();
        }
        battle.heroTouchesMonster = false;
        return;
    }
    attackTimer_ += dt;
    if (attackTimer_ >= play::valueAt(property_, logic::kPropAttackInterval)) {
        attackLogic();
    } else {
        setRoleState(kRoleIdle);
    }
    battle.heroTouchesMonster = true;
}

// --- effects on the hero -------------------------------------------------------------------------

void RoleControl::setReduceHurtRate(const play::DamageFloats& reduction, bool superArmour, bool applyLock) {
    // With applyLock false only the reduction changes and the current hit lock stays. With it true
    // the lock is overwritten, whatever it was.
    if (dead_) return;
    damageReduction_ = reduction;
    if (applyLock) hitLock_ = superArmour ? kHitLockSuperArmour : kHitLockFree;
}

void RoleControl::reduceHeroAttack_physical(float value, float duration) {
    // A running debuff is neither renewed nor replaced: one of 5 seconds still ends after 5, even
    // if another arrives at 3. The negated comparison also turns away a duration that is not a
    // number.
    if (dead_ || attackDebuff_.running() || !(duration > 0.0f)) return;
    attackModifier_[play::kDamagePhysical] = value;
    attackDebuff_.start(duration);
}

void RoleControl::reduceHeroDefense(int type, float value, float duration) {
    // All defence types share one timer, so while one type is lowered a request for another is
    // refused. The type is checked before it is used as an array index.
    if (dead_ || defenceDebuff_.running() || !(duration > 0.0f)) return;
    if (type < 0 || type >= play::kDamageTypeCount) {
        QEL_LOGE("hero: no defence type %d to lower", type);
        return;
    }
    defenceModifier_[static_cast<std::size_t>(type)] = value;
    defenceDebuff_.start(duration);
}

void RoleControl::setHeroXuanyun(float duration) {
    // Skills and stronger locks cannot be interrupted by a stun, and a second stun does not
    // lengthen the first.
    if (dead_ || hitLock_ >= kHitLockSkill || stun_.running() || !(duration > 0.0f)) return;
    stun_.start(duration);
    setRoleState(kRoleStunned);
    showStatusWord(kStatusStunned);
}

void RoleControl::setHeroJitui() {
    if (dead_ || hitLock_ >= kHitLockSkill) return;
    setRoleState(kRoleKnockBack);
    showStatusWord(kStatusKnockedBack);
    // The hero slides back over the knock-back time, and the map is told the same distance in one
    // step afterwards. If the hero dies on the way, dieNow stops the action and the map step is
    // dropped.
    runAction(engine::Sequence::create(engine::MoveBy::create(kKnockBackTime, engine::Vec2(-kKnockBackDistance, 0.0f)),
                                       engine::CallFunc::create([this] { mapLogic(true, -kKnockBackDistance); })));
}

// Stops the timer without leaving the stunned state, so the caller must set the next state itself,
// as skillLogic and pauseMove do. The attack and defence debuffs keep running.
void RoleControl::cleanHeroStatus() { stun_.stop(); }

// Three independent timers, each acting in the frame it expires. The defence modifiers are cleared
// together, which fits their single timer.
void RoleControl::bossSkillCallFunc(float dt) {
    if (stun_.advance(dt)) setRoleState(kRoleRun);
    if (defenceDebuff_.advance(dt)) defenceModifier_ = {};
    if (attackDebuff_.advance(dt)) attackModifier_[play::kDamagePhysical] = 0.0f;
}

void RoleControl::showStatusWord(int status) {
    if (words_) words_->showBattleStatusWord(status);
}

// --- hits ----------------------------------------------------------------------------------------

float RoleControl::hurtLogic(int attackerSkinId, const play::DamageInts& damage, int attackerState, bool critical,
                             int monsterType) {
    // The filters run in a fixed order: dead or dashing, guard, shield, dodge. The first that
    // applies ends the hit with 0 dealt, so no dodge is drawn while a guard or a shield takes the
    // hit.
    if (dead_ || hitLock_ == kHitLockDash) return 0.0f;
    if (SkillBase* const guard = getGuard(); guardActive_ && guard != nullptr && guard->getSkillID() == kSkillGuinu) {
        guard->hurtCallback(damage);
        words_->showMissWord();
        return 0.0f;
    }
    if (shield_ > 0.0f) {
        // The hit is swallowed whole even when it is larger than what is left of the shield;
        // nothing carries over to the blood.
        shield_ = play::shieldAfterHit(shield_, damage);
        words_->showMissWord();
        return 0.0f;
    }
    if (play::dodgeFromDraw(play::drawUniform(), play::valueAt(property_, logic::kPropDodge))) {
        showStatusWord(kStatusDodge);
        return 0.0f;
    }
    play::DamageResult result =
        play::heroDamageTaken(damage, play::heroDefenceFrom(property_, defenceModifier_, damageReduction_));
    // While the ultimate lasts the pair holds a chance and a heal share. The heal is added before
    // the hit is subtracted, which can save the hero: with 50 blood, a heal of 30 and a hit of 70
    // it goes to 80 and then to 10.
    if (ultimatePair_.size() == 2 && play::chanceAtMost(play::drawUniform(), static_cast<float>(ultimatePair_[0]))) {
        addBloodCallFunc(static_cast<float>(play::takeHealShare(result, ultimatePair_[1])), 0);
    }
    words_->showHurtDefenseStatus(damage, result.values);
    words_->showBloodWord(result.values, critical);
    play::heroHurtParticle(this, skeleton_, attackerSkinId, attackerState);
    setBattleInfo(result.values, monsterType);

    // The value may drop below 0 for a moment, so the HUD gets at least 0. dieNow sets it to 0
    // before it is copied to the player.
    hp_ -= result.total;
    if (MenuControl* const menu = hud()) {
        menu->setBloodStatus(static_cast<float>(std::max(0, hp_)));
        menu->addAngryValue(2);
    }
    Player& owner = player();
    if (hp_ < 1) {
        dieNow();
    } else {
        // Worked out only for a hero that survived the hit. The used flag is passed in and then
        // set, and reviveWith leaves it set, so a revive does not renew the chance.
        const float shield = play::emergencyShield(static_cast<float>(hp_), getMaxHP(),
                                                   play::valueAt(owner.setBonusProperty, play::kSetBonusEmergencyShield),
                                                   emergencyShieldUsed_);
        if (shield > 0.0f) {
            shield_ = shield;
            emergencyShieldUsed_ = true;
        }
    }
    owner.curBlood = static_cast<float>(hp_);
    if (inTutorialLevel(owner)) SceneManager::instance()->showGameGuide(0, 1);
    return static_cast<float>(result.total);
}

// dead_ has to be set before the state change, because from then on setRoleState lets nothing but
// the death state through. Stopping the actions ends a knock-back slide in progress; delayed
// callbacks are not affected.
void RoleControl::dieNow() {
    hp_ = 0;
    destroySkillEffect();
    dead_ = true;
    setRoleState(kRoleDie);
    stopAllActions();
    player().chengjiuLogic(kAchievementDeaths, 1);
}

void RoleControl::baseAttackLogic() {
    if (dead_) return;
    if (MenuControl* const menu = hud()) menu->addAngryValue(1);
    // The critical roll is made once per hit event and shared by all monsters struck, while the
    // stun is rolled for each monster separately.
    const play::CritRoll crit = play::rollCrit(play::valueAt(property_, logic::kPropCritRate),
                                               play::valueAt(property_, logic::kPropCritDamage));
    ObjectList* const list = ObjectMgr::instance()->getObjectList();
    if (list == nullptr) return;
    const engine::Rect area = attackArea();
    const std::array<float, 3> stunPercents = play::stunPercentsFrom(property_);
    list->forEachMonster([&](MonsterBase* monster) {
        if (dead_ || monster->isDead() || !monster->getBodyRect().intersectsRect(area)) return;
        const play::DamageFloats vector =
            play::basicHitVector(crit.multiplier, attack_[play::kDamagePhysical],
                                 attackModifier_[play::kDamagePhysical], attackBonus_[play::kDamagePhysical]);
        engine::RefPtr<MonsterBase> hit(monster);  // a kill may take it off the scene
        const float dealt = monster->onHitComplete(vector, kRoleAttack, crit.critical);
        // Life steal is taken from the damage the monster reports back, not from the attack value.
        // The -1 shows the healed number without a status word.
        addBloodCallFunc(play::lifeStealHeal(dealt, play::valueAt(property_, logic::kPropLifeSteal)), -1);
        const int stun = play::rollStun(stunPercents);
        if (stun > 0) monster->setMonsterXuanyun(static_cast<float>(stun));
    });
}

void RoleControl::addBloodCallFunc(float amount, int word) {
    // Zero, negative and not-a-number amounts end here, so a hit without life steal shows nothing.
    if (dead_ || !(amount > 0.0f)) return;
    const float maxHp = getMaxHP();
    // The sum is capped at the maximum and its fraction dropped: 100 plus 7.9 gives 107. The
    // number shown is the amount offered, not what fitted: a heal of 50 at 990 of 1000 ends at
    // 1000 and shows 50.
    hp_ = static_cast<int>(std::min(maxHp, static_cast<float>(hp_) + amount));
    if (word == 1) showStatusWord(kStatusHealOverTime);
    if (word == 0) showStatusWord(kStatusHeal);
    words_->showAddBloodWord(static_cast<int>(amount));
    play::addBloodParticle(skeletonHolder_, skeleton_);
    if (MenuControl* const menu = hud()) menu->setBloodStatus(static_cast<float>(hp_));
    player().curBlood = static_cast<float>(hp_);
}

void RoleControl::setBattleInfo(const play::DamageInts& taken, int monsterType) {
    const std::vector<float> values(taken.begin(), taken.end());
    player().getBattleResultInfo()->addDamageTaken(values, monsterType);
}

void RoleControl::chengjiujijiu(float heal) {
    // Counts only the part of a heal that fits below the maximum: 300 at 900 of 1000 counts as
    // 100, and at full blood nothing is reported. It must therefore run before the heal is
    // applied.
    const float fits = std::min(heal, getMaxHP() - static_cast<float>(hp_));
    if (fits >= 1.0f) player().chengjiuLogic(kAchievementFirstAid, static_cast<int>(fits));
}

// --- skills, ultimate and food -------------------------------------------------------------------

void RoleControl::skillLogic(int skillId) {
    if (dead_) return;
    if (skillId < 0 || skillId >= kSkillCount) {
        QEL_LOGE("hero: no skill %d", skillId);
        return;
    }
    currentSkill_ = skillId;
    SoundManage& sound = *SoundManage::instance();
    // Everything is silenced before the skill's own sound starts; the other order would cut that
    // sound off. "NA", also the default for a missing entry, means no sound.
    sound.stopAllSound();
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->skillItems(), skillId);
    const std::string soundId = config::readStr(row, cols::TblSkill::SoundId, "NA");
    if (soundId != "NA") sound.playSound(soundId);
    // A skill breaks a stun. If the timer kept running, its end would push the hero into the run
    // state in the middle of the skill.
    cleanHeroStatus();
    if (skillId == 1) {
        if (MenuControl* const menu = hud()) menu->setSkillsEnabled(false);
    }
    setRoleState(kRoleSkillFirst + skillId);
}

void RoleControl::aoyiLogic(int index) {
    if (dead_) return;
    const rapidjson::Value& table = ConfigDataCenter::instance()->tblShenqiShangzhen();
    // The row is checked before the index is stored, because both the state's animation and
    // aoyiEffect look it up through ultimateIndex_. The effect itself comes later, with the
    // animation's "effect" event.
    if (ConfigDataCenter::rowAt(table, index) == nullptr) {
        QEL_LOGE("hero: no ultimate of formation %d", index);
        return;
    }
    ultimateIndex_ = index;
    setRoleState(kRoleUltimate);
}

void RoleControl::aoyiEffect() {
    Player& owner = player();
    const rapidjson::Value* const row =
        ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblShenqiShangzhen(), ultimateIndex_);
    if (row == nullptr) return;
    // The rounded-up average level of the two carried artifacts, counted from 0.
    const int a = logic::valueAt(owner.shenqiStars, entryAt(owner.shenqiSlots, 1, -1));
    const int b = logic::valueAt(owner.shenqiStars, entryAt(owner.shenqiSlots, 2, -1));
    const int line = std::max(0, (a + b + 1) / 2 - 1);

    const std::vector<int> pair =
        qel::QelUtils::ReadIntList(lineAt(config::readStr(row, cols::TblShenqiShangzhen::aoyiEffect), line));
    // Anything but two numbers leaves the pair empty, and hurtLogic then skips the healing chance.
    ultimatePair_ = pair.size() == 2 ? pair : std::vector<int>{};
    const std::vector<float> times =
        qel::QelUtils::ReadFloatList(config::readStr(row, cols::TblShenqiShangzhen::EffectTime));
    const float duration = times.empty() ? 0.0f : times[static_cast<std::size_t>(std::min<int>(line, times.size() - 1))];

    const std::string stem = config::readStr(row, cols::TblShenqiShangzhen::AoyiEffectFile);
    const std::vector<std::string> names =
        qel::QelUtils::SplitString("{" + config::readStr(row, cols::TblShenqiShangzhen::AoyiEffectAni) + "}", "|");
    // Removes an earlier effect together with its timer, which would otherwise end the new one too
    // soon. clearAoyiEffect would not do here, because it also empties the pair just read and
    // frees the super armour.
    clearAoyiEffectNode();
    mySpine* const effect = stem.empty() ? nullptr : SpineCache::instance()->AddSpineByStem(stem);
    if (effect != nullptr) {
        addChild(effect);
        ultimateEffect_ = effect;
        // The first animation plays once and the second, if there is one, loops behind it until
        // the timer removes the effect.
        if (!names.empty()) effect->setAnimation(0, names[0], false);
        if (names.size() > 1) effect->addAnimation(0, names[1], true);
        effect->setEventListener([this](const engine::skel::TrackEntry&, const engine::skel::Event& event) {
            if (event.name() != "end") return;
            if (MenuControl* const menu = hud()) menu->setSkillsEnabled(true);
        });
    } else {
        QEL_LOGE("hero: the ultimate of formation %d has no effect skeleton", ultimateIndex_);
    }
    // A duration of 0 or less ends the effect at the next frame.
    scheduleOnce([this](float) { clearAoyiEffect(); }, std::max(0.0f, duration), kUltimateKey);
}

void RoleControl::clearAoyiEffectNode() {
    unschedule(kUltimateKey);
    if (ultimateEffect_) {
        ultimateEffect_->stopAllActions();
        ultimateEffect_->removeFromParent();
        ultimateEffect_.reset();
    }
}

// Runs when the effect's time is up and also from afterDeathAnimation, so the healing chance and
// the armour do not pass on to a revived hero.
void RoleControl::clearAoyiEffect() {
    clearAoyiEffectNode();
    if (MenuControl* const menu = hud()) menu->setAoyiAvailable(true);
    ultimatePair_.clear();
    hitLock_ = kHitLockFree;
}

void RoleControl::huifuLogic(int foodIndex) {
    if (dead_) return;
    Player& owner = player();
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->cookItems(), foodIndex);
    if (row == nullptr) {
        QEL_LOGE("hero: no food %d", foodIndex);
        return;
    }
    foodIndex_ = foodIndex;
    const int level = logic::valueAt(owner.cookGrades, foodIndex);
    const std::vector<float> effect =
        qel::QelUtils::ReadFloatList(lineAt(config::readStr(row, cols::TblCook::shiyongEffectValue), level - 1));
    const int ticks = static_cast<int>(entryAt(effect, 0, 0.0f));
    // The list holds ticks, a percentage of maximum blood and a flat amount. Entries 5, 10 and 50
    // with a maximum of 1000 heal 100 + 50 = 150 in all, as 5 ticks of 30.
    const float heal = entryAt(effect, 1, 0.0f) * getMaxHP() / 100.0f + entryAt(effect, 2, 0.0f);
    // Fewer than one tick means an instant heal, which also keeps the division by ticks below from
    // dividing by 0.
    if (ticks < 1) {
        chengjiujijiu(heal);
        addBloodCallFunc(heal, 1);
        if (MenuControl* const menu = hud()) menu->setCookStatus(true);
        return;
    }
    food_.start(ticks, kFoodTickPeriod);
    foodHealPerTick_ = heal / static_cast<float>(ticks);
}

void RoleControl::destroySkillEffect() {
    // Empties the whole list, so skills standing in the layer go along with the one worn by the
    // hero.
    if (ObjectList* const list = ObjectMgr::instance()->getObjectList()) list->removeAllSkills();
}

// --- life ----------------------------------------------------------------------------------------

void RoleControl::pauseMove() {
    if (dead_) return;
    // The frame update has to stop as well: idle alone would not last, since update counts the
    // attack interval there and then sends the hero running.
    unscheduleUpdate();
    cleanHeroStatus();
    destroySkillEffect();
    setRoleState(kRoleIdle);
}

void RoleControl::afterDeathAnimation() {
    SoundManage::instance()->playSound("role_sound_die");
    clearAoyiEffect();
    Player& owner = player();
    const int revives = owner.getBattle()->revivesUsed;
    if (revives == 0) {
        const float freeRevive = play::valueAt(owner.setBonusProperty, kSetBonusFreeRevive);
        if (freeRevive > 0.0f) {
            // At least 1 HP, so a tiny share never revives a hero at 0.
            reviveWith(std::max(1, static_cast<int>(freeRevive * getMaxHP() / 100.0f)));
            return;
        }
    }
    if (revives < play::kMaxPaidRevives) {
        // The call may give null while the screen is already open, so an open one is looked for as
        // well before the revive is ruled out.
        if (UIFactory::instance()->showFuhuoForm() != nullptr || UIManager::instance()->findForm(WINDOW_FUHUO) != nullptr) {
            return;
        }
        // Without its screen no revive can be paid: the run ends as if none were left.
        QEL_LOGE("RoleControl: the revive screen could not be opened; the level is given up");
    }
    // The level is closed before the game-over screen opens, so a last wave that fell in the
    // meantime cannot turn into a victory behind it.
    PlayForm::giveUpLevel(owner);
    UIFactory::instance()->showGameOverForm(false);
}

void RoleControl::reviveWith(int hp) {
    // dead_ must be cleared first, or setRoleState would refuse the idle state. heroRevived comes
    // last, because it may settle the level at once and needs the hero alive with its blood
    // restored.
    dead_ = false;
    setRoleState(kRoleIdle);
    hp_ = std::min(hp, static_cast<int>(getMaxHP()));
    player().curBlood = static_cast<float>(hp_);
    if (MenuControl* const menu = hud()) {
        menu->setBloodStatus(static_cast<float>(hp_));
        // A death in a dash's run-up or in the ultimate took the cards with the skill that held them.
        menu->setSkillsEnabled(true);
    }
    // The last wave may have fallen while the hero was down: the level is won now.
    if (PlayForm* const form = PlayForm::getInstance()) form->heroRevived();
}

void RoleControl::heroFuhuo() {
    if (!dead_) return;  // only a dead hero is revived
    if (MenuControl* const menu = hud()) {
        menu->setCookStatus(true);
        // The ultimate is offered again only when the first slot is filled; -1 marks it as empty.
        if (entryAt(player().shenqiSlots, 0, -1) != -1) menu->setAoyiAvailable(true);
    }
    reviveWith(static_cast<int>(getMaxHP()));
}

// Leaving takes three steps: the skeleton fades for 0.5 seconds, then the failure is reported and
// the transition starts, and 0.8 seconds later the scene changes, 1.3 seconds in all.
void RoleControl::heroDeadReturn() {
    notify::post(NOTIFY_SHOWZHEZHAOLAYOUT);
    skeleton_->runAction(engine::FadeOut::create(kDeathFade));
    mySpine* const death = SpineCache::instance()->AddSpineAni("res/spine/effect_death.json", "res/spine/effect_death.atlas");
    if (death != nullptr) {
        death->setPosition(skeleton_->getBonePosition("bone"));
        skeletonHolder_->addChild(death, kEffectZ);
        death->setAnimation(0, "effect_death", false);
    }
    // Both callbacks hold this reference, so the effect node stays valid until it is removed even
    // if its parent lets go of it earlier. It may be null when the effect could not be loaded.
    engine::RefPtr<engine::Node> deathEffect(death);
    scheduleOnce(
        [this, deathEffect](float) {
            Player& owner = player();
            const std::string mission = missionName(owner);
            SDKTalkingData::instance()->onMissionFailed(mission, "die");
            SDKTalkingData::instance()->onEventDiePlace(owner.level, mission);
            Battle& battle = *owner.getBattle();
            battle.setInChapterSaveLevelId(battle.getCurrGameChapter(), -1);
            SceneManager::instance()->exChangeSceneAnimation_out();
            const int scene = play::sceneAfterGiveUp(owner.gameModel);
            scheduleOnce(
                [deathEffect, scene](float) {
                    if (deathEffect) deathEffect->removeFromParent();
                    SceneManager::instance()->onStatusChanged(scene);
                },
                kDeathSceneDelay, kSceneKey);
        },
        kDeathFade, kLeaveKey);
}

void RoleControl::heroUpLevelEffect() {
    notify::post(NOTIFY_SHOWUPLEVELTIPSFORM);
    if (mySpine* const effect = SpineCache::instance()->AddSpineAni("res/spine/level up.json", "res/spine/level up.atlas")) {
        // The holder is already mirrored, so a second -1 restores the effect's own direction.
        effect->setScaleX(-1.0f);
        skeletonHolder_->addChild(effect);
        effect->setAnimation(0, "animation", false);
        effect->runAction(engine::Sequence::create(engine::DelayTime::create(kLevelUpEffectSeconds),
                                                   engine::RemoveSelf::create()));
    }
    Player& owner = player();
    // A dead hero gains no blood from a level, since only a revive may bring it back. For a living
    // one the maximum comes from property_, so a raised maximum counts here once
    // heroPropertyRefresh has taken it over.
    if (!dead_) {
        hp_ = static_cast<int>(getMaxHP());
        owner.curBlood = static_cast<float>(hp_);
    }
    if (MenuControl* const menu = hud()) {
        menu->setBloodStatus(static_cast<float>(hp_));
        menu->refreshSkillStatus();
        menu->refreshHeroLevel();
    }
    SDKTalkingData::instance()->onEventUpgradePlace(owner.level, missionName(owner));
}

void RoleControl::heroPropertyRefresh() {
    if (dead_) return;
    property_ = player().totalProperty;
    rebuildVectors();
    // A higher maximum does not heal: 900 blood stays 900 when the maximum rises to 1200, and
    // becomes 800 when it falls to 800.
    hp_ = std::min(hp_, static_cast<int>(getMaxHP()));  // a lower maximum takes the HP with it
}

void RoleControl::showEXPAni(int exp) {
    const std::string text = "+" + std::to_string(exp) + getTabText(textid::item61);
    engine::Label* const label = engine::Label::createWithTTF(text, kGameFont, 28);
    if (label == nullptr) return;
    label->setTextColor(engine::Color4B(255, 255, 0, 255));
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->setPosition(0.0f, kExpTextY);
    addChild(label, kEffectZ);
    // The label removes itself after 1.5 seconds, so no pointer to it is kept, and several gains
    // in a row can be on screen together.
    label->runAction(engine::Sequence::create(engine::DelayTime::create(kExpTextHold),
                                              engine::FadeOut::create(kExpTextFade), engine::RemoveSelf::create()));
}
