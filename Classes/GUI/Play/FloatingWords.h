// What a hit, a heal or a status change looks like where it happens: floating damage and heal
// numbers drawn from the digit atlases, the word "Miss", the status words of `TblBattleStatus`,
// the short skeletal hit and heal effects, and a monster's HP bar. The hero and the monsters show
// the same words and differ only in where they start and how far and how fast they rise, so each
// owner keeps one `FloatingWords` built with its own `WordPlacement` and forwards its word
// operations to it. Every word is a child of the owner node at z 100 and removes itself when its
// action sequence ends; status words wait for each other, 0.2 s apart, so several in one frame
// stay readable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/Sprite.h"
#include "Engine/UILoadingBar.h"
#include "GUI/Play/Monster/MonsterTypes.h"
#include "GUI/Play/Rules/DamageModel.h"
#include "Spine/SpineCache.h"

namespace engine {
class Node;
}
class mySpine;

namespace play {

// z of every word and effect on its owner.
constexpr int kWordZOrder = 100;
// Height between two damage numbers of one hit, and the delay between two status words.
constexpr float kDamageNumberStep = 50.0f;
constexpr float kStatusWordDelay = 0.2f;

// A rise of `distance` points while fading out, both over `seconds`.
struct WordMotion {
    float distance = 0.0f;
    float seconds = 0.0f;
};

// Where one owner's words start and how they move.
struct WordPlacement {
    float damageY = 0.0f;  // the smallest damage number; each further one kDamageNumberStep higher
    WordMotion damage;
    float healY = 0.0f;
    WordMotion heal;
    float statusY = 0.0f;  // status words rise 200 in 1 s on every owner
};
WordPlacement heroWordPlacement();
WordPlacement monsterWordPlacement(float bodyHeight);

// The digit image of a number: glyphs of a fixed cell size starting at "0".
struct DigitAtlas {
    std::string file;
    float glyphWidth = 0.0f;
    float glyphHeight = 0.0f;
};
// By damage type; a critical physical value has its own, larger glyphs. A type outside 0-4 is
// drawn as physical.
DigitAtlas damageDigits(int type, bool critical);
DigitAtlas healDigits();

// One number of a hit: its damage type and value.
struct HurtEntry {
    int type = 0;
    int value = 0;
    bool operator==(const HurtEntry& o) const { return type == o.type && value == o.value; }
};
// The positive values of a hit, smallest first; equal values keep their type order.
std::vector<HurtEntry> sortByHurt(const DamageInts& values);

// The status words one hit shows, in order: critical, then a hit word per type above 0.
std::vector<int> hitStatusWords(const DamageInts& values, bool critical);
// Element resisted: types 1-4 that came in above 0 and were taken below 1.
std::vector<int> resistedStatusWords(const DamageFloats& incoming, const DamageInts& taken);

class FloatingWords {
public:
    // `owner` holds the words; it owns this object, so it outlives it.
    FloatingWords(engine::Node* owner, const WordPlacement& placement);
    FloatingWords(const FloatingWords&) = delete;
    FloatingWords& operator=(const FloatingWords&) = delete;

    void setPlacement(const WordPlacement& placement) { placement_ = placement; }
    const WordPlacement& placement() const { return placement_; }

    // One hit: its status words, then its numbers smallest first, each higher and larger.
    void showBloodWord(const DamageInts& values, bool critical);
    // The number of `order` (0 = smallest): the type's digits at (0, damageY + 50 x order),
    // scale 0.7 + 0.1 x order, rising and fading as the placement says.
    void showBloodWordbySort(int type, int order, int value, bool critical);
    // Status words of the element types the defence swallowed.
    void showHurtDefenseStatus(const DamageFloats& incoming, const DamageInts& taken);
    void showHurtDefenseStatus(const DamageInts& incoming, const DamageInts& taken);
    // The status image (`EBattleStatus`), hidden until the words before it have had their 0.2 s each, then rising
    // 200 in 1 s while fading out. An unknown row shows nothing (logged).
    void showBattleStatusWord(int status);
    // A heal number in the heal digits.
    void showAddBloodWord(int value);
    // "Miss" in the battle font, white with a black outline, at the status height.
    void showMissWord();

    // Status words shown or waiting that have not finished yet.
    int pendingStatusWords() const { return *pending_; }

private:
    engine::Node* owner_;
    WordPlacement placement_;
    // Shared with the words' last callbacks, so a word that ends after this object is gone
    // counts into nothing harmful.
    std::shared_ptr<int> pending_;
};

// --- Hit and heal effects --------------------------------------------------------------------

// A skeleton effect: its files and the animation it plays once.
using HitEffect = SkeletonAnimation;

// The hit effect a monster's strike leaves on the hero: entry 0-3 of the skin's "EffectFile"
// (a newline list) for monster states 2, 8, 9 and 10; an entry is "stem|animation", "NA" or
// malformed means none. Other states have none.
bool heroHitEffect(const std::string& effectFile, int monsterState, HitEffect& effect);
// The hit effect of the hero's strike on a monster, by the hero's `ERoleState`.
HitEffect monsterHitEffect(int roleState);
// The heal effect of the hero and the monsters.
HitEffect healEffect();

// Seconds each effect stays before it is removed.
constexpr float kHeroHitEffectSeconds = 2.0f;
constexpr float kMonsterHitEffectSeconds = 0.2f;
constexpr float kHealEffectSeconds = 2.0f;

// `RoleControl::hurtParticle`: the attacker skin's effect for its state, played on the hero node
// (z 100) at the hero skeleton's bone "bone". Returns the effect node, or null when there is none.
mySpine* heroHurtParticle(engine::Node* hero, const mySpine* heroSkeleton, int attackerSkinId, int attackerState);
// `MonsterBase::hurtParticle`: the effect of the hero's state, in the skeleton holder at the
// monster skeleton's bone "bone". The caller skips it for an immune hit.
mySpine* monsterHurtParticle(engine::Node* holder, const mySpine* monsterSkeleton, int attackerRoleState);
// `addBloodParticle`: the heal effect in the skeleton holder at the skeleton's position.
mySpine* addBloodParticle(engine::Node* holder, const mySpine* skeleton);

// --- A monster's HP bar ------------------------------------------------------------------------

class MonsterBloodBar {
public:
    // `addBloodStatus`: the frame image at (0, body height), z 10, holding the fill bar at (45, 9)
    // at 100 %. False (logged) when the frame image is missing; the other calls then do nothing.
    bool addBloodStatus(engine::Node* monster, float bodyHeight);
    // HP / max HP x 100 (0 for a max HP that is not positive).
    void setBlood(float hp, float maxHp);
    // When the monster dies.
    void hide();

    engine::Sprite* frame() const { return frame_.get(); }
    engine::ui::LoadingBar* fill() const { return fill_.get(); }

private:
    engine::RefPtr<engine::Sprite> frame_;
    engine::RefPtr<engine::ui::LoadingBar> fill_;
};

}  // namespace play
