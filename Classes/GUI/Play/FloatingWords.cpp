/*
 * Shows the short-lived feedback of a battle over the hero and the monsters: damage and heal
 * numbers, status words, hit effects and the monster's blood bar. Free functions decide what to
 * show and where, and FloatingWords turns their answers into nodes under its owner. Each word or
 * effect carries an action that removes it at the end, so callers need not clean up. Status words
 * share a counter that spaces them out in time, while numbers appear at once and are spaced by
 * height.
 */
#include "GUI/Play/FloatingWords.h"

#include <algorithm>

#include "Common/QelString.h"
#include "Config/ConfigDataCenter.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UIText.h"
#include "GUI/GameText.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace play {

namespace {

constexpr float kFirstNumberScale = 0.7f;
constexpr float kNumberScaleStep = 0.1f;
constexpr WordMotion kStatusWordMotion{200.0f, 1.0f};
constexpr int kHpBarZOrder = 10;
constexpr float kMissFontSize = 24.0f;
constexpr int kMissOutline = 2;
const char* const kEffectBone = "bone";

bool isDamageType(int type) { return type >= 0 && type < kDamageTypeCount; }

// Rises and fades together, then removes the word. `before` runs first when given (a wait).
engine::Action* riseAndVanish(const WordMotion& motion, engine::FiniteTimeAction* before = nullptr,
                              engine::FiniteTimeAction* after = nullptr) {
    // The rise and the fade last equally long, so the word is fully transparent when it stops.
    // `after` runs before RemoveSelf, while the word still belongs to its owner.
    return engine::Sequence::create(
        before,
        engine::Spawn::create(engine::MoveBy::create(motion.seconds, engine::Vec2(0.0f, motion.distance)),
                              engine::FadeOut::create(motion.seconds)),
        after, engine::RemoveSelf::create());
}

engine::Node* digitWord(const DigitAtlas& digits, int value) {
    // "0" is the strip's first character, and the other glyphs follow in character order: in a
    // strip 28 wide, the digit 7 starts at 7 * 28 = 196. A minus sign comes before "0", so values
    // should not be negative.
    return engine::ui::TextAtlas::create(qel::QelString::int2String(value), digits.file, digits.glyphWidth,
                                         digits.glyphHeight, "0");
}

// A skeleton effect playing once, removed after `seconds`.
mySpine* playEffect(engine::Node* parent, const HitEffect& effect, const engine::Vec2& at, float seconds) {
    if (parent == nullptr) return nullptr;
    mySpine* const node = SpineCache::instance()->AddSpineAni(effect, false);
    if (node == nullptr) return nullptr;  // logged by the cache
    node->setPosition(at);
    parent->addChild(node, kWordZOrder);
    // The effect ends by time, not by the end of its animation. The parent owns the node, so the
    // returned pointer is good only until then.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
    return node;
}

// A point of `skeleton`'s own space in the space of its ancestor `target`.
engine::Vec2 skeletonPointIn(const mySpine* skeleton, const engine::Node* target, const engine::Vec2& point) {
    engine::AffineTransform toTarget;
    // Climbs from the skeleton to just below `target`, adding each node's transform to its parent.
    // If `target` is not an ancestor, the climb runs past the root and the result is not in the
    // target's space.
    for (const engine::Node* node = skeleton; node != nullptr && node != target; node = node->getParent()) {
        toTarget = node->getNodeToParentTransform().concat(toTarget);
    }
    return toTarget.apply(point);
}

}  // namespace

WordPlacement heroWordPlacement() {
    WordPlacement placement;
    placement.damageY = 200.0f;
    placement.damage = {100.0f, 0.8f};
    placement.healY = 200.0f;
    placement.heal = {100.0f, 0.8f};
    placement.statusY = 150.0f;
    return placement;
}

// Heights follow the body, unlike the hero's fixed ones: a body of 180 puts numbers at 180 and
// status words at 130.
WordPlacement monsterWordPlacement(float bodyHeight) {
    WordPlacement placement;
    placement.damageY = bodyHeight;
    placement.damage = {200.0f, 1.0f};
    placement.healY = bodyHeight;
    placement.heal = {100.0f, 0.8f};
    placement.statusY = bodyHeight - 50.0f;
    return placement;
}

DigitAtlas damageDigits(int type, bool critical) {
    static const char* const kFiles[kDamageTypeCount] = {
        "res/shuzi/shuzi_jianxue.png", "res/shuzi/shuzi_bing.png", "res/shuzi/shuzi_huo.png",
        "res/shuzi/shuzi_leidian.png", "res/shuzi/shuzi_du.png",
    };
    // An unknown type falls back to physical before the critical test, so it can also get the
    // critical strip. The other types have no critical strip: a critical ice hit keeps the ice
    // digits.
    if (!isDamageType(type)) type = kDamagePhysical;
    if (critical && type == kDamagePhysical) return {"res/shuzi/shuzi_baoji.png", 37.0f, 66.0f};
    return {kFiles[type], 28.0f, 48.0f};
}

DigitAtlas healDigits() { return {"res/shuzi/shuzi_jiaxue.png", 28.0f, 48.0f}; }

// Drops types without damage and sorts the rest from smallest to largest; the stable sort keeps
// equal values in type order. {30, 0, 12, 30, 5} gives (4, 5), (2, 12), (0, 30), (3, 30), written
// as type and value.
std::vector<HurtEntry> sortByHurt(const DamageInts& values) {
    std::vector<HurtEntry> entries;
    for (int type = 0; type < kDamageTypeCount; ++type) {
        if (values[type] > 0) entries.push_back({type, values[type]});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HurtEntry& a, const HurtEntry& b) { return a.value < b.value; });
    return entries;
}

std::vector<int> hitStatusWords(const DamageInts& values, bool critical) {
    std::vector<int> words;
    // The critical word comes first, so it is also the first in the waiting queue. It is added
    // even when no type did damage.
    if (critical) words.push_back(kStatusCritical);
    for (int type = 0; type < kDamageTypeCount; ++type) {
        // The status ids of the hit words must run in the same order as the damage types, because
        // the id is computed by offset.
        if (values[type] > 0) words.push_back(kStatusHitFirst + type);
    }
    return words;
}

std::vector<int> resistedStatusWords(const DamageFloats& incoming, const DamageInts& taken) {
    std::vector<int> words;
    // Starts at ice, so physical damage gets no resisted word. A type counts as resisted when
    // something came in but less than one whole point was taken: 4.6 in and 0 taken gives a word,
    // 4.6 in and 1 taken does not.
    for (int type = kDamageIce; type < kDamageTypeCount; ++type) {
        if (incoming[type] > 0.0f && taken[type] < 1) words.push_back(kStatusResistedFirst + type);
    }
    return words;
}

// --- FloatingWords ----------------------------------------------------------------------------

FloatingWords::FloatingWords(engine::Node* owner, const WordPlacement& placement)
    : owner_(owner), placement_(placement), pending_(std::make_shared<int>(0)) {}

void FloatingWords::showBloodWord(const DamageInts& values, bool critical) {
    for (const int status : hitStatusWords(values, critical)) showBattleStatusWord(status);
    const std::vector<HurtEntry> sorted = sortByHurt(values);
    // The position in the sorted list becomes the number's order, so the largest damage ends up
    // highest and biggest.
    for (std::size_t order = 0; order < sorted.size(); ++order) {
        showBloodWordbySort(sorted[order].type, static_cast<int>(order), sorted[order].value, critical);
    }
}

void FloatingWords::showBloodWordbySort(int type, int order, int value, bool critical) {
    if (owner_ == nullptr) return;
    engine::Node* const word = digitWord(damageDigits(type, critical), value);
    if (word == nullptr) return;
    word->setPosition(0.0f, placement_.damageY + kDamageNumberStep * static_cast<float>(order));
    // Orders 0, 1 and 2 give scales of 0.7, 0.8 and 0.9.
    word->setScale(kFirstNumberScale + kNumberScaleStep * static_cast<float>(order));
    owner_->addChild(word, kWordZOrder);
    word->runAction(riseAndVanish(placement_.damage));
}

void FloatingWords::showHurtDefenseStatus(const DamageFloats& incoming, const DamageInts& taken) {
    for (const int status : resistedStatusWords(incoming, taken)) showBattleStatusWord(status);
}

void FloatingWords::showHurtDefenseStatus(const DamageInts& incoming, const DamageInts& taken) {
    DamageFloats asFloats{};
    // Only the sign of the incoming value matters to the rule, so rounding of large integers in
    // the conversion does no harm.
    for (int type = 0; type < kDamageTypeCount; ++type) asFloats[type] = static_cast<float>(incoming[type]);
    showHurtDefenseStatus(asFloats, taken);
}

void FloatingWords::showBattleStatusWord(int status) {
    if (owner_ == nullptr) return;
    const rapidjson::Value* const row =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblBattleStatus(), status);
    const std::string image = config::readStr(row, cols::TblBattleStatus::NameImg);
    // Leaving before the counter is raised matters: a word that never plays would never lower it
    // again and would delay later ones.
    if (image.empty()) {
        QEL_LOGE("battle status word %d: no row or image", status);
        return;
    }
    engine::Sprite* const word = engine::Sprite::create(image);
    if (word == nullptr) return;  // logged by the sprite
    word->setPosition(0.0f, placement_.statusY);
    // Hidden while it waits its turn; the Show action after the delay reveals it.
    word->setVisible(false);
    owner_->addChild(word, kWordZOrder);
    *pending_ += 1;
    // The counter already includes this word, hence the minus one. Three words requested together
    // wait 0, 1 and 2 times kStatusWordDelay. A word leaves the count only after it has faded, so
    // one requested during another's rise still waits.
    const float wait = static_cast<float>(*pending_ - 1) * kStatusWordDelay;
    // The action keeps its own share of the counter, so it can lower it even if this FloatingWords
    // object is gone by then.
    const std::shared_ptr<int> pending = pending_;
    word->runAction(riseAndVanish(
        kStatusWordMotion, engine::Sequence::create(engine::DelayTime::create(wait), engine::Show::create()),
        engine::CallFunc::create([pending] { *pending = std::max(0, *pending - 1); })));
}

void FloatingWords::showAddBloodWord(int value) {
    if (owner_ == nullptr) return;
    engine::Node* const word = digitWord(healDigits(), value);
    if (word == nullptr) return;
    word->setPosition(0.0f, placement_.healY);
    owner_->addChild(word, kWordZOrder);
    word->runAction(riseAndVanish(placement_.heal));
}

// Uses the status height but the heal motion, and skips the status queue, so it appears without
// waiting.
void FloatingWords::showMissWord() {
    if (owner_ == nullptr) return;
    engine::Label* const word = engine::Label::createWithTTF("Miss", kGameFont, kMissFontSize);
    if (word == nullptr) return;
    word->setTextColor(engine::Color4B(255, 255, 255, 255));
    word->enableOutline(engine::Color4B(0, 0, 0, 255), kMissOutline);
    word->setPosition(0.0f, placement_.statusY);
    owner_->addChild(word, kWordZOrder);
    word->runAction(riseAndVanish(placement_.heal));
}

// --- Effects --------------------------------------------------------------------------------

bool heroHitEffect(const std::string& effectFile, int monsterState, HitEffect& effect) {
    // The position of a state in this list is also the line of `effectFile` it uses: 2 reads the
    // first line, 8 the second, 9 the third and 10 the fourth. Reordering the list would swap
    // effects. With only two lines, state 9 has index 2 and the function returns false.
    static const int kStates[] = {2, 8, 9, 10};
    const int* const found = std::find(std::begin(kStates), std::end(kStates), monsterState);
    if (found == std::end(kStates)) return false;
    std::vector<std::string> entries;
    qel::QelString::split(entries, effectFile, "\n", true);
    const std::size_t index = static_cast<std::size_t>(found - std::begin(kStates));
    return index < entries.size() && readSkeletonAnimation(entries[index], effect);
}

HitEffect monsterHitEffect(int roleState) {
    switch (roleState) {
        case 10:
            return {"res/spine/effect_shihunyaolian_.json", "res/spine/effect_shihunyaolian_.atlas",
                    "effect_shihunyaolian_shouji"};
        case 18:
            return {"res/spine/leiyou_shouji.json", "res/spine/leiyou_shouji.atlas", "animation"};
        case 14:
            return {"res/spine/leizang_shouji.json", "res/spine/leizang_shouji.atlas", "animation"};
        // Role states without an effect of their own share the basic attack's, so every hit has
        // one to show.
        default:
            return {"res/spine/effect_attack1_shouji.json", "res/spine/effect_attack1_shouji.atlas", "animation"};
    }
}

HitEffect healEffect() { return {"res/spine/effect_pengren.json", "res/spine/effect_pengren.atlas", "effect_pengren"}; }

mySpine* heroHurtParticle(engine::Node* hero, const mySpine* heroSkeleton, int attackerSkinId, int attackerState) {
    if (hero == nullptr || heroSkeleton == nullptr) return nullptr;
    const rapidjson::Value* const skin =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblMonsterSkin(), attackerSkinId);
    if (skin == nullptr) {
        QEL_LOGE("hero hit effect: no monster skin %d", attackerSkinId);
        return nullptr;
    }
    HitEffect effect;
    if (!heroHitEffect(config::readStr(skin, cols::TblMonsterSkin::EffectFile), attackerState, effect)) {
        return nullptr;
    }
    // The bone position is in the skeleton's space, but the effect becomes a child of the hero, so
    // it is converted first. It is read once: the effect then follows the hero, not the bone.
    const engine::Vec2 at = skeletonPointIn(heroSkeleton, hero, heroSkeleton->getBonePosition(kEffectBone));
    return playEffect(hero, effect, at, kHeroHitEffectSeconds);
}

mySpine* monsterHurtParticle(engine::Node* holder, const mySpine* monsterSkeleton, int attackerRoleState) {
    if (holder == nullptr || monsterSkeleton == nullptr) return nullptr;
    // `holder` has to be an ancestor of the skeleton for this conversion to end in its space.
    const engine::Vec2 at =
        skeletonPointIn(monsterSkeleton, holder, monsterSkeleton->getBonePosition(kEffectBone));
    return playEffect(holder, monsterHitEffect(attackerRoleState), at, kMonsterHitEffectSeconds);
}

mySpine* addBloodParticle(engine::Node* holder, const mySpine* skeleton) {
    if (holder == nullptr || skeleton == nullptr) return nullptr;
    // getPosition() is relative to the skeleton's parent, so the effect lands on the skeleton only
    // when `holder` is that parent.
    return playEffect(holder, healEffect(), skeleton->getPosition(), kHealEffectSeconds);
}

// --- MonsterBloodBar ----------------------------------------------------------------------------

bool MonsterBloodBar::addBloodStatus(engine::Node* monster, float bodyHeight) {
    if (monster == nullptr) return false;
    engine::Sprite* const frame = engine::Sprite::create("res/zhandou/zhandou_gw_xuetiao_1.png");
    if (frame == nullptr) return false;  // logged by the sprite
    engine::ui::LoadingBar* const fill = engine::ui::LoadingBar::create("res/zhandou/zhandou_gw_xuetiao_2.png", 100.0f);
    // A missing fill is tolerated: the empty frame is still shown and the result is true, and
    // setBlood() then has nothing to change.
    if (fill != nullptr) {
        fill->setPosition(engine::Vec2(45.0f, 9.0f));
        frame->addChild(fill);
    }
    frame->setPosition(0.0f, bodyHeight);
    monster->addChild(frame, kHpBarZOrder);
    frame_ = frame;
    fill_ = fill;
    return true;
}

void MonsterBloodBar::setBlood(float hp, float maxHp) {
    if (fill_) fill_->setPercent(hpPercent(hp, maxHp));
}

void MonsterBloodBar::hide() {
    // The fill is a child of the frame and disappears with it.
    if (frame_) frame_->setVisible(false);
}

}  // namespace play
