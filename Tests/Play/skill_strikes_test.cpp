// The skill factory and the strike skills on the data set: what the factory makes of every id,
// the damage of each skill by level and by rage (paid or not, and a row without "NuqiEffect"),
// the hit band, one hit per event, the soul chain's drain heal after its second hit only, the
// strikes' extra effects, and a strike's fade and removal at the end of its animation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GUI/Play/Skill/SkillGeneral.h"
#include "GUI/Play/Skill/SkillHuben.h"
#include "GUI/Play/Skill/SkillShihunlian.h"
#include "SkillFixture.h"

namespace {

// Tests of skills made by the factory from the rows of the data set. Some tests read a skill
// straight after Create; the others put it into the scene, move time past its animation events,
// and read what reached the recording monsters, the skill list and the hero's port. The cases of a
// loop share one scene and one set of rows, so a test that needs a fresh start clears monsters or
// recorded heals itself.
class SkillStrikesTest : public SkillFixture {};

// --- The factory -----------------------------------------------------------------------------

TEST_F(SkillStrikesTest, EveryIdMakesItsClassAndMinusOneNothing) {
    for (int id = 0; id < kHeroSkillCount; ++id) {
        SkillBase* const skill = SkillFactory::instance()->Create(static_cast<EGameSkillID>(id));
        ASSERT_NE(skill, nullptr) << id << ::testing::PrintToString(logLines);
        EXPECT_EQ(skill->getSkillID(), id);
        EXPECT_NE(skill->getEffectNode(), nullptr) << id;
        // A general skill is what the factory makes of an id it has no class for, so a successful
        // cast here would mean a hero skill has lost its own class.
        EXPECT_EQ(dynamic_cast<SkillGeneral*>(skill), nullptr) << id;
    }
    // The "no skill" id is refused with a null and a log entry, so callers must check the result
    // before using it.
    EXPECT_EQ(SkillFactory::instance()->Create(kSkillNone), nullptr);
    EXPECT_TRUE(logged("Classes/GUI/Play/Skill/SkillFactory function:Create line:65"));
}

TEST_F(SkillStrikesTest, AnIdWithoutAClassIsAGeneralSkillThatDoesNothing) {
    RecordingMonster* const monster = addMonster(kHeroX + 50, kHeroY);
    // The negative id -7 gets a general skill as well: being negative is not what makes the
    // factory refuse kSkillNone.
    for (const int id : {11, 42, -7}) {
        SkillBase* const skill = SkillFactory::instance()->Create(static_cast<EGameSkillID>(id));
        ASSERT_NE(dynamic_cast<SkillGeneral*>(skill), nullptr) << id;
        // A general skill is not null but its effect node is, so code that takes any id has to
        // check both.
        EXPECT_EQ(skill->getEffectNode(), nullptr);
        skill->setPosition(kHeroX, kHeroY);
        roleLayer->addChild(skill);
        list->addSkillWidget(skill);
    }
    // Three seconds outlast every strike in this suite, and the monster stands 50 px ahead of the
    // hero, so a hit or a self-removal would show.
    stepSeconds(3.0f);
    EXPECT_TRUE(monster->hits.empty());
    EXPECT_EQ(list->skillCount(), 3u);  // never removes itself
}

TEST_F(SkillStrikesTest, ASkillWhoseSkeletonCannotBeShownIsNotMade) {
    struct Case {
        const char* name;
        int id;
        std::function<void(rapidjson::Value&)> breakRow;
    };
    // Each case breaks the row of a different skill, because a broken row stays broken for the
    // cases after it.
    const Case cases[] = {
        {"strike without its skeleton file", kSkillYanpo,
         [](rapidjson::Value& row) { row["EffectAniFile"].SetString("res/spine/no_such_skill"); }},
        {"strike whose animation is missing", kSkillLeizang,
         [](rapidjson::Value& row) { row["EffectAniName"].SetString("no_such_animation"); }},
        {"guard without animation names", kSkillGuinu, [](rapidjson::Value& row) { row["EffectAniName"].SetString(""); }},
        {"buff without its skeleton", kSkillXieshenti, [](rapidjson::Value& row) { row.RemoveMember("EffectAniFile"); }},
    };
    for (const Case& c : cases) {
        // The row is changed before Create, since the check for a usable skeleton belongs to
        // making the skill and not to placing it.
        c.breakRow(skillRow(c.id));
        EXPECT_EQ(SkillFactory::instance()->Create(static_cast<EGameSkillID>(c.id)), nullptr) << c.name;
    }
    EXPECT_TRUE(logged("line:65"));
    // A buff may touch the hero only once its skeleton is known to work; a reduction given earlier
    // would stay with no skill there to take it back.
    EXPECT_TRUE(port.reductions.empty());  // the buff did nothing to the hero
}

// --- Damage by id, level and rage --------------------------------------------------------------

// The vector a skill hits with; the soul chain's two vectors added (fire and steel apart).
play::DamageFloats strikeVector(SkillBase& skill) {
    // The soul chain hits with fire first and steel second, each in its own vector. At level 1 the
    // sum of fire 1556 and physical 300 can stand in the same table as the flame burst.
    if (auto* const chain = dynamic_cast<SkillShihunlian*>(&skill)) {
        play::DamageFloats sum = chain->getFireVector();
        for (int type = 0; type < play::kDamageTypeCount; ++type) sum[type] += chain->getSteelVector()[type];
        return sum;
    }
    return skill.getDamageVector();
}

TEST_F(SkillStrikesTest, DamageByIdLevelAndRage) {
    struct Case {
        const char* name;
        EGameSkillID id;
        int level;
        bool paid;
        bool withoutNuqiEffect;
        // Worked for the flame burst at level 3, paid: the rates grow by two steps to 170 and 34.
        // Fire is (1000 x 170 / 100 + 0.8 x 70) x 1.5 = 2634, physical 1000 x 34 / 100 x 1.5 =
        // 510. Fire chant and thunder roam add no elemental attack and no steel, and thunder roam
        // also ignores rage.
        play::DamageFloats expected;  // physical, ice, fire, thunder, poison
    };
    // Rows: "EffectRate" {150,30,20}, "AddValuePer" {10,2,1}, "ElementalRate" 0.8, "NuqiEffect" 1.5;
    // the dash {120,2}, {8,0}, {0.5,0.5}. Hero: attack 1000, ice 60, fire 70, thunder 80, poison 90.
    // A case without "NuqiEffect" takes it off its row for the rest of the test: those come last
    // among the cases of their skill.
    const Case cases[] = {
        {"flame burst, level 1", kSkillYanpo, 1, false, false, {300, 0, 1556, 0, 0}},
        {"flame burst, level 3", kSkillYanpo, 3, false, false, {340, 0, 1756, 0, 0}},
        {"flame burst, level 3, paid", kSkillYanpo, 3, true, false, {510, 0, 2634, 0, 0}},
        {"flame burst, level 0 plays at 1", kSkillYanpo, 0, false, false, {300, 0, 1556, 0, 0}},
        {"flame burst, paid, no NuqiEffect", kSkillYanpo, 1, true, true, {0, 0, 0, 0, 0}},
        {"flame burst, unpaid, no NuqiEffect", kSkillYanpo, 1, false, true, {300, 0, 1556, 0, 0}},
        {"soul chain, level 1", kSkillShihunlian, 1, false, false, {300, 0, 1556, 0, 0}},
        {"soul chain, level 2, paid", kSkillShihunlian, 2, true, false, {480, 0, 2484, 0, 0}},
        {"frost slash, level 1", kSkillShuangzhan, 1, false, false, {300, 1548, 0, 0, 0}},
        {"frost slash, paid", kSkillShuangzhan, 1, true, false, {450, 2322, 0, 0, 0}},
        {"venom eye, level 1", kSkillDuyan, 1, false, false, {300, 0, 0, 0, 1572}},
        {"venom eye, paid, no NuqiEffect", kSkillDuyan, 1, true, true, {0, 0, 0, 0, 0}},
        {"thunder tomb, level 1", kSkillLeizang, 1, false, false, {300, 0, 0, 1564, 0}},
        {"thunder tomb, level 10", kSkillLeizang, 10, false, false, {480, 0, 0, 2464, 0}},
        {"fire chant, level 1", kSkillHuochan, 1, false, false, {0, 0, 1500, 0, 0}},
        {"fire chant, level 3, paid", kSkillHuochan, 3, true, false, {0, 0, 2550, 0, 0}},
        {"thunder roam, level 1", kSkillLeiyou, 1, false, false, {0, 0, 0, 1500, 0}},
        {"thunder roam, paid: the same", kSkillLeiyou, 1, true, false, {0, 0, 0, 1500, 0}},
        {"thunder roam, paid, no NuqiEffect: the same", kSkillLeiyou, 1, true, true, {0, 0, 0, 1500, 0}},
        {"thunder roam, level 3", kSkillLeiyou, 3, false, false, {0, 0, 0, 1700, 0}},
        {"dash, level 1", kSkillHuben, 1, false, false, {0, 0, 1235, 0, 0}},
        {"dash, level 3, paid", kSkillHuben, 3, true, false, {0, 0, 2092.5f, 0, 0}},
        {"guard: no damage of its own", kSkillGuinu, 5, true, false, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Level, rage flag and row have to be in place before Create, because the vector is read
        // from a skill that never enters the scene. All entries get the same level, so the id's
        // position in the list does not matter here.
        player().skillLevels.assign(11, c.level);
        player().getBattle()->skillEmpowered = c.paid;
        // The second flame burst case without the member finds it already gone, and removing it
        // again changes nothing. Unpaid, the multiplier stays 1 and the damage is whole; paid, it
        // becomes 0.
        if (c.withoutNuqiEffect) skillRow(c.id).RemoveMember("NuqiEffect");
        SkillBase* const skill = SkillFactory::instance()->Create(c.id);
        ASSERT_NE(skill, nullptr) << c.name;
        const play::DamageFloats vector = strikeVector(*skill);
        for (int type = 0; type < play::kDamageTypeCount; ++type) {
            EXPECT_FLOAT_EQ(vector[type], c.expected[type]) << c.name << ", type " << type;
        }
    }
    EXPECT_TRUE(logged("no \"NuqiEffect\""));
}

// --- Hits ------------------------------------------------------------------------------------

TEST_F(SkillStrikesTest, AMonsterIsHitWhereverItsBodyTouchesTheBand) {
    // Flame burst at the hero (200, 450), width 320: the band is x 200-520, y 440-460. A monster's
    // body is (x - w, y - h, w, h): here w 60, h 100.
    struct Case {
        const char* name;
        float x;
        float y;
        bool hit;
    };
    // Touching edges count as a hit. At x 580 the body covers 520-580 and meets the band's right
    // edge at 520; at 581 it starts at 521 and is missed. The pairs 1 px apart would catch a
    // comparison that leaves the edge out.
    const Case cases[] = {
        {"centre inside", 300, 500, true},
        {"body ends on the band's left edge", 200, 500, true},
        {"body just left of the band", 199, 500, false},
        {"body starts on the band's right edge", 580, 500, true},
        {"body just right of the band", 581, 500, false},
        {"body's top on the band's bottom", 300, 440, true},
        {"body just below the band", 300, 439, false},
        {"body's bottom on the band's top", 300, 560, true},
        {"body just above the band", 300, 561, false},
        {"centre far above, body reaching down into the band", 400, 545, true},
    };
    // All monsters stand in the scene together and one strike judges them, so monsters[i] has to
    // stay in step with cases[i].
    std::vector<RecordingMonster*> monsters;
    for (const Case& c : cases) monsters.push_back(addMonster(c.x, c.y));
    place(kSkillYanpo);
    stepSeconds(0.5f);  // past the "attack" event
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        EXPECT_EQ(monsters[i]->hits.size(), cases[i].hit ? 1u : 0u) << cases[i].name;
    }
}

TEST_F(SkillStrikesTest, EachHitEventHitsEveryMonsterOnceWithTheSkillsState) {
    struct Case {
        EGameSkillID id;
        std::size_t hits;
    };
    // The counts are the hit events in each skill's animation: the soul chain has two and the fire
    // chant three.
    const Case cases[] = {{kSkillYanpo, 1},    {kSkillShihunlian, 2}, {kSkillShuangzhan, 1}, {kSkillDuyan, 1},
                          {kSkillLeizang, 1}, {kSkillHuochan, 3},    {kSkillLeiyou, 1}};
    for (const Case& c : cases) {
        RecordingMonster* const near = addMonster(kHeroX + 100, kHeroY);
        // Standing 30 px off the hero's row still counts, as the body reaches 100 px down from its
        // position and so crosses the band.
        RecordingMonster* const far = addMonster(kHeroX + 200, kHeroY + 30);
        // Its body ends at x 100, short of the hero at 200 where the flame burst's band begins.
        RecordingMonster* const behind = addMonster(kHeroX - 100, kHeroY);
        SkillBase* const skill = place(c.id);
        // Long enough for the events, the animation and the fade of each listed skill, so the
        // exact counts also rule out a late extra hit.
        stepSeconds(2.0f);
        for (RecordingMonster* const monster : {near, far}) {
            ASSERT_EQ(monster->hits.size(), c.hits) << c.id;
            // The state is 8 plus the skill id, so the skill of row 9, the guard, hits with 17.
            for (const RecordingMonster::Hit& hit : monster->hits) EXPECT_EQ(hit.attackerState, 8 + c.id);
        }
        EXPECT_TRUE(behind->hits.empty()) << c.id;
        EXPECT_EQ(skill->getParent(), nullptr) << c.id << " leaves after its animation";
        // Otherwise the next skill would hit these monsters too. The three pointers must not be
        // used after this.
        list->removeAllMonsters();
    }
}

TEST_F(SkillStrikesTest, TheSoulChainHealsAfterItsSecondHitByThatHitsDrainOnly) {
    struct Case {
        const char* name;
        bool paid;
        float expectedHeal;  // R x 3 % of what the second hit dealt to both monsters
    };
    // The second hit deals 100 + 200 = 300, so the heal is 9 unpaid and 13.5 with the row's
    // multiplier of 1.5.
    const Case cases[] = {{"unpaid", false, 0.03f * 300.0f}, {"paid", true, 1.5f * 0.03f * 300.0f}};
    for (const Case& c : cases) {
        // The port keeps heals across cases, and the checks below count from an empty list.
        port.heals.clear();
        player().getBattle()->skillEmpowered = c.paid;
        RecordingMonster* const first = addMonster(kHeroX + 100, kHeroY);
        RecordingMonster* const second = addMonster(kHeroX + 150, kHeroY);
        // Counting the first hit's 2000 as well would make the unpaid heal 69 instead of 9.
        first->dealtPerHit = 1000.0f;  // the first hit is large, the heal must not count it
        second->dealtPerHit = 1000.0f;
        auto* const chain = dynamic_cast<SkillShihunlian*>(place(kSkillShihunlian));
        ASSERT_NE(chain, nullptr);
        stepSeconds(0.3f);  // "attack1" at 0.2 s
        ASSERT_EQ(first->hits.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(first->hits[0].vector[play::kDamageFire], chain->getFireVector()[play::kDamageFire]);
        EXPECT_FLOAT_EQ(first->hits[0].vector[play::kDamagePhysical], 0.0f);
        EXPECT_TRUE(port.heals.empty()) << c.name << ": no heal after the first hit";
        // The amounts change between the two events, at 0.3 s, which is what tells the drain of
        // one hit from the other.
        first->dealtPerHit = 100.0f;
        second->dealtPerHit = 200.0f;
        stepSeconds(0.3f);  // "attack2" at 0.5 s
        ASSERT_EQ(first->hits.size(), 2u);
        EXPECT_FLOAT_EQ(first->hits[1].vector[play::kDamagePhysical], chain->getSteelVector()[play::kDamagePhysical]);
        EXPECT_FLOAT_EQ(first->hits[1].vector[play::kDamageFire], 0.0f);
        ASSERT_EQ(port.heals.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(port.heals[0].first, c.expectedHeal) << c.name;
        EXPECT_EQ(port.heals[0].second, 0);
        // Runs on past the last event to show that the heal is given once and not repeated.
        stepSeconds(1.0f);
        EXPECT_EQ(port.heals.size(), 1u);
        list->removeAllMonsters();
    }
}

TEST_F(SkillStrikesTest, TheSoulChainWithoutTheHeroHealsNobody) {
    RecordingMonster* const monster = addMonster(kHeroX + 100, kHeroY);
    monster->dealtPerHit = 100.0f;
    place(kSkillShihunlian);
    // Cleared only after the chain was placed, so the hero is missing when the heal is due and not
    // when the skill is made. Both hits must still land.
    port.node = nullptr;  // the hero has gone
    stepSeconds(1.0f);
    EXPECT_EQ(monster->hits.size(), 2u);
    EXPECT_TRUE(port.heals.empty());
}

TEST_F(SkillStrikesTest, FrostSlashSlowsTheMonstersItHits) {
    // Set before the skill is placed, as the slow grows with the level at which it is made.
    player().skillLevels.assign(11, 3);  // E[2] = 20 + 2 = 22
    RecordingMonster* const monster = addMonster(kHeroX + 100, kHeroY);
    place(kSkillShuangzhan);
    stepSeconds(0.5f);
    ASSERT_EQ(monster->slows.size(), 1u);
    EXPECT_FLOAT_EQ(monster->slows[0].first, 0.22f);
    EXPECT_FLOAT_EQ(monster->slows[0].second, 3.0f);
    ASSERT_EQ(monster->attackSpeeds.size(), 1u);
    // The same 22 % goes to the monster with opposite signs: positive as a slow, negative as a
    // change of attack speed.
    EXPECT_FLOAT_EQ(monster->attackSpeeds[0].first, -0.22f);
    EXPECT_FLOAT_EQ(monster->attackSpeeds[0].second, 3.0f);
}

TEST_F(SkillStrikesTest, AStrikeFadesForAFifthOfASecondThenLeavesItsParentAndTheList) {
    SkillBase* const skill = place(kSkillLeizang);  // animation 0.9 s
    stepSeconds(0.85f);
    EXPECT_EQ(skill->getOpacity(), 255);
    stepSeconds(0.1f);
    // At 0.95 s the fade has run for 0.05 s of its 0.2 s. Until it ends the skill stays both in
    // the layer and in the list, and then it leaves both.
    ASSERT_EQ(skill->getParent(), roleLayer);
    EXPECT_EQ(list->skillCount(), 1u);
    EXPECT_LT(skill->getOpacity(), 255);  // fading
    stepSeconds(0.2f);
    EXPECT_EQ(skill->getParent(), nullptr);
    EXPECT_EQ(list->skillCount(), 0u);
}

// --- The hero's hold on its skills -------------------------------------------------------------

TEST_F(SkillStrikesTest, AHandleReadsEmptyOnceItsSkillHasLeftTheScene) {
    struct Case {
        const char* name;
        EGameSkillID id;
        std::function<void(SkillBase&)> takeAway;
    };
    // Four ways out of the scene, none of which tells the handle. The guard is not even in the
    // skill list, so a handle that relied on the list would miss it.
    const Case cases[] = {
        {"a strike at the end of its fade", kSkillLeiyou, [](SkillBase&) { stepSeconds(1.5f); }},
        {"a buff taken by removeAllSkills", kSkillBinghunti, [this](SkillBase&) { list->removeAllSkills(); }},
        {"a dash gone with its parent", kSkillHuben, [this](SkillBase&) { heroNode->removeAllChildren(); }},
        {"a guard removed by hand", kSkillGuinu, [](SkillBase& skill) { skill.removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SkillHandle handle = place(c.id);
        // Kept only to compare addresses while the skill is in the scene; after takeAway it may
        // point to nothing, and only the handle is asked.
        SkillBase* const skill = handle.get();
        ASSERT_NE(skill, nullptr) << c.name;
        step(10);
        EXPECT_EQ(handle.get(), skill) << c.name << ": still in the scene";
        EXPECT_TRUE(static_cast<bool>(handle));
        c.takeAway(*skill);
        // Checked before another frame runs: the handle must read empty at once, not after the
        // next update.
        EXPECT_EQ(handle.get(), nullptr) << c.name;
        EXPECT_FALSE(static_cast<bool>(handle));
        step(1);  // the handle let go; the skill is gone and nothing reaches it
        EXPECT_EQ(handle.get(), nullptr) << c.name;
    }
}

}  // namespace

