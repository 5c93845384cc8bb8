// Monsters over the sample data, stepped frame by frame with scripted draws against a scripted
// hero: the AI timeline (walking, the first attack in range, one skill chance per 4 s, the flee
// roll, coming around again), the control effects and their restore, a boss's immunity to control,
// the hurt sequence as a table, death and its credits, and removal.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "../Logic/LogicFixture.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Director.h"
#include "Engine/Node.h"
#include "Engine/Scene.h"
#include "Engine/System.h"
#include "Engine/support/ServiceTestSupport.h"
#include "GUI/Play/Monster/MonsterGeneral.h"
#include "GUI/Play/Monster/MonsterHeroPort.h"
#include "GUI/Play/Bullet/BulletBase.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "Logic/Achieve.h"
#include "Logic/Battle.h"
#include "Logic/BattleResultInfo.h"
#include "Logic/Mission.h"
#include "Engine/Sprite.h"
#include "Engine/UILoadingBar.h"
#include "Spine/mySpine.h"

namespace {

// The step of every loop below. Times in the tests turn into whole frames of this length, so a
// check sits at least a few frames to either side of the moment it looks at.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGroundY = 450.0f;

// Monster rows of the sample data.
constexpr int kBandit = 101;  // normal, melee, 260 HP, attack 18, defence 4, speed 120, every 1.6 s
// 200 HP, a reach of 420. Its flee roll differs from the bandit's: it comes at 60 % HP with a 40 %
// chance, against 50 % and 30 % for the melee monster.
constexpr int kArcher = 102;  // normal, ranged
// Skin 4, which mission 10 of chapter 1 counts.
constexpr int kRonin = 104;   // elite, two skills (the first in three parts)
// Skin 6, physical defence 8: a hit of 116 takes 108.
constexpr int kOgre = 106;    // boss

// The hero as the monsters see it. The getters hand out plain fields that a test may change
// between two frames, and the calls that would affect a hero are recorded instead of carried out:
// a hit does not lower heroHp, and a stun does not stop anything. Tests therefore check what the
// monster asked for, not what became of the hero.
class FakeHero : public MonsterHeroPort {
public:
    struct Hurt {
        int skin;
        play::DamageInts vector;
        int state;
        bool critical;
        int type;
    };

    // Two separate switches: a hero can be on the field and dead, or not there at all, and the
    // monster has to hold back its attacks in both cases.
    bool here = true;
    bool alive = true;
    engine::Vec2 at{0.0f, kGroundY};
    engine::Size body{100.0f, 200.0f};
    // Indexed by property number. The tests use 1 (attack), 18 (EXP bonus in percent), 20
    // (physical penetration in percent) and 25 (chance of reflection in percent). With all at 0 a
    // monster has its row's plain values and reflects nothing.
    std::vector<float> props = std::vector<float>(36, 0.0f);
    // Indexed by set-bonus number; the tests use 15, extra damage in percent on a monster low on
    // HP.
    std::vector<float> bonus = std::vector<float>(22, 0.0f);
    float heroHp = 1000.0f;
    float takes = 10.0f;  // what every hit on the hero returns as taken

    std::vector<Hurt> hurts;
    std::vector<float> stuns;
    int knockBacks = 0;
    std::vector<float> attackDebuffs;
    std::vector<int> defenceDebuffTypes;

    bool exists() const override { return here; }
    bool isAlive() const override { return alive; }
    engine::Vec2 position() const override { return at; }
    engine::Size bodySize() const override { return body; }
    const std::vector<float>& properties() const override { return props; }
    const std::vector<float>& setBonus() const override { return bonus; }
    float hp() const override { return heroHp; }
    // The return value does not depend on the damage vector. Reflection and drain work from it, so
    // a test picks a round number for takes and reads the result off the monster's HP: 100 taken
    // gives 30 reflected, 200 taken with a 50 % drain heals 100.
    float hurt(int skin, const play::DamageInts& vector, int state, bool critical, int type) override {
        hurts.push_back({skin, vector, state, critical, type});
        return takes;
    }
    // Stores the size of the debuff as a positive fraction and drops the duration, so the tests
    // say nothing about how long it lasts.
    void reduceAttack(float value, float) override { attackDebuffs.push_back(value); }
    void reduceDefence(int type, float, float) override { defenceDebuffTypes.push_back(type); }
    void stun(float duration) override { stuns.push_back(duration); }
    void knockBack() override { ++knockBacks; }
};

// The monster with its inner values open to the test.
class Probe : public MonsterGeneral {
public:
    explicit Probe(const rapidjson::Value* row) : MonsterGeneral(row) {}
    using MonsterBase::attackTimer_;
    using MonsterBase::bloodBar_;
    using MonsterBase::words_;
    using MonsterBase::currentAttack_;
    using MonsterBase::currentDefence_;
    using MonsterBase::fledDistance_;
    using MonsterBase::hp_;
    using MonsterBase::immune_;
    using MonsterBase::immunityMarker_;
    using MonsterBase::lastFleeRatio_;
    using MonsterBase::moveSpeed_;
    using MonsterBase::playTaopaoAni;
    using MonsterBase::reduction_;
    using MonsterBase::setSkillEffect;
    using MonsterBase::skillTimer_;
    using MonsterBase::timeScale_;
};

// Many equal draws of the uniform stream.
void pinDraws(float r, int count = 400) {
    // Each pass adds one draw to the queue and each roll takes one off, so the count must cover
    // all rolls of the stretch a test steps through. Draws not used stay queued for later rolls.
    for (int i = 0; i < count; ++i) {
        engine::sys::queueRandom01({r});
    }
}

}  // namespace

// Builds the smallest world a monster runs in: the scripted hero behind the hero port, a running
// scene, and a layer that holds the monsters. Tests place monsters with spawn(), change the hero's
// fields, and move time on with step(). The hero port is shared by all monsters and holds a plain
// pointer to a member of this fixture, so it is set before the first spawn and taken back in
// TearDown().
class MonsterTest : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        MonsterBase::useHeroPort(&hero);
        scene_ = engine::Scene::create();
        // The scene has to be running before monsters are added: step() drives the director's main
        // loop, and that is what updates the nodes beneath this scene.
        engine::Director::getInstance()->runWithScene(scene_);
        layer_ = engine::Node::create();
        scene_->addChild(layer_);
        Player& p = player();
        // In this mode the EXP of a kill goes straight to the player. Tests of the copy modes
        // change it before their kills.
        p.gameModel = play::kModelMain;
        // Missions are counted per chapter; the mission tests rely on chapter 1 being the current
        // one.
        p.getBattle()->saveCurrGameChapter(1);
    }

    void TearDown() override {
        // The object list belongs to a single shared manager, so one left over would be found by
        // the next test. The ranged attack test depends on starting without a list.
        ObjectMgr::instance()->clearObjectList();
        // The hero goes away with the fixture, so the port must not keep pointing at it.
        MonsterBase::useHeroPort(nullptr);
        LogicFixture::TearDown();
    }

    // A monster of the row at (hero x + dx, ground).
    Probe* spawn(int id, float dx) {
        // The row comes from the shared configuration and is passed on by pointer. Tests that need
        // odd values copy it into a document of their own, so the table the other tests read stays
        // as it is.
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->monsters(), id);
        // A non-fatal check, because GoogleTest's ASSERT macros need a function that returns void.
        // The call goes on with a null row, which init() refuses, so the caller gets nullptr.
        EXPECT_NE(row, nullptr) << id;
        Probe* const monster = new Probe(row);
        // Until autorelease() nobody else owns the monster, so a failed init() is cleaned up by a
        // plain delete.
        if (!monster->init()) {
            delete monster;
            ADD_FAILURE() << "monster " << id << " not built";
            return nullptr;
        }
        // From here the layer's reference keeps the monster alive. removeFromParent(), or the end
        // of its death animation, can therefore destroy it, and a test that looks at it afterwards
        // must hold a RefPtr.
        monster->autorelease();
        // Measured from where the hero stands now, not from the layer's origin. A positive dx is
        // ahead of the hero, a negative one behind.
        monster->setPosition(hero.at.x + dx, kGroundY);
        layer_->addChild(monster);
        return monster;
    }

    static void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(kFrame);
        }
    }
    // Rounds to the nearest frame. Without the 0.5, a quotient such as 26.9999 for 0.45 s would be
    // cut to 26 frames instead of 27.
    static void stepSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }

    // The states a monster enters, frame by frame, for `seconds`.
    static std::vector<int> statesOver(const MonsterBase* monster, float seconds) {
        std::vector<int> entered;
        int last = monster->getMonsterState();
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            step(1);
            if (monster->getMonsterState() != last) {
                last = monster->getMonsterState();
                entered.push_back(last);
            }
        }
        return entered;
    }
    static int countOf(const std::vector<int>& states, int low, int high) {
        int n = 0;
        for (int s : states) n += s >= low && s <= high ? 1 : 0;
        return n;
    }

    FakeHero hero;
    engine::Scene* scene_ = nullptr;
    engine::Node* layer_ = nullptr;
};

// --- Building ------------------------------------------------------------------------------------

TEST_F(MonsterTest, ABuiltMonsterReadsItsRowAndSkin) {
    // Both bonuses are set before spawn(), because the monster works out its EXP and defence while
    // it is being built.
    hero.props[18] = 50.0f;  // EXP bonus %
    hero.props[20] = 50.0f;  // physical defence penetration %
    Probe* const bandit = spawn(kBandit, 1000.0f);
    ASSERT_NE(bandit, nullptr);
    EXPECT_EQ(bandit->getMonsterType(), kMonsterNormal);
    EXPECT_EQ(bandit->getMaxHp(), 260);
    EXPECT_EQ(bandit->getHp(), 260);
    EXPECT_EQ(bandit->getExp(), 18);  // 12 x 1.5
    EXPECT_EQ(bandit->getSkinId(), 1);
    EXPECT_EQ(bandit->currentDefence_[0], 2);  // 4 x (1 - 0.5)
    // The row's defence against this type is 2 already: the penetration of 50 % lowers the
    // physical entry alone.
    EXPECT_EQ(bandit->currentDefence_[1], 2);
    EXPECT_EQ(bandit->getBodySize(), engine::Size(80, 160));
    EXPECT_EQ(bandit->getMonsterState(), kMonsterWalk);
    EXPECT_NE(bandit->getSkeleton(), nullptr);
}

TEST_F(MonsterTest, EliteAndBossAnnounceThemselvesAndRecordTheirSkin) {
    std::vector<std::string> posts;
    NotificationObservers observers;
    observers.observe(NOTIFY_QIANGDILAIXI, [&] { posts.push_back("elite"); });
    observers.observe(NOTIFY_EDILAIXI, [&] { posts.push_back("boss"); });
    spawn(kBandit, 1000.0f);
    spawn(kRonin, 1000.0f);
    // Checked before the boss is spawned, since the next elite or boss overwrites the recorded
    // skin. The bandit spawned first leaves neither a notice nor a skin.
    EXPECT_EQ(player().getBattleResultInfo()->bossSkinId, 4);
    spawn(kOgre, 1000.0f);
    EXPECT_EQ(posts, (std::vector<std::string>{"elite", "boss"}));
    EXPECT_EQ(player().getBattleResultInfo()->bossSkinId, 6);
}

TEST_F(MonsterTest, ARowWithoutSkinOrAMissingRowMakesNoMonster) {
    rapidjson::Document row;
    row.Parse(R"({"ID": 9, "MonsterType": 0, "Blood": 10, "SkinIDList": "{}"})");
    // On the stack and without autorelease(): a monster whose init() fails is not added to a
    // parent, so no other reference to it exists.
    Probe noSkin(&row);
    EXPECT_FALSE(noSkin.init());
    // The list itself is well formed this time, but no skin has the number 999. A valid list is
    // not enough; the skin must be found too.
    row.Parse(R"({"ID": 9, "MonsterType": 0, "Blood": 10, "SkinIDList": "{999}"})");
    Probe unknownSkin(&row);
    EXPECT_FALSE(unknownSkin.init());
    Probe noRow(nullptr);
    EXPECT_FALSE(noRow.init());
}

// --- The AI timeline -------------------------------------------------------------------------------

TEST_F(MonsterTest, WalksWhenItSeesTheHeroAndWaitsWhenItDoesNot) {
    struct Case { float dx; int state; bool moves; };
    const Case cases[] = {
        {400.0f, kMonsterWalk, true},    // within the vision radius of 520, out of reach
        {510.0f, kMonsterWalk, true},
        {530.0f, kMonsterIdle, false},   // beyond it
        {1500.0f, kMonsterIdle, false},
    };
    for (const Case& c : cases) {
        Probe* const bandit = spawn(kBandit, c.dx);
        const float x = bandit->getPositionX();
        step(1);
        EXPECT_EQ(bandit->getMonsterState(), c.state) << c.dx;
        if (c.moves) {
            // One frame at speed 120 is 2 points, towards the hero at x = 0.
            EXPECT_NEAR(bandit->getPositionX(), x - 120.0f * kFrame, 1e-3f) << c.dx;
        } else {
            EXPECT_FLOAT_EQ(bandit->getPositionX(), x) << c.dx;
        }
        // Leaves the layer empty, so each case steps a single monster.
        bandit->removeFromParent();
    }
}

TEST_F(MonsterTest, TheFirstAttackInRangeHappensOnTheFirstFrameThenEveryIntervalAfterTheSwing) {
    Probe* const bandit = spawn(kBandit, 100.0f);
    pinDraws(0.5f);  // no critical hit (5 %)
    // The attack does not wait for a first interval of 1.6 s: a new monster that finds the hero in
    // reach swings on the frame it is first updated.
    step(1);
    EXPECT_EQ(bandit->getMonsterState(), kMonsterAttack);
    stepSeconds(0.45f);  // the swing's "attack" event at 0.4 s
    ASSERT_EQ(hero.hurts.size(), 1u);
    EXPECT_EQ(hero.hurts[0].vector, (play::DamageInts{18, 0, 0, 0, 0}));
    EXPECT_EQ(hero.hurts[0].state, kMonsterAttack);
    EXPECT_EQ(hero.hurts[0].skin, 1);
    EXPECT_FALSE(hero.hurts[0].critical);
    // The swing lasts 0.8 s, then the monster waits 1.6 s: the next hit lands 2.4 s after the first.
    stepSeconds(2.3f);
    // So far 1 + 27 + 138 = 166 frames have run, about 2.77 s. The second hit is due near 2.8 s,
    // 2.4 s after the first at 0.4 s. The twelve frames that follow bring the clock to 2.97 s.
    EXPECT_EQ(hero.hurts.size(), 1u);
    stepSeconds(0.2f);
    EXPECT_EQ(hero.hurts.size(), 2u);
}

TEST_F(MonsterTest, AMeleeHitOnADrawAtTheCritRateIsCriticalAndItsDamageIsReflected) {
    hero.props[25] = 100.0f;  // always reflect
    Probe* const bandit = spawn(kBandit, 100.0f);
    // The draw equals the rate, so the test pins the comparison as "at or below": a strict one
    // would make this a plain hit of 18.
    pinDraws(0.05f);  // exactly the crit rate of 5 %
    // Reflection is a share of what the hero reports as taken, not of the 27 that was dealt.
    hero.takes = 100.0f;
    stepSeconds(0.45f);
    ASSERT_EQ(hero.hurts.size(), 1u);
    EXPECT_TRUE(hero.hurts[0].critical);
    EXPECT_EQ(hero.hurts[0].vector[0], 27);  // 18 x 150 %
    EXPECT_EQ(bandit->getHp(), 260 - 30);    // 30 % of the 100 the hero took
}

TEST_F(MonsterTest, NoAttackWhileTheHeroIsDeadOrGone) {
    Probe* const bandit = spawn(kBandit, 100.0f);
    hero.alive = false;
    stepSeconds(1.0f);
    // The hero is within reach, yet the monster keeps walking. In one second it covers about 120
    // points and passes the hero by some 20, not enough to count as left behind.
    EXPECT_EQ(bandit->getMonsterState(), kMonsterWalk);
    hero.here = false;
    stepSeconds(1.0f);
    EXPECT_TRUE(hero.hurts.empty());
}

TEST_F(MonsterTest, AMonsterLeftBehindComesAroundAgain) {
    Probe* const bandit = spawn(kBandit, -250.0f);
    step(1);
    // The new place is exactly 2000 ahead of the hero, with no walking step added in the same
    // frame. A monster 250 behind is moved and one 150 behind is not, so the limit lies between
    // the two.
    EXPECT_FLOAT_EQ(bandit->getPositionX(), hero.at.x + 2000.0f);
    Probe* const close = spawn(kBandit, -150.0f);  // behind, but not far enough
    step(1);
    EXPECT_LT(close->getPositionX(), hero.at.x);
}

// Two rules in one test: a draw of up to 0.6 casts, and a chance, used or not, is followed by at
// least 4 s before the next. Pinning one value for the whole run makes every chance end the same
// way, so the moments of the casts show the timer itself.
TEST_F(MonsterTest, ASkillIsRolledAtMostOncePerFourSecondsOfContact) {
    struct Case { float draw; bool casts; };
    const Case cases[] = {
        {0.0f, true},    // every chance casts (the first skill)
        {0.6f, true},    // a draw of exactly 0.6 still casts (the second skill)
        {0.61f, false},
        {1.0f, false},
    };
    for (const Case& c : cases) {
        Probe* const ronin = spawn(kRonin, 100.0f);
        // 960 frames of swings and skills could use up the default 400 draws, and the rolls after
        // that would no longer be scripted.
        pinDraws(c.draw, 3000);
        // The moments the monster enters a skill state over 16 s of contact.
        std::vector<float> casts;
        int last = ronin->getMonsterState();
        for (int frame = 1; frame <= 16 * 60; ++frame) {
            step(1);
            const int state = ronin->getMonsterState();
            // Counts the entry into a skill, not each frame of it: a skill that lasts 60 frames is
            // one cast.
            if (state != last && state >= kMonsterSkill1 && state <= kMonsterSkill3) {
                casts.push_back(static_cast<float>(frame) * kFrame);
            }
            last = state;
        }
        if (!c.casts) {
            EXPECT_TRUE(casts.empty()) << c.draw;
        } else {
            // The first chance comes after 4 s; one that meets a swing waits for its end.
            ASSERT_GE(casts.size(), 3u) << c.draw;
            EXPECT_NEAR(casts[0], 4.0f, 0.9f) << c.draw;
            for (std::size_t i = 1; i < casts.size(); ++i) {
                // One frame is allowed off, because the casts are seen in whole frames.
                EXPECT_GE(casts[i] - casts[i - 1], 4.0f - kFrame) << c.draw << " cast " << i;
            }
        }
        ronin->removeFromParent();
        // Draws of this case may still be queued, and the next case needs a different value from
        // its first roll on.
        engine::sys::reset();
    }
}

TEST_F(MonsterTest, CastingASkillTakesThePlaceOfThatFramesAttack) {
    Probe* const ronin = spawn(kRonin, 100.0f);
    step(1);  // the first attack
    stepSeconds(1.0f);  // its swing ends: waiting in contact
    // The roll needs a monster that is free to act: during a swing the chance would be put off and
    // the next frame would not show the cast.
    ASSERT_EQ(ronin->getMonsterState(), kMonsterIdle);
    // Both timers are set past their limits, so the skill and the attack fall due on the same
    // frame and the test shows which one wins. Waiting for that by stepping would depend on the
    // row's intervals.
    ronin->skillTimer_ = 4.0f;
    ronin->attackTimer_ = 10.0f;
    pinDraws(0.0f);
    step(1);
    EXPECT_EQ(ronin->getMonsterState(), kMonsterSkill1);
    EXPECT_FLOAT_EQ(ronin->skillTimer_, 0.0f);
    EXPECT_FLOAT_EQ(ronin->attackTimer_, 0.0f);  // the attack timer restarted without an attack
}

TEST_F(MonsterTest, AThreePartSkillHoldsItsControlImmunityThenPlaysItsClosingPart) {
    Probe* const ronin = spawn(kRonin, 100.0f);
    step(1);
    stepSeconds(1.0f);
    ronin->skillTimer_ = 4.0f;
    pinDraws(0.0f);  // cast, skill 0 ("26,1.5&0,160"), no critical
    step(1);
    ASSERT_EQ(ronin->getMonsterState(), kMonsterSkill1);
    stepSeconds(0.3f);  // the opening part's "mianyi": control immunity and the strike
    // Hit-lock 3 is control immunity, 1 is a running stun and 0 is none; the other tests read it
    // the same way.
    EXPECT_EQ(ronin->getHitLock(), 3);
    ASSERT_EQ(hero.hurts.size(), 2u);  // the first attack, then the skill
    // 35.2, cut to a whole number.
    EXPECT_EQ(hero.hurts[1].vector, (play::DamageInts{35, 0, 0, 0, 0}));  // 22 x 160 %
    EXPECT_EQ(hero.hurts[1].state, kMonsterSkill1);
    // The refusal must come without a side effect: a stun that was taken would break off the skill
    // and the later parts would not play.
    ronin->setMonsterXuanyun(2.0f);
    EXPECT_EQ(ronin->getMonsterState(), kMonsterSkill1);  // immune to control
    stepSeconds(1.3f);
    EXPECT_EQ(ronin->getMonsterState(), kMonsterSkill1);  // the looping middle part
    // The loop itself does not strike. Of the three parts only the first and the last deal damage.
    EXPECT_EQ(hero.hurts.size(), 2u);
    stepSeconds(0.45f);  // the immunity ends 1.5 s after it began: the closing part strikes again
    EXPECT_EQ(hero.hurts.size(), 3u);
    stepSeconds(1.0f);
    // Any other state will do, since the monster is in reach and may already be swinging again.
    EXPECT_NE(ronin->getMonsterState(), kMonsterSkill1);
}

TEST_F(MonsterTest, TheFleeRollHappensOnceBelowTheThreshold) {
    struct Case {
        int id;
        float ratio;
        float draw;
        bool rolls;
        bool flees;
    };
    const Case cases[] = {
        {kBandit, 0.55f, 0.0f, false, false},  // melee: above 0.5, no roll
        {kBandit, 0.5f, 0.3f, true, true},     // at the threshold, a draw of exactly 30 %
        {kBandit, 0.5f, 0.31f, true, false},
        {kArcher, 0.6f, 0.4f, true, true},     // ranged: 0.6 and 40 %
        {kArcher, 0.6f, 0.41f, true, false},
        {kArcher, 0.05f, 0.0f, false, false},  // less than 0.1 above the last ratio (0)
    };
    for (const Case& c : cases) {
        Probe* const monster = spawn(c.id, 1500.0f);
        // Gives 143 HP for 0.55 of 260 and 130 for 0.5. The 0.5 rounds, so a product just below a
        // whole number is not cut to one HP less, which would shift the ratio at the threshold.
        monster->hp_ = static_cast<int>(static_cast<float>(monster->getMaxHp()) * c.ratio + 0.5f);
        engine::sys::queueRandom01({c.draw});
        // Called directly, without a frame in between, so that the one queued draw goes to the
        // flee roll and not to something else the AI does.
        monster->playTaopaoAni();
        // A new monster starts with a last ratio of 0 and a roll stores the current one, so a
        // value above 0 tells that the roll took place, whether it succeeded or not.
        EXPECT_EQ(monster->lastFleeRatio_ > 0.0f, c.rolls) << c.id << " " << c.ratio << " " << c.draw;
        EXPECT_EQ(monster->getMonsterState() == kMonsterFlee, c.flees) << c.id << " " << c.ratio << " " << c.draw;
        monster->removeFromParent();
    }
}

TEST_F(MonsterTest, AFailedFleeRollIsNotRepeatedAtLowerHpButAHealAllowsAnother) {
    Probe* const archer = spawn(kArcher, 1500.0f);  // 200 HP, rolls at 0.6 or less
    archer->hp_ = 90;                                // 0.45
    engine::sys::queueRandom01({0.9f});
    archer->playTaopaoAni();
    EXPECT_NE(archer->getMonsterState(), kMonsterFlee);
    archer->hp_ = 40;  // 0.2: lower, no new roll
    engine::sys::queueRandom01({0.0f});
    archer->playTaopaoAni();
    EXPECT_NE(archer->getMonsterState(), kMonsterFlee);
    // Reading it here proves that no roll was made and also takes it off the queue, so the roll
    // after the heal gets its own draw.
    EXPECT_FLOAT_EQ(engine::sys::random01(), 0.0f);  // the draw was left in the queue
    archer->hp_ = 112;  // healed to 0.56, more than 0.1 above the last roll
    engine::sys::queueRandom01({0.0f});
    archer->playTaopaoAni();
    EXPECT_EQ(archer->getMonsterState(), kMonsterFlee);
}

TEST_F(MonsterTest, AFleeingMonsterRunsAThousandPointsAwayThenWaits) {
    Probe* const bandit = spawn(kBandit, 300.0f);
    // 100 of 260 is a ratio of 0.38, below the melee threshold. Here the AI makes the roll itself
    // during the frame.
    bandit->hp_ = 100;
    engine::sys::queueRandom01({0.0f});
    step(1);
    ASSERT_EQ(bandit->getMonsterState(), kMonsterFlee);
    const float x = bandit->getPositionX();
    step(1);
    // Fleeing is 1.2 times as fast as walking: 144 points a second, 2.4 a frame.
    EXPECT_NEAR(bandit->getPositionX(), x + 120.0f * 1.2f * kFrame, 1e-3f);
    stepSeconds(6.8f);
    EXPECT_EQ(bandit->getMonsterState(), kMonsterFlee);
    stepSeconds(0.3f);  // 1000 / 144 = 6.94 s
    // It ends up about 1300 points from the hero, beyond the vision radius of 520, so it stands
    // instead of turning back to walk.
    EXPECT_EQ(bandit->getMonsterState(), kMonsterIdle);
    // The distance is checked per frame, so the last step may carry it up to 2.4 points past 1000.
    EXPECT_GE(bandit->fledDistance_, 1000.0f);
}

// --- Control effects and their restore ------------------------------------------------------------

TEST_F(MonsterTest, EffectsLastTheirTimeAndRestoreTheMonster) {
    // A timed effect in three parts: what starts it, what must hold shortly before its end and
    // what must hold shortly after. The second check matters as much as the first, because an
    // effect changes shared values and has to put back exactly what it found.
    struct Case {
        const char* name;
        std::function<void(Probe&)> apply;
        float seconds;
        std::function<void(const Probe&)> during;
        std::function<void(const Probe&)> after;
    };
    // An effect is a list of numbers whose first is its code. Most go on with a percentage and the
    // seconds, so {15, 30, 5} is attack up by 30 % for 5 s. The immunities carry no percentage: in
    // {34, 4} the second number is the duration.
    const std::vector<Case> cases = {
        {"stun", [](Probe& m) { m.setMonsterXuanyun(2.0f); }, 2.0f,
         [](const Probe& m) {
             EXPECT_EQ(m.getMonsterState(), kMonsterStunned);
             EXPECT_EQ(m.getHitLock(), 1);
         },
         [](const Probe& m) {
             EXPECT_NE(m.getMonsterState(), kMonsterStunned);
             EXPECT_EQ(m.getHitLock(), 0);
         }},
        {"slow", [](Probe& m) { m.setMonsterMoveSpeed(0.5f, 3.0f); }, 3.0f,
         [](const Probe& m) { EXPECT_EQ(m.moveSpeed_, 60); }, [](const Probe& m) { EXPECT_EQ(m.moveSpeed_, 120); }},
        {"hero attack speed", [](Probe& m) { m.setMonsterAttackSpeed_Hero(-0.5f, 2.0f); }, 2.0f,
         [](const Probe& m) {
             EXPECT_FLOAT_EQ(m.timeScale_, 0.5f);
             EXPECT_EQ(m.getSkeleton()->getColor(), engine::Color3B(103, 139, 240));
         },
         [](const Probe& m) {
             EXPECT_FLOAT_EQ(m.timeScale_, 1.0f);
             EXPECT_EQ(m.getSkeleton()->getColor(), engine::Color3B(255, 255, 255));
         }},
        {"own attack speed", [](Probe& m) { m.setSkillEffect({31, 30, 6}); }, 6.0f,
         [](const Probe& m) { EXPECT_FLOAT_EQ(m.timeScale_, 1.3f); },
         [](const Probe& m) { EXPECT_FLOAT_EQ(m.timeScale_, 1.0f); }},
        {"attack up", [](Probe& m) { m.setSkillEffect({15, 30, 5}); }, 5.0f,
         [](const Probe& m) { EXPECT_EQ(m.currentAttack_[0], 23); },  // 18 x 1.3
         [](const Probe& m) { EXPECT_EQ(m.currentAttack_[0], 18); }},
        {"defence up", [](Probe& m) { m.setSkillEffect({22, 50, 6}); }, 6.0f,
         [](const Probe& m) { EXPECT_EQ(m.currentDefence_, (play::DamageInts{6, 3, 3, 3, 3})); },
         [](const Probe& m) { EXPECT_EQ(m.currentDefence_, (play::DamageInts{4, 2, 2, 2, 2})); }},
        {"reduction", [](Probe& m) { m.setSkillEffect({29, 30, 3}); }, 3.0f,
         [](const Probe& m) { EXPECT_FLOAT_EQ(m.reduction_, 0.3f); },
         [](const Probe& m) { EXPECT_FLOAT_EQ(m.reduction_, 0.0f); }},
        {"control immunity", [](Probe& m) { m.setSkillEffect({26, 2}); }, 2.0f,
         [](const Probe& m) { EXPECT_EQ(m.getHitLock(), 3); },
         [](const Probe& m) { EXPECT_EQ(m.getHitLock(), 0); }},
        {"fire immunity", [](Probe& m) { m.setSkillEffect({34, 4}); }, 4.0f,
         [](const Probe& m) {
             // The flags follow the order of the damage vector, and the immunity codes run along
             // with it: 32 is physical at index 0, 34 is fire at index 2, 36 is poison at index 4.
             EXPECT_EQ(m.immune_, (play::DamageFlags{false, false, true, false, false}));
             ASSERT_NE(m.immunityMarker_, nullptr);
             EXPECT_EQ(m.immunityMarker_->getLocalZOrder(), -1);
         },
         [](const Probe& m) {
             EXPECT_EQ(m.immune_, play::DamageFlags{});
             EXPECT_EQ(m.immunityMarker_, nullptr);
         }},
    };
    for (const Case& c : cases) {
        Probe* const bandit = spawn(kBandit, 400.0f);  // in sight (out of sight it would only stand)
        step(1);
        c.apply(*bandit);
        // The two checks lie 0.1 s to either side of the end. In the longer cases the bandit has
        // reached the hero by then (400 points at 120 a second take 3.3 s) and may be swinging, so
        // those checks read the effect's own values and not the monster's state.
        stepSeconds(c.seconds - 0.1f);
        c.during(*bandit);
        stepSeconds(0.2f);
        c.after(*bandit);
        bandit->removeFromParent();
    }
}

TEST_F(MonsterTest, ControlIsRefusedWhileControlledOrImmuneAndAStunDoesNotStack) {
    Probe* const bandit = spawn(kBandit, 1500.0f);
    step(1);
    bandit->setMonsterXuanyun(1.0f);
    EXPECT_EQ(bandit->getMonsterState(), kMonsterStunned);
    bandit->setMonsterMoveSpeed(0.5f, 3.0f);  // refused while stunned (hit-lock 1)
    EXPECT_EQ(bandit->moveSpeed_, 120);
    stepSeconds(0.5f);
    bandit->setMonsterXuanyun(5.0f);  // a second stun while one runs
    // 1.1 s after the first stun. Had the second one been added or had it replaced the first, the
    // lock would still be 1 here.
    stepSeconds(0.6f);
    EXPECT_EQ(bandit->getHitLock(), 0);
    bandit->setSkillEffect({26, 3});
    // With immunity running, both the stun and the hero's attack-speed change are refused, so the
    // state and the time scale stay as they were.
    bandit->setMonsterXuanyun(2.0f);
    bandit->setMonsterAttackSpeed_Hero(-0.5f, 2.0f);
    EXPECT_NE(bandit->getMonsterState(), kMonsterStunned);
    EXPECT_FLOAT_EQ(bandit->timeScale_, 1.0f);
}

TEST_F(MonsterTest, EffectsOfNoDurationAreNotApplied) {
    Probe* const bandit = spawn(kBandit, 1500.0f);
    // An effect changes its value at the call, so no frame is needed before the checks: anything
    // that had been applied would show at once. Zero and negative durations are treated alike.
    bandit->setSkillEffect({15, 30, 0});
    bandit->setSkillEffect({29, 30, -1});
    bandit->setSkillEffect({26, 0});
    bandit->setMonsterXuanyun(0.0f);
    EXPECT_EQ(bandit->currentAttack_[0], 18);
    EXPECT_FLOAT_EQ(bandit->reduction_, 0.0f);
    EXPECT_EQ(bandit->getHitLock(), 0);
    EXPECT_NE(bandit->getMonsterState(), kMonsterStunned);
}

TEST_F(MonsterTest, HeroEffectsOfSkillsReachTheHeroOnlyWhileItLives) {
    Probe* const ronin = spawn(kRonin, 100.0f);
    // Debuffs on the hero are written as negative percentages in the effect and reach the hero as
    // positive fractions: -15 becomes 0.15.
    ronin->setSkillEffect({5, -15, 5});
    ronin->setSkillEffect({12, -20, 6});
    ronin->setSkillEffect({25, 1.5f});
    ronin->setSkillEffect({30});
    EXPECT_EQ(hero.attackDebuffs, (std::vector<float>{0.15f}));
    EXPECT_EQ(hero.defenceDebuffTypes, (std::vector<int>{2}));
    EXPECT_EQ(hero.stuns, (std::vector<float>{1.5f}));
    EXPECT_EQ(hero.knockBacks, 1);
    hero.alive = false;
    ronin->setSkillEffect({25, 1.5f});
    ronin->setSkillEffect({30});
    // The monster stands at 100, well within reach, so it is the hero's death and not the distance
    // that stops this damage.
    ronin->setSkillEffect({0, 100});
    EXPECT_EQ(hero.stuns.size(), 1u);
    EXPECT_EQ(hero.knockBacks, 1);
    EXPECT_TRUE(hero.hurts.empty());
}

TEST_F(MonsterTest, SkillDamageNeedsTheSkillsReachAndADrainHealsTheMonster) {
    Probe* const fox = spawn(107, 400.0f);  // boss, skills reach 540
    fox->hp_ = 800;
    hero.takes = 200.0f;
    // The current skill is 0 until one is cast; its width is 540.
    fox->setSkillEffect({28, 4, 150, 50});
    ASSERT_EQ(hero.hurts.size(), 1u);
    EXPECT_EQ(hero.hurts[0].vector, (play::DamageInts{0, 0, 0, 0, 36}));  // poison 24 x 150 %
    EXPECT_EQ(fox->getHp(), 900);  // 50 % of the 200 taken
    fox->setSkillEffect({28, 9, 150, 50});  // no such damage type
    fox->setSkillEffect({0, -50});          // a negative percent deals nothing
    // Exactly one of the two calls got as far as the hero's hurt(), and it carried 0 for every
    // type.
    EXPECT_EQ(hero.hurts.size(), 2u);
    EXPECT_EQ(hero.hurts[1].vector, play::DamageInts{});
    // The distance is read when the effect is applied, so moving the monster is enough and no
    // frame has to pass.
    fox->setPositionX(hero.at.x + 700.0f);  // out of reach
    fox->setSkillEffect({0, 100});
    EXPECT_EQ(hero.hurts.size(), 2u);
}

// --- Hits and reactions ---------------------------------------------------------------------------

TEST_F(MonsterTest, OnlyNonBossesReactToTheHerosControllingHits) {
    // heroState is what the hero was doing when the hit landed; it decides the reaction. state is
    // what the monster must be in right after the call.
    struct Case { int id; int heroState; int state; };
    const Case cases[] = {
        {kBandit, kRoleSkillLast, kMonsterStunned},
        {kBandit, kRoleSkillDash, kMonsterLaunched},
        {kBandit, kRoleSkillGuard, kMonsterKnockBack},
        {kBandit, kRoleAttack, kMonsterWalk},  // a basic hit causes no reaction
        {kRonin, kRoleSkillGuard, kMonsterKnockBack},
        {kOgre, kRoleSkillLast, kMonsterWalk},
        {kOgre, kRoleSkillDash, kMonsterWalk},
        {kOgre, kRoleSkillGuard, kMonsterWalk},
    };
    for (const Case& c : cases) {
        Probe* const monster = spawn(c.id, 400.0f);
        // One frame of AI puts the monster into its walk, the state a refused reaction has to
        // leave untouched.
        step(1);
        const float x = monster->getPositionX();
        // 50 damage kills none of them, so the state that follows is the reaction and not death.
        monster->onHitComplete(play::DamageFloats{50, 0, 0, 0, 0}, c.heroState, false);
        EXPECT_EQ(monster->getMonsterState(), c.state) << c.id << " " << c.heroState;
        if (c.state == kMonsterKnockBack) {
            stepSeconds(0.25f);
            // The push is 400 points away from the hero and is complete within a quarter of a
            // second.
            EXPECT_NEAR(monster->getPositionX(), x + 400.0f, 1e-2f);
        }
        monster->removeFromParent();
    }
    Probe* const ogre = spawn(kOgre, 400.0f);
    step(1);
    // A boss refuses a stun from a direct call as well, not just one that comes with a hit, and
    // without any immunity effect running.
    ogre->setMonsterXuanyun(3.0f);
    EXPECT_EQ(ogre->getMonsterState(), kMonsterWalk);
}

// A hit carries no duration, so the length of the stun comes from the skeleton's animation.
// setMonsterXuanyun() is different: it is told the seconds.
TEST_F(MonsterTest, AStunFromAHitLastsOneLoopOfItsAnimation) {
    Probe* const bandit = spawn(kBandit, 400.0f);
    step(1);
    bandit->onHitComplete(play::DamageFloats{50, 0, 0, 0, 0}, kRoleSkillLast, false);
    stepSeconds(0.7f);
    EXPECT_EQ(bandit->getMonsterState(), kMonsterStunned);
    stepSeconds(0.2f);  // the stun loop is 0.8 s
    EXPECT_EQ(bandit->getMonsterState(), kMonsterWalk);
}

TEST_F(MonsterTest, TheHurtSequence) {
    // One hit, then one reflection. Each type gives its damage less the defence, but at least a
    // tenth; an immune type gives 0; the sum then goes through the reduction. Example "reduction":
    // 104 - 4 = 100, halved to 50, 260 - 50 = 210. Example "under the defence": 3 against 4 leaves
    // 0.3, which is 0 as a whole number. HP may end below 0, as in 100 - 496 = -396.
    struct Case {
        const char* name;
        play::DamageFloats vector;
        int heroState;
        std::vector<std::vector<float>> effects;  // the monster's own effects first
        // The hero's chance to reflect, while reflectedDamage is what the hero took from the
        // monster; 30 % of it comes back, so 101 gives 30.3 and costs 30 HP.
        float reflectPercent;
        float reflectedDamage;
        // Raises a basic hit on a monster at less than 30 % HP. 70 of 260 is 27 %, so 100 becomes
        // 150; 100 of 260 is 38 % and gets nothing.
        float lowMonsterHpBonus;  // set-bonus value 15
        int hpBefore;
        int taken;  // returned
        int hpAfter;
        bool dead;
    };
    const std::vector<Case> cases = {
        {"physical past the defence", {100, 0, 0, 0, 0}, kRoleAttack, {}, 0, 0, 0, 260, 96, 164, false},
        {"physical under the defence keeps a tenth", {3, 0, 0, 0, 0}, kRoleAttack, {}, 0, 0, 0, 260, 0, 260, false},
        {"several types", {100, 50, 50, 0, 0}, kRoleAttack, {}, 0, 0, 0, 260, 192, 68, false},
        {"physical immunity", {100, 50, 0, 0, 0}, kRoleAttack, {{32, 5}}, 0, 0, 0, 260, 48, 212, false},
        {"reduction", {104, 0, 0, 0, 0}, kRoleAttack, {{29, 50, 5}}, 0, 0, 0, 260, 50, 210, false},
        {"defence up", {104, 0, 0, 0, 0}, kRoleAttack, {{20, 100, 5}}, 0, 0, 0, 260, 96, 164, false},
        {"death at exactly 0", {264, 0, 0, 0, 0}, kRoleAttack, {}, 0, 0, 0, 260, 260, 0, true},
        {"death below 0", {500, 0, 0, 0, 0}, kRoleSkillFirst, {}, 0, 0, 0, 100, 496, -396, true},
        {"alive at 1", {263, 0, 0, 0, 0}, kRoleAttack, {}, 0, 0, 0, 260, 259, 1, false},
        {"reflection takes 30 %", {0, 0, 0, 0, 0}, kRoleAttack, {}, 100, 101, 0, 260, 0, 230, false},
        {"no reflection at 0 %", {0, 0, 0, 0, 0}, kRoleAttack, {}, 0, 101, 0, 260, 0, 260, false},
        {"reflection kills", {0, 0, 0, 0, 0}, kRoleAttack, {}, 100, 100, 0, 30, 0, 0, true},
        {"low monster HP bonus on a basic hit", {104, 0, 0, 0, 0}, kRoleAttack, {}, 0, 0, 50, 70, 150, -80, true},
        {"no such bonus for a skill", {104, 0, 0, 0, 0}, kRoleSkillFirst, {}, 0, 0, 50, 70, 100, -30, true},
        {"nor above 30 % HP", {54, 0, 0, 0, 0}, kRoleAttack, {}, 0, 0, 50, 100, 50, 50, false},
    };
    for (const Case& c : cases) {
        hero.props[25] = c.reflectPercent;
        hero.bonus[15] = c.lowMonsterHpBonus;
        Probe* const bandit = spawn(kBandit, 1500.0f);
        // Lowers the current HP alone. The maximum stays 260, which the low-HP bonus needs for its
        // ratio.
        bandit->hp_ = c.hpBefore;
        // Before the hit, since immunity, defence and reduction are read when the damage is worked
        // out.
        for (const std::vector<float>& effect : c.effects) bandit->setSkillEffect(effect);
        // In the middle, so a reflection chance of 100 % succeeds and one of 0 % fails.
        engine::sys::queueRandom01({0.5f});
        const float taken = bandit->onHitComplete(c.vector, c.heroState, false);
        bandit->fanshangCallFunc(c.reflectedDamage);
        EXPECT_EQ(static_cast<int>(taken), c.taken) << c.name;
        EXPECT_EQ(bandit->getHp(), c.hpAfter) << c.name;
        EXPECT_EQ(bandit->isDead(), c.dead) << c.name;
        if (c.dead) {
            EXPECT_EQ(bandit->getMonsterState(), kMonsterDie) << c.name;
            // A dead monster takes no more damage and reports 0, so a projectile that arrives late
            // adds nothing to the hero's totals.
            EXPECT_FLOAT_EQ(bandit->onHitComplete(c.vector, c.heroState, false), 0.0f) << c.name;
        }
        bandit->removeFromParent();
    }
}

TEST_F(MonsterTest, TheDamageDealtGoesToTheBattleRecordByMonsterType) {
    BattleResultInfo& record = *player().getBattleResultInfo();
    // The record adds up over a battle, so it is cleared to make the sums below exact.
    record.initBattleResultInfo();
    Probe* const bandit = spawn(kBandit, 1500.0f);
    Probe* const ogre = spawn(kOgre, 1500.0f);
    bandit->onHitComplete(play::DamageFloats{100, 50, 0, 0, 0}, kRoleAttack, false);
    ogre->onHitComplete(play::DamageFloats{116, 0, 0, 0, 0}, kRoleAttack, false);
    // Damage after defence, kept by type: 100 - 4 = 96 and 116 - 8 = 108 make 204 physical, and 50
    // - 2 = 48 of the second type.
    EXPECT_EQ(record.damageDealt, (std::vector<float>{204, 48, 0, 0, 0}));
    // The boss's 108 counts here as well as in the total. The normal monster's damage is in the
    // total alone.
    EXPECT_EQ(record.damageDealtToElites, (std::vector<float>{108, 0, 0, 0, 0}));
}

TEST_F(MonsterTest, PoisonTicksOnItsPeriodAndAnImmunityToPoisonStopsIt) {
    hero.props[1] = 10.0f;  // the tick is at most 1.2 x the hero's attack
    struct Case { float percent; std::vector<float> immunity; int tick; };
    const Case cases[] = {
        {5.0f, {}, 12},         // min(13, 12)
        {2.0f, {}, 5},          // min(5.2, 12)
        {5.0f, {36, 10}, 0},    // immune to poison
        {5.0f, {33, 10}, 12},   // immune to another type
    };
    for (const Case& c : cases) {
        Probe* const bandit = spawn(kBandit, 1500.0f);
        if (!c.immunity.empty()) bandit->setSkillEffect(c.immunity);
        // A tick every second, three ticks, each a percentage of the monster's 260 HP. Nothing is
        // taken at the call: the first tick comes after a full period.
        bandit->setMonsterZhongdu(1.0f, 3, c.percent);
        stepSeconds(0.95f);
        EXPECT_EQ(bandit->getHp(), 260) << c.percent;
        stepSeconds(0.1f);
        // The full tick arrives: the monster's defence of 2 against poison is not taken off the
        // 12.
        EXPECT_EQ(bandit->getHp(), 260 - c.tick) << c.percent;
        stepSeconds(2.0f);
        EXPECT_EQ(bandit->getHp(), 260 - 3 * c.tick) << c.percent;
        stepSeconds(2.0f);  // three ticks only
        EXPECT_EQ(bandit->getHp(), 260 - 3 * c.tick) << c.percent;
        bandit->removeFromParent();
    }
}

TEST_F(MonsterTest, StatusWordsOfHitsEffectsAndReactions) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> act;
        // The number of words waiting right after the call. Each damage type that lands adds one,
        // and a critical hit one more, so a critical hit of two types makes 3.
        int words;
    };
    const std::vector<Case> cases = {
        {"a plain hit: its type's hit word", [](Probe& m) { m.onHitComplete({100, 0, 0, 0, 0}, kRoleAttack, false); }, 1},
        {"a critical hit of two types", [](Probe& m) { m.onHitComplete({100, 50, 0, 0, 0}, kRoleAttack, true); }, 3},
        {"an immune hit: the immunity word only",
         [](Probe& m) {
             m.setSkillEffect({32, 5});
             m.onHitComplete({100, 0, 0, 0, 0}, kRoleAttack, false);
         },
         1},
        {"a resisted element", [](Probe& m) { m.onHitComplete({0, 2, 0, 0, 0}, kRoleAttack, false); }, 1},
        {"a stun", [](Probe& m) { m.setMonsterXuanyun(1.0f); }, 1},
        {"a stunning hit", [](Probe& m) { m.onHitComplete({100, 0, 0, 0, 0}, kRoleSkillLast, false); }, 2},
        {"the hero's attack-speed change", [](Probe& m) { m.setMonsterAttackSpeed_Hero(-0.5f, 1.0f); }, 1},
        {"a heal", [](Probe& m) { m.setSkillEffect({27, 10}); }, 1},
        {"a refused stun", [](Probe& m) {
             m.setSkillEffect({26, 2});
             // Neither call leaves a word: gaining the immunity is silent, and so is the stun it
             // turns away.
             m.setMonsterXuanyun(1.0f);
         },
         0},
    };
    for (const Case& c : cases) {
        Probe* const bandit = spawn(kBandit, 1500.0f);
        ASSERT_NE(bandit->words_, nullptr);
        // Below the maximum, so the heal of 26 has room to take effect.
        bandit->hp_ = 200;
        c.act(*bandit);
        EXPECT_EQ(bandit->words_->pendingStatusWords(), c.words) << c.name;
        // Words are shown one after another, 0.2 s apart; the extra 1.1 s lets the last one
        // finish.
        stepSeconds(0.2f * static_cast<float>(c.words) + 1.1f);
        EXPECT_EQ(bandit->words_->pendingStatusWords(), 0) << c.name;
        bandit->removeFromParent();
    }
}

TEST_F(MonsterTest, TheHpBarFollowsHitsAndHealsAndHidesAtDeath) {
    Probe* const bandit = spawn(kBandit, 1500.0f);
    ASSERT_NE(bandit->bloodBar_.fill(), nullptr);
    EXPECT_FLOAT_EQ(bandit->bloodBar_.fill()->getPercent(), 100.0f);
    bandit->onHitComplete({134, 0, 0, 0, 0}, kRoleAttack, false);  // 130 taken
    EXPECT_FLOAT_EQ(bandit->bloodBar_.fill()->getPercent(), 50.0f);
    // The percentage is of the maximum HP, not of the 130 left: 130 + 26 = 156, which is 60 % of
    // 260.
    bandit->setSkillEffect({27, 10});  // heal 26
    EXPECT_EQ(bandit->getHp(), 156);
    EXPECT_FLOAT_EQ(bandit->bloodBar_.fill()->getPercent(), 60.0f);
    bandit->setSkillEffect({27, 100});  // never above the maximum
    EXPECT_EQ(bandit->getHp(), 260);
    bandit->setSkillEffect({27, -50});  // a negative heal is no damage
    EXPECT_EQ(bandit->getHp(), 260);
    EXPECT_TRUE(bandit->bloodBar_.frame()->isVisible());
    bandit->onHitComplete({1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_FALSE(bandit->bloodBar_.frame()->isVisible());
    bandit->setSkillEffect({27, 50});  // no heal for the dead
    // The killing hit left it far below 0. A heal of 130 that was accepted would not bring it back
    // above 0 either, but isDead() and the hidden bar rely on no change at all after death.
    EXPECT_LT(bandit->getHp(), 1);
}

TEST_F(MonsterTest, AttackSpeedChangesPlayOnTheSwingOnly) {
    Probe* const bandit = spawn(kBandit, 100.0f);
    bandit->setSkillEffect({31, 50, 6});
    bandit->setMonsterAttackSpeed_Hero(-0.25f, 6.0f);
    pinDraws(0.5f);
    step(1);
    ASSERT_EQ(bandit->getMonsterState(), kMonsterAttack);
    // The two changes are added, not multiplied: 1.5 x 0.75 would give 1.125.
    EXPECT_FLOAT_EQ(bandit->getSkeleton()->getTimeScale(), 1.25f);  // 1 + 0.5 - 0.25
    stepSeconds(0.8f / 1.25f + 0.05f);
    EXPECT_EQ(bandit->getMonsterState(), kMonsterIdle);
    // Both effects still have more than 5 s to run. The skeleton returns to normal speed because
    // the swing is over, so walking and standing are not sped up.
    EXPECT_FLOAT_EQ(bandit->getSkeleton()->getTimeScale(), 1.0f);
}

TEST_F(MonsterTest, ASwingSlowedToAStopGoesOnWhenTheSlowEnds) {
    Probe* const bandit = spawn(kBandit, 100.0f);
    pinDraws(0.5f);
    step(1);
    ASSERT_EQ(bandit->getMonsterState(), kMonsterAttack);
    // At 0 the swing stands still, but the slow's own clock keeps running. If it were scaled along
    // with the animation, the effect could not end and the monster would hang in its swing.
    bandit->setMonsterAttackSpeed_Hero(-1.0f, 2.0f);  // time scale 0
    stepSeconds(1.9f);
    EXPECT_EQ(bandit->getMonsterState(), kMonsterAttack);
    EXPECT_TRUE(hero.hurts.empty());
    // About 0.9 s are left after the slow ends, enough for the strike at 0.4 s and the end of the
    // swing at 0.8 s, but too short for another attack.
    stepSeconds(1.0f);  // the slow ended at 2 s: the swing strikes and ends
    EXPECT_EQ(hero.hurts.size(), 1u);
    EXPECT_NE(bandit->getMonsterState(), kMonsterAttack);
}

TEST_F(MonsterTest, ANegativeExpGivesNothingAndTakesNothing) {
    hero.props[18] = -300.0f;  // the EXP bonus of a faulty hero row
    Probe* const bandit = spawn(kBandit, 1500.0f);
    // 12 x (1 - 3) is -24, held to 0 so that a kill cannot take EXP from the player.
    EXPECT_EQ(bandit->getExp(), 0);
    player().exp = 20;
    bandit->onHitComplete({1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_EQ(player().exp, 20);
}

TEST_F(MonsterTest, AnExpPastTheIntRangeIsHeldToItAndSoIsTheSumOfABattlesExp) {
    rapidjson::Document row;
    // A deep copy, so the odd value below does not reach the shared table.
    row.CopyFrom(*ConfigDataCenter::findRow(ConfigDataCenter::instance()->monsters(), kBandit), row.GetAllocator());
    row["EXP"] = 1e20;
    Player& p = player();
    p.gameModel = play::kModelJY;
    // Above 0 on purpose: adding INT_MAX to 5 in plain int arithmetic would overflow, so the sum
    // has to be limited as well as the EXP itself.
    p.getBattle()->expGainedInBattle = 5;
    Probe* const bandit = new Probe(&row);
    ASSERT_TRUE(bandit->init());
    bandit->autorelease();
    engine::RefPtr<Probe> keep(bandit);  // gone before its row
    layer_->addChild(bandit);
    EXPECT_EQ(bandit->getExp(), INT_MAX);
    bandit->onHitComplete(play::DamageFloats{1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_EQ(p.getBattle()->expGainedInBattle, INT_MAX);
    bandit->removeFromParent();
}

TEST_F(MonsterTest, AMonsterOfBloodBelowOneIsLoggedAndFallsAtItsFirstHit) {
    // Opened before init(), because the line about the row is written while the monster is built.
    testsupport::LogCapture log;
    rapidjson::Document row;
    row.CopyFrom(*ConfigDataCenter::findRow(ConfigDataCenter::instance()->monsters(), kBandit), row.GetAllocator());
    row["Blood"] = -1e30;
    Probe* const bandit = new Probe(&row);
    ASSERT_TRUE(bandit->init());
    bandit->autorelease();
    engine::RefPtr<Probe> keep(bandit);  // gone before its row
    layer_->addChild(bandit);
    EXPECT_TRUE(log.contains("\"Blood\" -2147483648 below 1")) << "no line about the row";
    // A monster built with no HP is not dead by itself. Its death, with the credits and the
    // removal, still goes through a hit.
    bandit->onHitComplete(play::DamageFloats{1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_TRUE(bandit->isDead());
    bandit->removeFromParent();
}

// An effect text's numbers may be anything a table holds: numbers past the int range give the
// nearest int, never an undefined one (the sanitizer build checks the conversions).
TEST_F(MonsterTest, EffectNumbersPastTheIntRangeAreHeldToIt) {
    Probe* const bandit = spawn(kBandit, 400.0f);
    bandit->setSkillEffect({1e30f});                // no such code
    bandit->setSkillEffect({15, 1e30f, 5});         // attack up
    EXPECT_EQ(bandit->currentAttack_[0], INT_MAX);
    // Takes 6 HP (10 less the defence of 4), leaving 254, so the heal that follows has something
    // to restore.
    bandit->onHitComplete(play::DamageFloats{10, 0, 0, 0, 0}, kRoleAttack, false);
    const int hurt = bandit->getHp();
    bandit->setSkillEffect({27, 1e30f});            // heal over time
    EXPECT_GT(bandit->getHp(), hurt);
    bandit->setSkillEffect({28, 1e30f, 10, 0});     // a hit of type "1e30"
    bandit->setMonsterMoveSpeed(1e30f, 3.0f);
    // Shows the slow effect's factor at work without a cap: 120 times the factor is converted to
    // the nearest int.
    EXPECT_EQ(bandit->moveSpeed_, INT_MAX);
}

// --- Death, credits and removal --------------------------------------------------------------------

TEST_F(MonsterTest, ADeathByDamageGivesExpAndAchievementsAndTheDeathAnimationEndsInRemoval) {
    Player& p = player();
    p.exp = 0;
    // Counter 1 is kills of normal monsters, 2 is kills of elites. The test compares with the
    // value before, so earlier counts do not matter.
    const int normalKills = p.getAchieve()->getChengjiuCount(1);
    Probe* const bandit = spawn(kBandit, 1500.0f);
    // Keeps the monster alive past its removal, so that getParent() can still be asked.
    engine::RefPtr<Probe> keep(bandit);
    bandit->onHitComplete(play::DamageFloats{1000, 0, 0, 0, 0}, kRoleAttack, false);
    // EXP and the achievement are credited within the hit itself, before the death animation has
    // played a frame.
    EXPECT_EQ(p.exp, 12);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(1), normalKills + 1);
    EXPECT_NE(bandit->getParent(), nullptr);
    stepSeconds(0.8f + 0.35f);  // the die animation, then the fade
    EXPECT_EQ(bandit->getParent(), nullptr);
}

TEST_F(MonsterTest, AKillThatRaisesTheHerosLevelReportsTheNewLevel) {
    Player& p = player();
    p.level = 1;
    p.exp = 100;  // 104 to level 2
    int* const levelUps = watch("NOTIFY_HEROUPLEVEL_EFFECT");
    spawn(kBandit, 1500.0f)->onHitComplete({1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_EQ(p.level, 2);
    // 100 + 12 = 112, less the 104 the level cost. What is left over carries on to the next level.
    EXPECT_EQ(p.exp, 8);
    EXPECT_EQ(*levelUps, 1);
    EXPECT_EQ(sentCount("req_role_battle_status"), 1);
    spawn(kBandit, 1500.0f)->onHitComplete({1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_EQ(p.exp, 20);
    EXPECT_EQ(sentCount("req_role_battle_status"), 1);  // no level, no report
}

TEST_F(MonsterTest, CopyModesCollectTheirExpAside) {
    Player& p = player();
    p.gameModel = play::kModelJY;
    p.exp = 0;
    p.getBattle()->expGainedInBattle = 0;
    spawn(kBandit, 1500.0f)->onHitComplete(play::DamageFloats{1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(p.getBattle()->expGainedInBattle, 12);
    // This mode adds nothing to the battle's EXP either: the count stays at the 12 of the kill
    // before.
    p.gameModel = play::kModelZY;
    spawn(kBandit, 1500.0f)->onHitComplete(play::DamageFloats{1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_EQ(p.getBattle()->expGainedInBattle, 12);
}

TEST_F(MonsterTest, AMonsterDroppedBehindTheHeroBeforeItsDeathEndedStillGivesItsKillCredit) {
    Player& p = player();
    std::vector<int> missions;
    NotificationObservers observers;
    observers.observe(NOTIFY_SHOWMISSIONFINISHFORM, [&](const int& index) { missions.push_back(index); });
    const int eliteKills = p.getAchieve()->getChengjiuCount(2);
    Probe* const ronin = spawn(kRonin, 100.0f);
    engine::RefPtr<Probe> keep(ronin);
    ronin->onHitComplete(play::DamageFloats{5000, 0, 0, 0, 0}, kRoleAttack, false);
    step(1);
    // A living monster this far behind would be set down ahead of the hero again. A dead one is
    // removed instead, and its credit, which otherwise waits for the end of the death animation,
    // has to be given at that moment.
    hero.at.x += 500.0f;  // the hero ran on: the monster is 400 behind
    step(1);
    EXPECT_EQ(ronin->getParent(), nullptr);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(2), eliteKills + 1);
    // Longer than the death animation and the fade together, so a credit still tied to either of
    // them would have shown up.
    stepSeconds(2.0f);  // no second credit from the death animation
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(2), eliteKills + 1);
    EXPECT_EQ(missions, (std::vector<int>{10}));
}

TEST_F(MonsterTest, AKillOfAMissionMonsterAdvancesTheChaptersMission) {
    Player& p = player();
    std::vector<int> missions;
    NotificationObservers observers;
    observers.observe(NOTIFY_SHOWMISSIONFINISHFORM, [&](const int& index) { missions.push_back(index); });
    // Mission 1 of chapter 1 counts ten kills of skin 1, mission 10 one kill of skin 4.
    Probe* const bandit = spawn(kBandit, 1500.0f);
    engine::RefPtr<Probe> keep(bandit);
    bandit->onHitComplete(play::DamageFloats{1000, 0, 0, 0, 0}, kRoleAttack, false);
    EXPECT_TRUE(missions.empty());  // the credit comes when the death animation ends
    stepSeconds(1.0f);
    // The notice comes with each step of a mission, not just when it is complete: here it stands
    // at 1 of 10 and its status is still 0.
    EXPECT_EQ(missions, (std::vector<int>{1}));
    EXPECT_EQ(p.getMission()->getMissionItemValue(1), 1);
    EXPECT_EQ(p.getMission()->getMissionItemStatus(1), 0);
    Probe* const ronin = spawn(kRonin, 1500.0f);
    engine::RefPtr<Probe> keepRonin(ronin);
    ronin->onHitComplete(play::DamageFloats{5000, 0, 0, 0, 0}, kRoleAttack, false);
    stepSeconds(1.0f);
    EXPECT_EQ(missions, (std::vector<int>{1, 10}));
    EXPECT_EQ(p.getMission()->getMissionItemStatus(10), 1);
}

TEST_F(MonsterTest, ADeadMonsterLeavesTheMonsterListWhenItsFadeEnds) {
    ObjectList* const list = ObjectMgr::instance()->createObjectList();
    Probe* const bandit = spawn(kBandit, 1500.0f);
    // spawn() puts the monster on the layer alone; the list has to be told separately.
    list->addMonsterWidget(bandit);
    bandit->onHitComplete({1000, 0, 0, 0, 0}, kRoleAttack, false);
    stepSeconds(1.0f);
    // A dead monster stays in the list until it is gone from the screen, so code that walks the
    // list meets dead ones and has to check for them.
    EXPECT_TRUE(list->hasMonster(bandit));  // the die animation (0.8 s), then a fade of 0.3 s
    stepSeconds(0.2f);
    EXPECT_EQ(list->monsterCount(), 0u);
}

TEST_F(MonsterTest, ARangedAttackFiresAProjectileFromItsBoneIntoTheBulletList) {
    Probe* const noList = spawn(kArcher, 300.0f);
    pinDraws(0.5f);
    stepSeconds(0.45f);  // no object list: nothing is fired
    // The one child is the archer. A shot without a list to hold it is dropped without a trace,
    // and the swing goes on.
    EXPECT_EQ(layer_->getChildren().size(), 1u);
    noList->removeFromParent();

    ObjectList* const list = ObjectMgr::instance()->createObjectList();
    Probe* const archer = spawn(kArcher, 300.0f);  // reach 420
    pinDraws(0.5f);
    step(1);
    ASSERT_EQ(archer->getMonsterState(), kMonsterAttack);
    EXPECT_EQ(list->bulletCount(), 0u);
    stepSeconds(0.4f);  // the swing's "effect_attack" at 0.4 s
    ASSERT_EQ(list->bulletCount(), 1u);
    BulletBase* const bullet = list->getBulletList()[0];
    // The projectile is a child of the archer's parent, not of the archer, so it does not move
    // along with the archer or vanish when the archer is removed.
    EXPECT_EQ(bullet->getParent(), layer_);
    EXPECT_EQ(bullet->getLocalZOrder(), 10);
    const engine::Vec2 bone = archer->getSkeleton()->getBonePosition("effect_attack");
    // Makes sure the bone was found: at the origin the height check below would hold for a
    // projectile fired from the archer's feet too.
    EXPECT_NE(bone, engine::Vec2());
    EXPECT_FLOAT_EQ(bullet->getPositionY(), archer->getPositionY() + bone.y);  // it flies level
    EXPECT_TRUE(hero.hurts.empty());  // the projectile hits on its way, not at the shot
}
