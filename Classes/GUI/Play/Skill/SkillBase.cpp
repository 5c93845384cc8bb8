/*
 * Carries a skill from its table row to its hits and its removal. A derived init runs
 * SkillBase::init first for the rage multiplier and hit width, works out its own values, and ends
 * in finishInit, whose showSkillEffect starts the skeleton through playEffect. That skeleton's
 * completions and events then come back through onEffectComplete and onEffectEvent, from which a
 * skill can strike with hitMonstersIn or leave with fadeOutAndLeave. The hero port is shared by
 * all skills, and cleanup sets the flag by which SkillHandle lets go.
 */
#include "GUI/Play/Skill/SkillBase.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Rules/DamageInputs.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/Rules/SkillValues.h"
#include "GUI/Play/Skill/SkillHeroPort.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace {

// The shortest property list a skill gets to see; SkillBinghunti, for one, reads entries 0 and 6
// without a size check.
constexpr std::size_t kHeroPropertyCount = 36;

SkillHeroPort* g_heroPort = nullptr;

const Player* player() { return EntityMgr::currentPlayer(); }

ObjectList* objectList() { return ObjectMgr::instance()->getObjectList(); }

std::vector<float> floatList(const rapidjson::Value* row, Column<ColumnKind::L> column) {
    return qel::QelUtils::ReadFloatList(config::readStr(row, column));
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    // Empty text gives no entries at all, so entryAt answers every index with empty text.
    if (!text.empty()) qel::QelString::split(out, text, "\n");
    return out;
}

}  // namespace

// The row is looked up once, by the id, and kept as a plain pointer that the skill does not free.
SkillBase::SkillBase(EGameSkillID id)
    : row_(ConfigDataCenter::rowAt(ConfigDataCenter::instance()->skillItems(), static_cast<long>(id))), id_(id) {}

// A skill that goes with its parent (the hero's node, the scene) rather than through the list
// leaves the list too, so the list never holds a skill that is gone.
SkillBase::~SkillBase() {
    // Asked first so that a skill destroyed when no manager exists does not reach for one through
    // instance().
    if (!ObjectMgr::hasInstance()) return;
    if (ObjectList* const list = ObjectMgr::instance()->getObjectList()) list->removeHitSkill(this);
}

bool SkillBase::init() {
    if (!BaseControl::init()) return false;
    setCascadeOpacityEnabled(true);
    const Player* const owner = player();
    // Read once here: the multiplier stays fixed for this skill even if the player's flag changes
    // while it plays.
    const bool empowered = owner != nullptr && owner->getBattle() != nullptr && owner->getBattle()->skillEmpowered;
    std::optional<float> nuqiEffect;
    const rapidjson::Value* const cell = config::column(row_, cols::TblSkill::NuqiEffect);
    if (cell != nullptr && cell->IsNumber()) nuqiEffect = cell->GetFloat();
    if (empowered && !nuqiEffect) {
        QEL_LOGE("skill %d: paid with rage, but its row has no \"NuqiEffect\"; it deals no damage",
                 static_cast<int>(id_));
    }
    rage_ = play::rageMultiplier(empowered, nuqiEffect);
    const std::vector<float> distances = attackDistances();
    hitWidth_ = distances.empty() ? 0.0f : distances.front();
    return true;
}

void SkillBase::update(float /*dt*/) {}

bool SkillBase::onTriggerCheck() { return true; }
void SkillBase::removeHitObject() {}
void SkillBase::skillAttackCallback(const play::DamageFloats& /*vector*/) {}
void SkillBase::showSkillEffect() {}
void SkillBase::changeSkillEffect() {}
void SkillBase::delSkillEffect() {}
void SkillBase::destroySkillEffect() {}
void SkillBase::hurtCallback(const play::DamageInts& /*damage*/) {}
bool SkillBase::CheckTrigger() { return false; }

void SkillBase::cleanup() {
    // Set before the base cleanup, so a handle read during that teardown already comes back empty.
    removed_ = true;
    BaseControl::cleanup();
}

void SkillBase::useHeroPort(SkillHeroPort* port) { g_heroPort = port; }

SkillHeroPort& SkillBase::hero() { return g_heroPort != nullptr ? *g_heroPort : liveSkillHeroPort(); }

// --- Values ---------------------------------------------------------------------------------------

int SkillBase::skillLevel() const {
    const Player* const owner = player();
    // Without a player the empty list makes the skill play at level 1.
    return play::playedSkillLevel(owner != nullptr ? owner->skillLevels : std::vector<int>{}, static_cast<int>(id_));
}

std::vector<float> SkillBase::grownEffectRates(int count) const {
    return play::grownRates(effectRates(), ratesPerLevel(), skillLevel(), count);
}

std::vector<float> SkillBase::effectRates() const { return floatList(row_, cols::TblSkill::EffectRate); }
std::vector<float> SkillBase::ratesPerLevel() const { return floatList(row_, cols::TblSkill::AddValuePer); }
std::vector<float> SkillBase::attackDistances() const { return floatList(row_, cols::TblSkill::AttackDistance); }

float SkillBase::elementalRate() const {
    const std::vector<float> rates = elementalRates();
    return rates.empty() ? 0.0f : rates.front();
}

std::vector<float> SkillBase::elementalRates() const {
    const rapidjson::Value* const cell = config::column(row_, cols::TblSkill::ElementalRate);
    if (cell == nullptr) return {};
    // The cell may hold one bare number or a text list; the number becomes a list of one so
    // callers handle both alike.
    if (cell->IsNumber()) return {cell->GetFloat()};
    return qel::QelUtils::ReadFloatList(config::readStr(row_, cols::TblSkill::ElementalRate));
}

std::vector<std::string> SkillBase::effectFiles() const {
    return lines(config::readStr(row_, cols::TblSkill::EffectAniFile));
}

std::vector<std::string> SkillBase::animationNames() const {
    return lines(config::readStr(row_, cols::TblSkill::EffectAniName));
}

std::string SkillBase::entryAt(const std::vector<std::string>& entries, std::size_t i) {
    return i < entries.size() ? entries[i] : std::string();
}

std::vector<float> SkillBase::heroProperties() const {
    const Player* const owner = player();
    std::vector<float> properties = owner != nullptr ? owner->totalProperty : std::vector<float>{};
    // Only lengthens: a list beyond 36 entries is kept whole, and a missing player gives 36 zeros.
    if (properties.size() < kHeroPropertyCount) properties.resize(kHeroPropertyCount, 0.0f);
    return properties;
}

play::DamageFloats SkillBase::heroAttack() const { return play::heroAttackFrom(heroProperties()); }

// --- The effect node -------------------------------------------------------------------------------

mySpine* SkillBase::addSkeleton(const std::string& stem) {
    mySpine* const skeleton = stem.empty() ? nullptr : SpineCache::instance()->AddSpineByStem(stem);
    if (skeleton == nullptr) {
        QEL_LOGE("skill %d: no effect skeleton \"%s\"", static_cast<int>(id_), stem.c_str());
        return nullptr;
    }
    addChild(skeleton);
    return skeleton;
}

mySpine* SkillBase::playEffect(const std::string& file, const std::string& name, bool loop, bool mirrored) {
    mySpine* const skeleton = addSkeleton(file);
    if (skeleton == nullptr) return nullptr;
    if (skeleton->setAnimation(0, name, loop) == nullptr) {
        QEL_LOGE("skill %d: the effect skeleton \"%s\" has no animation \"%s\"", static_cast<int>(id_), file.c_str(),
                 name.c_str());
        // The skeleton is already a child by now, so it is taken off again; this call has not yet
        // touched effect_ or mirrored the node.
        skeleton->removeFromParent();
        return nullptr;
    }
    // Flips the skill node itself, so every child added to it is mirrored too.
    if (mirrored) setScaleX(-1.0f);
    effect_ = skeleton;
    // The listeners call virtual hooks, so a derived skill reacts by overriding them, not by
    // setting listeners of its own.
    effect_->setCompleteListener(
        [this](const engine::skel::TrackEntry& entry, int /*loops*/) { onEffectComplete(entry.getTrackIndex()); });
    effect_->setEventListener(
        [this](const engine::skel::TrackEntry& /*entry*/, const engine::skel::Event& event) { onEffectEvent(event.name()); });
    return effect_;
}

bool SkillBase::replayEffect(int track, const std::string& name, bool loop) {
    if (effect_ == nullptr) return false;
    // Pose and tracks are cleared before the new animation, so nothing of the old one, such as an
    // animation on another track, keeps playing over it.
    effect_->setToSetupPose();
    effect_->clearTracks();
    return effect_->setAnimation(track, name, loop) != nullptr;
}

void SkillBase::onEffectComplete(int /*track*/) {}
void SkillBase::onEffectEvent(const std::string& /*name*/) {}

bool SkillBase::finishInit() {
    showSkillEffect();
    // Checks the node because showSkillEffect returns nothing; when playEffect has failed it is
    // still null, and the skill's init fails with it.
    return effect_ != nullptr;
}

// --- Hits ------------------------------------------------------------------------------------------

int SkillBase::hitMonstersIn(const engine::Rect& band, const play::DamageFloats& vector, int attackerState,
                             const MonsterStruck& struck) {
    ObjectList* const list = objectList();
    if (list == nullptr) return 0;
    int hits = 0;
    list->forEachMonster([&](MonsterBase* monster) {
        if (!monster->getBodyRect().intersectsRect(band)) return;
        const play::DamageFloats copy = vector;
        const float dealt = monster->onHitComplete(copy, attackerState, false);
        // Counted even when the monster took nothing; the amount dealt only goes to `struck`,
        // which may be empty.
        ++hits;
        if (struck) struck(*monster, dealt);
    });
    return hits;
}

engine::Rect SkillBase::ownHitBand() const { return play::skillHitBand(getPosition(), hitWidth_); }

// --- Leaving -----------------------------------------------------------------------------------------

void SkillBase::fadeOutAndLeave(float seconds) {
    // Drops a fade already under way, so a repeated call starts over and leaveBattle runs once,
    // after the last fade.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeOut::create(seconds),
                                       engine::CallFunc::create([this] { leaveBattle(); })));
}

void SkillBase::leaveBattle() {
    if (ObjectList* const list = objectList()) {
        list->removeHitSkill(this);
    } else {
        removeFromParent();
    }
}

// --- Handle --------------------------------------------------------------------------------------

SkillBase* SkillHandle::get() const {
    SkillBase* const skill = skill_.get();
    // Removal is noticed only when the handle is read: until then it keeps the removed skill
    // alive, and this read gives up the reference. That is why skill_ is mutable.
    if (skill != nullptr && skill->isRemoved()) {
        skill_.reset();
        return nullptr;
    }
    return skill;
}
