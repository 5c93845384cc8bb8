// The battle's floating words and hit effects: which numbers and status words a hit shows, in
// which order, where, how large and for how long; status words waiting 0.2 s for each other; the
// hit effects chosen from the skin's effect list and the hero's state; the monster's HP bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIText.h"
#include "GUI/Play/FloatingWords.h"
#include "Play/EffectsTestScene.h"
#include "Spine/mySpine.h"

namespace {

using play::DamageFloats;
using play::DamageInts;
using play::FloatingWords;
using play::HurtEntry;

// --- The rules -----------------------------------------------------------------------------------

TEST(FloatingWordRules, NumbersOfAHitAreSortedSmallestFirstAndOnlyPositiveOnesShow) {
    // Each sorted entry is a value's index in DamageInts followed by the value, so {30, 0, 10, 20,
    // 0} becomes {2, 10}, {3, 20}, {0, 30}. The index has to travel with the number, because after
    // sorting the position no longer tells the damage type.
    struct Case {
        DamageInts values;
        std::vector<HurtEntry> sorted;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {}},
        {{30, 0, 10, 20, 0}, {{2, 10}, {3, 20}, {0, 30}}},
        {{5, 0, 0, 5, 1}, {{4, 1}, {0, 5}, {3, 5}}},  // equal values keep their type order
        {{-4, 7, 0, -1, 0}, {{1, 7}}},                // negative values are no damage
        {{9, 8, 7, 6, 5}, {{4, 5}, {3, 6}, {2, 7}, {1, 8}, {0, 9}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play::sortByHurt(c.values), c.sorted);
    }
}

// A critical hit puts 23 first; after it every positive value adds 18 plus its index. The words
// keep type order, not size order: {30, 0, 10, 20, 0} gives 18, 20, 21 although 10 is the smallest
// value. {0, -3, 0, 0, 4} leaves just 18 + 4 = 22.
TEST(FloatingWordRules, StatusWordsOfAHitAndOfResistedElements) {
    EXPECT_EQ(play::hitStatusWords({0, 0, 0, 0, 0}, false), std::vector<int>{});
    EXPECT_EQ(play::hitStatusWords({0, 0, 0, 0, 0}, true), std::vector<int>{23});
    EXPECT_EQ(play::hitStatusWords({30, 0, 10, 20, 0}, true), (std::vector<int>{23, 18, 20, 21}));
    EXPECT_EQ(play::hitStatusWords({0, -3, 0, 0, 4}, false), std::vector<int>{22});

    // For indexes 1 to 4 the word is 13 plus the index, and it needs an incoming value above zero
    // with exactly 0 taken. An incoming 0.5 is enough, while -5 is not, and 20 with 3 taken got
    // through and shows no word.
    struct Case {
        DamageFloats incoming;
        DamageInts taken;
        std::vector<int> words;
    };
    const Case cases[] = {
        {{100, 50, 50, 50, 50}, {0, 0, 0, 0, 0}, {14, 15, 16, 17}},  // physical is never "resisted"
        {{0, 50, 0, 0, 0}, {0, 1, 0, 0, 0}, {}},                     // 1 taken is not resisted
        {{0, 0.5f, 0, 0, 0}, {0, 0, 0, 0, 0}, {14}},
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {}},                      // nothing came in
        {{0, -5, 20, 0, 0}, {0, 0, 3, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play::resistedStatusWords(c.incoming, c.taken), c.words);
    }
}

// A type outside 0 to 4 falls back to the physical digits and follows their critical rule too, so
// -1 with a critical hit gets the 37 x 66 glyphs. File and glyph size must change together, since
// an atlas text cuts its image into cells of that size.
TEST(FloatingWordRules, DigitAtlasesByTypeAndCritical) {
    struct Case {
        int type;
        bool critical;
        const char* file;
        float width;
        float height;
    };
    const Case cases[] = {
        {0, false, "res/shuzi/shuzi_jianxue.png", 28, 48}, {1, false, "res/shuzi/shuzi_bing.png", 28, 48},
        {2, false, "res/shuzi/shuzi_huo.png", 28, 48},     {3, false, "res/shuzi/shuzi_leidian.png", 28, 48},
        {4, false, "res/shuzi/shuzi_du.png", 28, 48},      {0, true, "res/shuzi/shuzi_baoji.png", 37, 66},
        {1, true, "res/shuzi/shuzi_bing.png", 28, 48},  // only a physical value has critical glyphs
        {7, false, "res/shuzi/shuzi_jianxue.png", 28, 48}, {-1, true, "res/shuzi/shuzi_baoji.png", 37, 66},
    };
    for (const Case& c : cases) {
        const play::DigitAtlas digits = play::damageDigits(c.type, c.critical);
        EXPECT_EQ(digits.file, c.file) << c.type << " " << c.critical;
        EXPECT_EQ(digits.glyphWidth, c.width);
        EXPECT_EQ(digits.glyphHeight, c.height);
    }
    EXPECT_EQ(play::healDigits().file, "res/shuzi/shuzi_jiaxue.png");
}

TEST(FloatingWordRules, TheHeroHitEffectComesFromTheAttackerSkinsListByState) {
    // The list has one line per state, in the order 2, 8, 9, 10, and each usable line is a
    // skeleton path and an animation name split by a bar. State 9 thus reads the third line,
    // res/spine/a|b, and yields a.json, a.atlas and the animation b.
    const std::string list = "res/spine/bullet_2|effect_attack\nNA\nres/spine/a|b\nres/spine/c|d";
    struct Case {
        std::string effectFile;
        int state;
        bool found;
        const char* json;
        const char* animation;
    };
    const Case cases[] = {
        {list, 2, true, "res/spine/bullet_2.json", "effect_attack"},
        {list, 8, false, "", ""},  // "NA"
        {list, 9, true, "res/spine/a.json", "b"},
        {list, 10, true, "res/spine/c.json", "d"},
        {list, 3, false, "", ""},  // states other than 2, 8, 9, 10 show nothing
        {list, 0, false, "", ""},
        {"res/spine/x|y", 10, false, "", ""},             // a short list has no entry for skill 3
        {"res/spine/x\nNA\nNA\nNA", 2, false, "", ""},    // no animation
        {"|y\nNA\nNA\nNA", 2, false, "", ""},             // no skeleton
        {"res/spine/x|y|z\nNA\nNA\nNA", 2, false, "", ""},
        {"", 2, false, "", ""},
    };
    for (const Case& c : cases) {
        play::HitEffect effect;
        ASSERT_EQ(play::heroHitEffect(c.effectFile, c.state, effect), c.found) << c.effectFile << " " << c.state;
        // When nothing is found the fields of effect are not checked, so the return value alone
        // decides whether they may be used.
        if (!c.found) continue;
        EXPECT_EQ(effect.json, c.json);
        // Skeleton and atlas share one path: the last 5 characters, ".json", are swapped for
        // ".atlas", so res/spine/a.json expects res/spine/a.atlas.
        EXPECT_EQ(effect.atlas, std::string(c.json).replace(std::string(c.json).size() - 5, 5, ".atlas"));
        EXPECT_EQ(effect.animation, c.animation);
    }
}

// States 10, 18 and 14 have effects of their own and the other states tried, -1 included, share
// one default. Unlike heroHitEffect, this lookup returns the effect itself and has no "not found"
// answer.
TEST(FloatingWordRules, TheMonsterHitEffectFollowsTheHerosState) {
    struct Case {
        int roleState;
        const char* json;
        const char* animation;
    };
    const Case cases[] = {
        {10, "res/spine/effect_shihunyaolian_.json", "effect_shihunyaolian_shouji"},
        {18, "res/spine/leiyou_shouji.json", "animation"},
        {14, "res/spine/leizang_shouji.json", "animation"},
        {2, "res/spine/effect_attack1_shouji.json", "animation"},
        {19, "res/spine/effect_attack1_shouji.json", "animation"},
        {-1, "res/spine/effect_attack1_shouji.json", "animation"},
    };
    for (const Case& c : cases) {
        const play::HitEffect effect = play::monsterHitEffect(c.roleState);
        EXPECT_EQ(effect.json, c.json);
        EXPECT_EQ(effect.animation, c.animation);
    }
}

// --- Words on screen -----------------------------------------------------------------------------

class FloatingWordsTest : public EffectsTestScene {
protected:
    // The stage belongs to the base fixture, so the base set-up has to run before the owner can be
    // attached to it.
    void SetUp() override {
        EffectsTestScene::SetUp();
        owner = engine::Node::create();
        stage->addChild(owner);
    }

    // The owner's children of one kind, in the order they were added.
    template <class T>
    std::vector<T*> words() const {
        // The cast sorts the owner's children by what they show: status words are Sprites, numbers
        // are TextAtlases and "Miss" is a Label. The returned pointers hold no reference, so they
        // are good only while the word is still on screen; use watched() to look at a word later.
        std::vector<T*> found;
        for (engine::Node* child : owner->getChildren()) {
            if (T* const word = dynamic_cast<T*>(child)) found.push_back(word);
        }
        return found;
    }

    // Held, so a test can look at a word after it has left.
    template <class T>
    static std::vector<engine::RefPtr<T>> watched(const std::vector<T*>& nodes) {
        return std::vector<engine::RefPtr<T>>(nodes.begin(), nodes.end());
    }

    // Not owned here: the stage holds the node once SetUp has added it as a child.
    engine::Node* owner = nullptr;
};

TEST_F(FloatingWordsTest, StatusWordsOfOneFrameShowTwoTenthsApartInTheOrderAsked) {
    FloatingWords words(owner, play::heroWordPlacement());
    words.showBattleStatusWord(23);
    words.showBattleStatusWord(18);
    words.showBattleStatusWord(5);
    EXPECT_EQ(words.pendingStatusWords(), 3);
    // The local FloatingWords object hides the fixture's words() method, hence the this-> in these
    // tests.
    const std::vector<engine::RefPtr<engine::Sprite>> shown = watched(this->words<engine::Sprite>());
    ASSERT_EQ(shown.size(), 3u);
    const char* const images[] = {"status_23", "status_18", "status_5"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NE(shown[i]->getTexture()->getPath().find(images[i]), std::string::npos);
        EXPECT_EQ(shown[i]->getLocalZOrder(), play::kWordZOrder);
        // All three words start at the same point and are added at once but hidden; their
        // staggered start is what keeps them from covering each other.
        EXPECT_EQ(shown[i]->getPosition(), engine::Vec2(0, 150));
        EXPECT_FALSE(shown[i]->isVisible());
    }
    // Word i waits i x 0.2 s, then rises 200 in 1 s and leaves; the first step counts no time.
    const int visibleAt[] = {1, 3, 5};
    // A step is 0.1 s, so each rise takes 10 frames after the word appears: word 1 shows at frame
    // 3 and is gone at 13.
    const int goneAt[] = {11, 13, 15};
    for (int frame = 1; frame <= 15; ++frame) {
        step(1);
        int pending = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const bool present = shown[i]->getParent() == owner;
            EXPECT_EQ(present, frame < goneAt[i]) << "word " << i << " frame " << frame;
            if (!present) continue;
            ++pending;
            EXPECT_EQ(shown[i]->isVisible(), frame >= visibleAt[i]) << "word " << i << " frame " << frame;
            // The rise is 20 per frame, counted from the frame the word appeared: word 1 at frame
            // 8 has risen 200 x 5 / 10 = 100 and stands at y 250. The max keeps a waiting word at
            // 150.
            const float risen = 200.0f * static_cast<float>(std::max(0, frame - visibleAt[i])) / 10.0f;
            EXPECT_NEAR(shown[i]->getPositionY(), 150.0f + risen, 0.01f) << "word " << i << " frame " << frame;
        }
        // The pending count covers words on show as well as waiting ones; a word drops out of it
        // in the same frame in which it leaves the owner.
        EXPECT_EQ(words.pendingStatusWords(), pending) << frame;
    }
}

// The wait is 0.2 s for each word still pending when the new one is asked for. Word 8 is still
// rising, so word 9 waits 0.2 s and word 10 waits 0.4 s, both counted from their own request and
// not from the start of word 8.
TEST_F(FloatingWordsTest, AWordAskedWhileOthersRunWaitsForEachOfThem) {
    FloatingWords words(owner, play::monsterWordPlacement(160));
    words.showBattleStatusWord(8);
    step(5);  // the first has been shown for 0.4 s
    words.showBattleStatusWord(9);
    words.showBattleStatusWord(10);
    const std::vector<engine::RefPtr<engine::Sprite>> shown = watched(this->words<engine::Sprite>());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1]->getPosition(), engine::Vec2(0, 110));  // body height - 50
    step(2);
    EXPECT_FALSE(shown[1]->isVisible());  // 0.2 s after its request, counted from its first step
    step(1);
    EXPECT_TRUE(shown[1]->isVisible());
    EXPECT_FALSE(shown[2]->isVisible());
    step(2);
    EXPECT_TRUE(shown[2]->isVisible());
    // The last word needs 15 frames from its request and has had 5, so 20 more are enough to empty
    // the owner and the counter.
    step(20);
    EXPECT_EQ(words.pendingStatusWords(), 0);
    EXPECT_TRUE(this->words<engine::Sprite>().empty());
}

TEST_F(FloatingWordsTest, AnUnknownStatusRowShowsNothingAndCountsNothing) {
    FloatingWords words(owner, play::heroWordPlacement());
    words.showBattleStatusWord(99);
    words.showBattleStatusWord(-1);
    EXPECT_EQ(words.pendingStatusWords(), 0);
    EXPECT_EQ(owner->getChildrenCount(), 0u);
    words.showBattleStatusWord(4);  // the next word does not wait for the missing ones
    // One step is enough to tell: had the two unknown rows been counted, this word would have to
    // wait 0.4 s and would still be hidden.
    step(1);
    ASSERT_EQ(this->words<engine::Sprite>().size(), 1u);
    EXPECT_TRUE(this->words<engine::Sprite>()[0]->isVisible());
}

TEST_F(FloatingWordsTest, WordsThatOutliveTheirOwnersWordsObjectCountIntoNothingHarmful) {
    auto words = std::make_unique<FloatingWords>(owner, play::heroWordPlacement());
    words->showBattleStatusWord(5);
    words->showBattleStatusWord(6);
    // The word nodes belong to the owner, so destroying the FloatingWords object neither removes
    // them nor stops their actions. The second word leaves at frame 13, within the 20 steps below.
    words.reset();
    step(20);  // their last callbacks run after the counter's first holder is gone
    EXPECT_EQ(owner->getChildrenCount(), 0u);
}

// Numbers stack upward from the placement's base, 50 apart, and grow by 0.1 in scale: a monster of
// height 160 shows 10 at y 160 and scale 0.7, 20 at 210 and 0.8, 30 at 260 and 0.9. A critical hit
// changes the glyphs of the physical value alone; the ice value beside it keeps its usual atlas.
TEST_F(FloatingWordsTest, AHitShowsItsStatusWordsThenItsNumbersSmallestLowestAndSmallest) {
    struct Case {
        const char* name;
        play::WordPlacement placement;
        DamageInts values;
        bool critical;
        std::vector<int> statusWords;
        // per number, smallest first: text, atlas, y, scale
        std::vector<std::string> texts;
        std::vector<std::string> atlases;
        std::vector<float> ys;
        // One more than the counted steps, because the first step counts no time: 11 frames are
        // 1.0 s for the monster, 9 frames are 0.8 s for the hero.
        int framesShown;  // frames after which the numbers are gone
    };
    const Case cases[] = {
        {"monster, three types", play::monsterWordPlacement(160), {30, 0, 10, 20, 0}, false, {18, 20, 21},
         {"10", "20", "30"}, {"res/shuzi/shuzi_huo.png", "res/shuzi/shuzi_leidian.png", "res/shuzi/shuzi_jianxue.png"},
         {160, 210, 260}, 11},
        {"hero, critical physical", play::heroWordPlacement(), {120, 0, 0, 0, 0}, true, {23, 18},
         {"120"}, {"res/shuzi/shuzi_baoji.png"}, {200}, 9},
        {"hero, critical ice and physical", play::heroWordPlacement(), {40, 5, 0, 0, 0}, true, {23, 18, 19},
         {"5", "40"}, {"res/shuzi/shuzi_bing.png", "res/shuzi/shuzi_baoji.png"}, {200, 250}, 9},
        {"zero hit", play::heroWordPlacement(), {0, 0, 0, 0, 0}, false, {}, {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Status words can outlast the numbers: the monster's third one leaves at frame 15, its
        // numbers at 11. Without this clearing they would be counted among the next case's
        // sprites.
        owner->removeAllChildren();
        FloatingWords words(owner, c.placement);
        words.showBloodWord(c.values, c.critical);
        const std::vector<engine::Sprite*> status = this->words<engine::Sprite>();
        ASSERT_EQ(status.size(), c.statusWords.size());
        for (std::size_t i = 0; i < status.size(); ++i) {
            EXPECT_NE(status[i]->getTexture()->getPath().find("status_" + std::to_string(c.statusWords[i]) + ".png"),
                      std::string::npos);
        }
        const std::vector<engine::ui::TextAtlas*> numbers = this->words<engine::ui::TextAtlas>();
        ASSERT_EQ(numbers.size(), c.texts.size());
        for (std::size_t j = 0; j < numbers.size(); ++j) {
            EXPECT_EQ(numbers[j]->getString(), c.texts[j]);
            EXPECT_EQ(numbers[j]->getCharMapFile(), c.atlases[j]);
            EXPECT_EQ(numbers[j]->getStartChar(), '0');
            EXPECT_EQ(numbers[j]->getPosition(), engine::Vec2(0, c.ys[j]));
            EXPECT_FLOAT_EQ(numbers[j]->getScale(), 0.7f + 0.1f * static_cast<float>(j));
            EXPECT_EQ(numbers[j]->getLocalZOrder(), play::kWordZOrder);
        }
        // The zero hit has framesShown 0, which would make the step count below negative.
        if (numbers.empty()) continue;
        step(c.framesShown - 1);
        EXPECT_EQ(this->words<engine::ui::TextAtlas>().size(), numbers.size());
        // Stops one frame before the end, when framesShown - 2 of the framesShown - 1 counted
        // steps have passed: the monster's number has covered 9/10 of its distance, the hero's
        // 7/8. The fade is linear over the same time, which leaves about 255 / 10 or 255 / 8 of
        // the opacity.
        const float rise = c.placement.damage.distance * static_cast<float>(c.framesShown - 2) /
                           static_cast<float>(c.framesShown - 1);
        EXPECT_NEAR(numbers[0]->getPositionY(), c.ys[0] + rise, 0.01f);
        EXPECT_NEAR(numbers[0]->getOpacity(), 255.0f / static_cast<float>(c.framesShown - 1), 1.0f);
        // All numbers of a hit leave in the same frame; they do not wait for each other as status
        // words do.
        step(1);
        EXPECT_TRUE(this->words<engine::ui::TextAtlas>().empty());
    }
}

// A heal starts where the damage numbers start, 200 for the hero and the body height for a
// monster, while "Miss" starts at 150 like the hero's status words.
TEST_F(FloatingWordsTest, HealNumbersAndMissRiseAHundredInEightTenths) {
    struct Case {
        const char* name;
        play::WordPlacement placement;
        bool miss;
        float y;
    };
    const Case cases[] = {
        {"hero heal", play::heroWordPlacement(), false, 200},
        {"monster heal", play::monsterWordPlacement(180), false, 180},
        {"hero miss", play::heroWordPlacement(), true, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingWords words(owner, c.placement);
        engine::Node* word = nullptr;
        if (c.miss) {
            words.showMissWord();
            ASSERT_EQ(this->words<engine::Label>().size(), 1u);
            engine::Label* const label = this->words<engine::Label>()[0];
            EXPECT_EQ(label->getString(), "Miss");
            EXPECT_EQ(label->getFont(), "res/font/xingjian.ttf");
            EXPECT_EQ(label->getFontSize(), 24.0f);
            EXPECT_EQ(label->getOutlineSize(), 2);
            EXPECT_EQ(label->getOutlineColor().r, 0);
            EXPECT_EQ(label->getTextColor().r, 255);
            word = label;
        } else {
            words.showAddBloodWord(75);
            ASSERT_EQ(this->words<engine::ui::TextAtlas>().size(), 1u);
            engine::ui::TextAtlas* const number = this->words<engine::ui::TextAtlas>()[0];
            EXPECT_EQ(number->getString(), "75");
            EXPECT_EQ(number->getCharMapFile(), "res/shuzi/shuzi_jiaxue.png");
            word = number;
        }
        EXPECT_EQ(word->getPosition(), engine::Vec2(0, c.y));
        // Heals and misses stay out of the pending count, so they never delay a status word.
        EXPECT_EQ(words.pendingStatusWords(), 0);
        step(8);
        EXPECT_EQ(word->getParent(), owner);
        // Eight steps count seven tenths of a second out of eight, so the rise is 100 x 7 / 8 =
        // 87.5.
        EXPECT_NEAR(word->getPositionY(), c.y + 87.5f, 0.01f);
        step(1);
        // The owner is empty again at this point, which the next case relies on when it expects
        // exactly one word.
        EXPECT_EQ(owner->getChildrenCount(), 0u);
    }
}

// --- Effects -------------------------------------------------------------------------------------

class HitEffectsTest : public FloatingWordsTest {
protected:
    // A body as the hero and the monsters have it: a skeleton in a holder at z 1.
    mySpine* addBody(bool facingRight) {
        // The mirrored scale turns the body to the right. The skeleton's offset of (4, 6) is
        // deliberately not zero, so a position that leaves out the offset or the mirroring fails
        // the checks.
        holder = engine::Node::create();
        owner->addChild(holder, 1);
        if (facingRight) holder->setScaleX(-1.0f);
        mySpine* const skeleton = SpineCache::instance()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
        holder->addChild(skeleton);
        skeleton->setPosition(4, 6);
        return skeleton;
    }

    engine::Node* holder = nullptr;
};

TEST_F(HitEffectsTest, AMonsterStrikeLeavesItsSkinsEffectOnTheHeroForTwoSeconds) {
    mySpine* const skeleton = addBody(true);
    ASSERT_NE(skeleton, nullptr);
    const engine::Vec2 bone = skeleton->getBonePosition("bone");
    // skin 2 (a ranged monster): its shot for state 2, nothing for its skills
    EXPECT_EQ(play::heroHurtParticle(owner, skeleton, 2, 8), nullptr);
    EXPECT_EQ(play::heroHurtParticle(owner, skeleton, 2, 3), nullptr);
    EXPECT_EQ(play::heroHurtParticle(owner, skeleton, 999, 2), nullptr);  // no such skin
    const engine::RefPtr<mySpine> effect = play::heroHurtParticle(owner, skeleton, 2, 2);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getParent(), owner);
    EXPECT_EQ(effect->getLocalZOrder(), play::kWordZOrder);
    // The effect hangs on the owner, outside the mirrored holder, so the flip has to be worked
    // into its x: a bone at x 10 would put it at -(10 + 4) = -14. The y is not mirrored.
    EXPECT_NEAR(effect->getPositionX(), -(bone.x + 4), 0.01f);  // the holder faces right
    EXPECT_NEAR(effect->getPositionY(), bone.y + 6, 0.01f);
    step(framesFor(2.0f));
    EXPECT_EQ(effect->getParent(), owner);
    // The extra step makes up for the first one, which counts no time; up to then the effect must
    // still be there.
    step(1);
    EXPECT_EQ(owner->getChildrenCount(), 1u);  // only the holder is left
}

// Both effects are children of the holder, so their positions are in its space and need no
// mirroring. The hit sits at the bone plus the skeleton's offset, the heal at the skeleton's own
// position.
TEST_F(HitEffectsTest, TheHerosHitLeavesAShortEffectInTheMonstersHolderAndAHealEffectStaysTwoSeconds) {
    mySpine* const skeleton = addBody(false);
    ASSERT_NE(skeleton, nullptr);
    const engine::Vec2 bone = skeleton->getBonePosition("bone");
    // Held by RefPtr, so getParent() can still be asked after the effect has been removed.
    const engine::RefPtr<mySpine> hit = play::monsterHurtParticle(holder, skeleton, 18);
    const engine::RefPtr<mySpine> heal = play::addBloodParticle(holder, skeleton);
    ASSERT_TRUE(hit);
    ASSERT_TRUE(heal);
    EXPECT_EQ(hit->getParent(), holder);
    EXPECT_EQ(hit->getPosition(), engine::Vec2(bone.x + 4, bone.y + 6));
    EXPECT_EQ(heal->getParent(), holder);
    EXPECT_EQ(heal->getPosition(), engine::Vec2(4, 6));
    step(framesFor(0.2f));
    EXPECT_EQ(hit->getParent(), holder);
    step(1);
    EXPECT_EQ(hit->getParent(), nullptr);
    EXPECT_EQ(heal->getParent(), holder);
    // Together with the steps above this makes 2.0 s plus the one uncounted step, the same life as
    // the effect on the hero.
    step(framesFor(1.8f));
    EXPECT_EQ(heal->getParent(), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), 1u);  // the skeleton
}

// A value set before the bar exists is not kept for later: after setBlood(10, 100) the new bar
// still starts full at 100.
TEST_F(HitEffectsTest, TheMonstersHpBarFollowsItsHpAndHidesAtDeath) {
    play::MonsterBloodBar bar;
    bar.setBlood(10, 100);  // before the bar exists: nothing
    ASSERT_TRUE(bar.addBloodStatus(owner, 160));
    ASSERT_NE(bar.frame(), nullptr);
    ASSERT_NE(bar.fill(), nullptr);
    EXPECT_EQ(bar.frame()->getParent(), owner);
    EXPECT_EQ(bar.frame()->getLocalZOrder(), 10);
    EXPECT_EQ(bar.frame()->getPosition(), engine::Vec2(0, 160));
    EXPECT_EQ(bar.fill()->getParent(), bar.frame());
    EXPECT_EQ(bar.fill()->getPosition(), engine::Vec2(45, 9));
    EXPECT_EQ(bar.fill()->getPercent(), 100.0f);
    // The percentage is held between 0 and 100: 30 of 120 gives 25, -5 gives 0 and 200 of 100
    // gives 100. A maximum of 0 must give 0 and not a division by zero.
    const struct {
        float hp, maxHp, percent;
    } cases[] = {{30, 120, 25}, {1, 3, 100.0f / 3.0f}, {0, 120, 0}, {-5, 120, 0}, {50, 0, 0}, {200, 100, 100}};
    for (const auto& c : cases) {
        bar.setBlood(c.hp, c.maxHp);
        EXPECT_FLOAT_EQ(bar.fill()->getPercent(), c.percent) << c.hp << "/" << c.maxHp;
    }
    // The fill is a child of the frame, so hiding the frame takes the whole bar off the screen.
    bar.hide();
    EXPECT_FALSE(bar.frame()->isVisible());
}

}  // namespace
