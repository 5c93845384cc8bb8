// The base of the hero's skill effects. A skill is a short-lived node the hero creates on its own
// skeletal event "effect": it plays a skeleton of its own, hurts the monsters in its hit band when
// that skeleton raises its named events, and removes itself through the battle's object list when
// it is done. The base holds what every skill shares: its `TblSkill` row and id, the effect node,
// the hit width, the damage and reduction vectors and the rage multiplier, fixed when the skill is
// made from the skill level, the hero's properties and whether rage paid for it; and the common
// steps built on them (the effect skeleton and its listeners, the band hit over the monster list,
// the fade-out and removal). The arithmetic is `play::` SkillValues'.
//
// The hero, its HUD and the object list are looked up each time they are needed and a missing one
// is skipped; a skill keeps no pointer to them. The hero keeps the skills it made in
// `SkillHandle`s, which read as empty once the skill has left the scene, so nothing calls or keeps
// a removed skill.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Engine/Ref.h"
#include "Engine/Types.h"
#include "GUI/BaseControl.h"
#include "GUI/Play/Rules/DamageModel.h"

class mySpine;
class MonsterBase;
class SkillHeroPort;

namespace engine::skel {
class TrackEntry;
struct Event;
}  // namespace engine::skel

// The skill id: the row of `TblSkill`, the entry of the player's skill-level list and the key of
// the factory. The hero's skill state is 8 + id.
enum EGameSkillID : int {
    kSkillNone = -1,
    kSkillYanpo = 0,
    kSkillHuben = 1,
    kSkillShihunlian = 2,
    kSkillShuangzhan = 3,
    kSkillBinghunti = 4,
    kSkillDuyan = 5,
    kSkillLeizang = 6,
    kSkillXieshenti = 7,
    kSkillHuochan = 8,
    kSkillGuinu = 9,
    kSkillLeiyou = 10,
};
constexpr int kHeroSkillCount = 11;
// The hero state of a skill (the attacker state its hits carry).
constexpr int heroStateOfSkill(EGameSkillID id) { return 8 + static_cast<int>(id); }
// The attacker state of the dash's closing burst.
constexpr int kDashBurstHitState = 20;

class SkillBase : public BaseControl {
public:
    // Seconds of the fade-out before a strike, guard or buff leaves (the dash has its own).
    static constexpr float kFadeSeconds = 0.2f;

    // Drops the skill's entries from the battle's object list.
    ~SkillBase() override;

    // The common part of every skill's initialisation: the base node, the rage multiplier (1
    // unless the player's skill-empowered flag is set, then the row's "NuqiEffect", 0 without it)
    // and the hit width (the first "AttackDistance" value). Each skill's own `init` runs this
    // first and builds its values and effect after.
    bool init() override;
    // Does nothing; the skills with a per-frame rule override it.
    void update(float dt) override;

    virtual bool onTriggerCheck();
    virtual void removeHitObject();
    // Hits the monsters in the skill's band with the vector (strike skills and the guard).
    virtual void skillAttackCallback(const play::DamageFloats& vector);
    // Builds and starts the effect node.
    virtual void showSkillEffect();
    // The dash's end (on the hero's "changeeffect").
    virtual void changeSkillEffect();
    // Fades out and leaves the battle.
    virtual void delSkillEffect();
    // Undoes what the skill did to the hero, before `ObjectList::removeAllSkills` takes it away.
    virtual void destroySkillEffect();
    // Damage the hero would take, taken by the guard instead.
    virtual void hurtCallback(const play::DamageInts& damage);
    bool CheckTrigger();

    EGameSkillID getSkillID() const { return id_; }
    const rapidjson::Value* getSkillRow() const { return row_; }
    mySpine* getEffectNode() const { return effect_; }
    float getHitWidth() const { return hitWidth_; }
    const play::DamageFloats& getDamageVector() const { return damage_; }
    const play::DamageFloats& getReduceVector() const { return reduction_; }
    float getNuqiRate() const { return rage_; }
    // The skill has left the scene for good (its node was cleaned up).
    bool isRemoved() const { return removed_; }

    // Marks the skill removed, then stops what the node runs.
    void cleanup() override;
    // The hero the skills act on; null restores the live hero. For tests.
    static void useHeroPort(SkillHeroPort* port);

protected:
    explicit SkillBase(EGameSkillID id);

    static SkillHeroPort& hero();

    // --- Values from the row, the player and the hero --------------------------------------------
    int skillLevel() const;
    // "EffectRate" and "AddValuePer" grown to the skill level: `count` values.
    std::vector<float> grownEffectRates(int count) const;
    std::vector<float> effectRates() const;
    std::vector<float> ratesPerLevel() const;
    std::vector<float> attackDistances() const;
    // "ElementalRate": the first (or only) value, and the whole list.
    float elementalRate() const;
    std::vector<float> elementalRates() const;
    // "EffectAniFile" and "EffectAniName", each cut at every newline.
    std::vector<std::string> effectFiles() const;
    std::vector<std::string> animationNames() const;
    // The first "EffectAniFile" entry: the skeleton of every skill but the fire chant.
    std::string effectFile() const { return entryAt(effectFiles(), 0); }
    // Entry `i` of a list of names; the empty text when the list is shorter.
    static std::string entryAt(const std::vector<std::string>& entries, std::size_t i);
    // A copy of the hero's total properties, padded with 0 to 36 entries.
    std::vector<float> heroProperties() const;
    // The hero's attack by type: properties 1 (physical, "A"), 6, 7, 8 and 9.
    play::DamageFloats heroAttack() const;

    // --- The effect node -------------------------------------------------------------------------
    // The skeleton `stem` + ".json" / ".atlas" from the skeleton cache, added as a child of the
    // skill node; null (logged) when it cannot be loaded.
    mySpine* addSkeleton(const std::string& stem);
    // The effect node: the skeleton `file` playing `name` on track 0, its completions and events
    // routed to the hooks below, the skill node mirrored in x when `mirrored`. Null (and nothing
    // added) when the skeleton cannot be loaded or lacks the animation.
    mySpine* playEffect(const std::string& file, const std::string& name, bool loop, bool mirrored);
    // Resets the effect node to its setup pose, clears its tracks and plays `name` on `track`;
    // false when there is no effect node or it lacks the animation.
    bool replayEffect(int track, const std::string& name, bool loop);
    virtual void onEffectComplete(int track);
    virtual void onEffectEvent(const std::string& name);
    // The end of a skill's own initialisation: `showSkillEffect`, then true when it made an
    // effect node (a skill that cannot show itself is not made).
    bool finishInit();

    // --- Hits ----------------------------------------------------------------------------------------
    using MonsterStruck = std::function<void(MonsterBase& monster, float dealt)>;
    // Every listed monster whose body touches `band` is hit with the vector and the attacker state,
    // then `struck` runs on it; returns how many were hit.
    int hitMonstersIn(const engine::Rect& band, const play::DamageFloats& vector, int attackerState,
                      const MonsterStruck& struck);
    // The band of the skill's hit width at its own position.
    engine::Rect ownHitBand() const;

    // --- Leaving ---------------------------------------------------------------------------------------
    // Fades the skill out over `seconds`, then takes it out of the battle (`ObjectList::removeHitSkill`,
    // or off its parent when there is no list).
    void fadeOutAndLeave(float seconds);
    void leaveBattle();

    // In the order of the table row: the row, the id, the effect node, the hit width, the damage and
    // reduction vectors (physical, ice, fire, thunder, poison) and the rage multiplier.
    const rapidjson::Value* row_ = nullptr;
    EGameSkillID id_;
    mySpine* effect_ = nullptr;
    float hitWidth_ = 0.0f;
    play::DamageFloats damage_{};
    play::DamageFloats reduction_{};
    float rage_ = 1.0f;

private:
    bool removed_ = false;
};

// A reference to a skill that the hero keeps: it retains the skill, so it never dangles, and reads
// as empty once the skill has been removed from the scene (and lets go of it then).
class SkillHandle {
public:
    SkillHandle() = default;
    SkillHandle(SkillBase* skill) : skill_(skill) {}  // NOLINT: a handle stands for its skill

    // The skill, or null when there is none or it has been removed.
    SkillBase* get() const;
    SkillBase* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { skill_ = engine::RefPtr<SkillBase>(); }

private:
    mutable engine::RefPtr<SkillBase> skill_;
};
