// The damage rules as tables of cases: the hero's and the monsters' defences, the floors and
// truncation per type, immunity, the shields, heal on hit, chances on pinned draws and the readers
// of the property vectors and monster rows.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Engine/Log.h"
#include "Engine/System.h"
#include "GUI/Play/Rules/DamageInputs.h"
#include "GUI/Play/Rules/DamageModel.h"

using namespace play;

namespace {

// Checks the damage rules with fixed numbers, in the order a hit meets them: incoming vectors per
// damage type go through defence, floors and reductions to a DamageResult, then through shields
// and heal shares. Chance rules are tested twice over, as functions given the draw directly and as
// roll functions that take it from a queue in engine::sys, so a test must queue its draws before
// it rolls. That queue lives outside the fixture, which is why each test starts and ends with a
// reset. The last tests cover where the numbers come from: slots of property vectors and columns
// of JSON monster rows.
class DamageModelTest : public ::testing::Test {
protected:
    void SetUp() override { engine::sys::reset(); }
    void TearDown() override { engine::sys::reset(); }
};

// Slots left out are 0, so floats(30) is a purely physical vector. The cases below rely on the
// slot order: physical is 0, fire 2, and poison ticks land in 4.
DamageFloats floats(float a, float b = 0, float c = 0, float d = 0, float e = 0) { return {a, b, c, d, e}; }

// --- Hero damage taken ------------------------------------------------------------------------

struct HeroCase {
    const char* name;
    DamageInts incoming;
    DamageFloats defence;
    // A signed fraction of the defence itself, not of the damage: -0.5 turns a defence of 40 into
    // 20, so 100 incoming leaves 80.
    DamageFloats modifier;
    // In percent points, while the reduction below is a fraction. The two are added before they
    // are applied: 20 and 0.3 make 50 %, so 100 becomes 50, where applying one after the other
    // would give 56.
    DamageFloats percent;
    DamageFloats reduction;
    DamageInts expected;
    // Kept apart from the entries because it is not always their plain sum: two entries of INT_MAX
    // still give a total of INT_MAX.
    int total;
};

TEST_F(DamageModelTest, HeroDamageTakenTable) {
    // Only the physical entry has a floor, 10 % of the incoming hit, and it holds against defence
    // and reduction alike: 100 against a defence of 500 keeps 10, and so does 100 under a 200 %
    // reduction. Elemental entries stop at 0. The floor is truncated as well, so 15 keeps 1.5,
    // which lands as 1. A negative entry has no floor to keep and gives 0.
    const HeroCase cases[] = {
        {"plain physical", {100, 0, 0, 0, 0}, floats(30), {}, {}, {}, {70, 0, 0, 0, 0}, 70},
        {"zero defence", {100, 0, 0, 0, 0}, {}, {}, {}, {}, {100, 0, 0, 0, 0}, 100},
        {"negative defence adds", {100, 50, 0, 0, 0}, floats(-20, -10), {}, {}, {}, {120, 60, 0, 0, 0}, 180},
        {"defence above damage keeps 10 %", {100, 0, 0, 0, 0}, floats(500), {}, {}, {}, {10, 0, 0, 0, 0}, 10},
        {"elemental can reach 0", {0, 40, 40, 40, 40}, floats(0, 50, 50, 50, 50), {}, {}, {}, {0, 0, 0, 0, 0}, 0},
        {"reduction 100 % physical floor", {100, 80, 0, 0, 0}, {}, {}, floats(100, 100), {}, {10, 0, 0, 0, 0}, 10},
        {"reduction above 100 % no heal", {100, 80, 0, 0, 0}, {}, {}, floats(150, 150), floats(0.5f, 0.5f),
         {10, 0, 0, 0, 0}, 10},
        {"debuff halves defence", {100, 0, 60, 0, 0}, floats(40, 0, 40), floats(-0.5f, 0, -0.5f), {}, {},
         {80, 0, 40, 0, 0}, 120},
        {"percent and buff add", {100, 0, 0, 100, 0}, {}, {}, floats(20, 0, 0, 20), floats(0.3f, 0, 0, 0.3f),
         {50, 0, 0, 50, 0}, 100},
        {"each type truncated", {7, 7, 7, 7, 7}, {}, {}, floats(50, 50, 50, 50, 50), {}, {3, 3, 3, 3, 3}, 15},
        {"floor truncated", {15, 0, 0, 0, 0}, floats(100), {}, {}, {}, {1, 0, 0, 0, 0}, 1},
        {"negative incoming lands nothing", {-50, -50, 0, 0, 0}, floats(10, 10), {}, {}, {}, {0, 0, 0, 0, 0}, 0},
        {"all five kinds", {10, 20, 30, 40, 50}, floats(1, 2, 3, 4, 5), {}, {}, {}, {9, 18, 27, 36, 45}, 135},
        {"hits past the int range are held to it", {INT_MAX, INT_MAX, 0, 0, 0}, {}, {}, {}, {},
         {INT_MAX, INT_MAX, 0, 0, 0}, INT_MAX},
    };
    for (const HeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by position, and all four members are DamageFloats, so a swapped pair would still
        // compile and only show as wrong numbers.
        const HeroDefence defence{c.defence, c.modifier, c.percent, c.reduction};
        const DamageResult result = heroDamageTaken(c.incoming, defence);
        EXPECT_EQ(result.values, c.expected);
        EXPECT_EQ(result.total, c.total);
    }
}

TEST_F(DamageModelTest, HeroFractionsTruncateEachTypeBeforeTheTotal) {
    // 0.7 x 5 = 3.5 per type: entries 3, total 3 + 3 + ... = 15, not int(17.5).
    const HeroDefence defence{{}, {}, floats(30, 30, 30, 30, 30), {}};
    // 30 % is taken from each 5, leaving the 3.5 that is cut to 3 before anything is summed.
    const DamageResult result = heroDamageTaken({5, 5, 5, 5, 5}, defence);
    EXPECT_EQ(result.values, (DamageInts{3, 3, 3, 3, 3}));
    EXPECT_EQ(result.total, 15);
}

TEST_F(DamageModelTest, ShieldSwallowsWholeHit) {
    // `left` is what remains of the shield, not of the hit: a hit of 500 on a shield of 20 leaves
    // 0, and the surplus of 480 does not show in the result. Entries below 0 count as 0 one by
    // one, so {-30, 20} costs 20.
    struct Case { float shield; DamageInts hit; float left; };
    const Case cases[] = {
        {100, {30, 10, 0, 0, 0}, 60},
        {20, {500, 0, 0, 0, 0}, 0},
        {40, {10, 10, 10, 10, 0}, 0},
        {100, {-30, 0, 0, 0, 0}, 100},  // a negative entry never tops the shield up
        {100, {-30, 20, 0, 0, 0}, 80},  // nor offsets the rest of the hit
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(shieldAfterHit(c.shield, c.hit), c.left);
}

TEST_F(DamageModelTest, HealOnHitTakesIntegerShares) {
    DamageResult result;
    result.values = {99, 0, 15, 0, 1};
    result.total = 115;
    // The share is cut per entry, not on the total: 30 % of 99, 15 and 1 gives 29, 4 and 0, so 33,
    // where 30 % of 115 would give 34. The result is changed in place, and the healed amount
    // leaves both the entries and the total: 115 - 33 = 82.
    EXPECT_EQ(takeHealShare(result, 30), 29 + 0 + 4 + 0 + 0);
    EXPECT_EQ(result.values, (DamageInts{70, 0, 11, 0, 1}));
    EXPECT_EQ(result.total, 82);
}

TEST_F(DamageModelTest, HealOnHitShareOutside0To100NeverHeals) {
    // The share behaves as if held to 0 to 100. Without the upper end, 200 % would heal 230 from a
    // hit of 115 and push the entries below 0; without the lower one, -50 % would make the hit
    // larger.
    struct Case { int share; int heal; DamageInts left; int total; };
    const Case cases[] = {
        {200, 99 + 15 + 1, {0, 0, 0, 0, 0}, 0},      // the formations' 200-500 %: the whole hit, no more
        {500, 99 + 15 + 1, {0, 0, 0, 0, 0}, 0},
        {-50, 0, {99, 0, 15, 0, 1}, 115},           // a negative table value takes nothing
        {100, 115, {0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        DamageResult result;
        result.values = {99, 0, 15, 0, 1};
        result.total = 115;
        EXPECT_EQ(takeHealShare(result, c.share), c.heal) << c.share;
        EXPECT_EQ(result.values, c.left) << c.share;
        EXPECT_EQ(result.total, c.total) << c.share;
    }
}

TEST_F(DamageModelTest, HealOnHitOfHugeEntriesSumsWithinTheIntRange) {
    DamageResult result;
    result.values = {INT_MAX, INT_MAX, INT_MAX, 0, 0};
    result.total = INT_MAX;
    // Half of three INT_MAX entries is about 1.5 times INT_MAX, so the heal is capped. The total
    // cannot then be the old total minus the heal, which would be 0: what is left in the entries
    // also adds up past the range and is held at INT_MAX.
    EXPECT_EQ(takeHealShare(result, 50), INT_MAX);
    EXPECT_EQ(result.total, INT_MAX);
}

TEST_F(DamageModelTest, ChancesOf0And100PercentHoldForEveryDraw) {
    // `atMost` and `below` differ only when the draw equals the chance: 0.5 against 50 % passes
    // the first and fails the second. Dodge follows the strict one.
    struct Case { float r; float percent; bool atMost; bool below; bool dodge; };
    const Case cases[] = {
        {0.0f, 0, false, false, false},    // 0 % never fires, not even on a draw of exactly 0
        {0.0f, -5, false, false, false},   // nor does a negative table value
        {1.0f, 100, true, true, true},     // 100 % always fires, even on a draw of exactly 1
        {1.0f, 250, true, true, true},
        {0.5f, 50, true, false, false},    // between the ends the draw decides
        {0.49f, 50, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chanceAtMost(c.r, c.percent), c.atMost) << c.r << " " << c.percent;
        EXPECT_EQ(chanceBelow(c.r, c.percent), c.below) << c.r << " " << c.percent;
        EXPECT_EQ(dodgeFromDraw(c.r, c.percent), c.dodge) << c.r << " " << c.percent;
    }
    EXPECT_FALSE(critFromDraw(0.0f, 0, 200).critical);
    EXPECT_TRUE(critFromDraw(1.0f, 100, 200).critical);
    // The draw comes last here, while the chance functions above take it first. The second
    // argument is the chance; the share sent back is a fixed 30 % of the damage.
    EXPECT_EQ(reflectFromDraw(100, 100, 1.0f), 30);
    EXPECT_EQ(reflectFromDraw(100, 0, 0.0f), 0);
    EXPECT_EQ(stunFromDraws({1.0f, 1.0f, 1.0f}, {100, 100, 100}), 6);
    EXPECT_EQ(stunFromDraws({0.0f, 0.0f, 0.0f}, {0, 0, 0}), 0);
}

TEST_F(DamageModelTest, IndexFromDrawStaysInsideTheItems) {
    // The index is the draw times the count, cut down and held to the last item: 0.33 x 3 = 0.99
    // gives 0, 0.34 x 3 = 1.02 gives 1. A count of 0 or less gives -1, so a caller has to test for
    // that before indexing.
    struct Case { float r; int n; int index; };
    const Case cases[] = {
        {0.0f, 3, 0}, {0.33f, 3, 0}, {0.34f, 3, 1}, {0.999f, 3, 2},
        {1.0f, 3, 2},    // a draw of exactly 1 picks the last item, not one past it
        {1.5f, 3, 2}, {-0.5f, 3, 0},
        {0.5f, 1, 0},
        {0.5f, 0, -1}, {0.5f, -2, -1},  // nothing to pick
    };
    for (const Case& c : cases) EXPECT_EQ(indexFromDraw(c.r, c.n), c.index) << c.r << " of " << c.n;
    engine::sys::queueRandom01({1.0f});
    // Without the cap, a draw of 1 times 4 would give index 4, one past the end.
    EXPECT_EQ(drawIndex(4), 3);
    EXPECT_EQ(drawIndex(0), -1);
}

TEST_F(DamageModelTest, EmergencyShieldTable) {
    // `value` is a percentage of the maximum HP, so 20 of 1000 gives 200. The shield needs HP
    // strictly below 10 % of the maximum: 50 qualifies, exactly 100 does not. HP of 0.5 already
    // counts as dead, although it is above 0.
    struct Case { const char* name; float hp, maxHp, value; bool given; float shield; };
    const Case cases[] = {
        {"below 10 %", 50, 1000, 20, false, 200},
        {"at 10 %", 100, 1000, 20, false, 0},
        {"already given", 50, 1000, 20, true, 0},
        {"no set bonus", 50, 1000, 0, false, 0},
        {"dead", 0.5f, 1000, 20, false, 0},
        {"no max HP", 50, 0, 20, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(emergencyShield(c.hp, c.maxHp, c.value, c.given), c.shield);
    }
}

// --- Monster damage taken ---------------------------------------------------------------------

struct MonsterCase {
    const char* name;
    // The types are the reverse of the hero's case: the hero's attack arrives as floats and the
    // monster's defence as ints, so fractions are cut only on the way out.
    DamageFloats incoming;
    DamageInts defence;
    DamageFlags immune;
    // A fraction, not percent: 0.25 leaves 75 of 100.
    float reduction;
    MonsterHitContext context;
    DamageInts expected;
    int total;
    // True only if an immune type was really part of the hit: a flag on a type with no incoming
    // damage leaves it false.
    bool anyImmune;
};

MonsterHitContext bonus(float percent) {
    MonsterHitContext context;
    context.damageBonusPercent = percent;
    return context;
}

// With maxima of 100 the HP arguments read as percentages; in the table 20 counts as low and 100
// does not. The two bonuses differ, 50 and 100, so a result shows which one applied.
MonsterHitContext lowHp(bool basic, float heroHp, float monsterHp, float maxHeroHp = 100, float maxMonsterHp = 100) {
    MonsterHitContext context;
    context.basicHit = basic;
    context.lowHeroHpBonus = 50;
    context.lowMonsterHpBonus = 100;
    context.heroHp = heroHp;
    context.heroMaxHp = maxHeroHp;
    context.monsterHp = monsterHp;
    context.monsterMaxHp = maxMonsterHp;
    return context;
}

TEST_F(DamageModelTest, MonsterDamageTakenTable) {
    const DamageFlags none{};
    // The damage bonus comes after defence: (100 - 50) x 1.2 = 60, not 120 - 50 = 70. The low HP
    // bonuses multiply, 1.5 x 2 = 3, so 100 becomes 300 rather than 250, and only on a basic hit.
    // The 10 % physical floor holds against defence alone: a reduction of 1.5 brings the physical
    // entry to 0, where the hero would keep 10. A maximum of 0 gives no low HP bonus.
    const MonsterCase cases[] = {
        {"plain", floats(100), {20, 0, 0, 0, 0}, none, 0, {}, {80, 0, 0, 0, 0}, 80, false},
        {"zero defence", floats(100), {}, none, 0, {}, {100, 0, 0, 0, 0}, 100, false},
        {"negative defence adds", floats(100), {-10, 0, 0, 0, 0}, none, 0, {}, {110, 0, 0, 0, 0}, 110, false},
        {"defence above damage keeps 10 %", floats(50, 50), {900, 900, 0, 0, 0}, none, 0, {}, {5, 0, 0, 0, 0}, 5,
         false},
        {"damage bonus", floats(100, 0, 100), {50, 0, 50, 0, 0}, none, 0, bonus(20), {60, 0, 60, 0, 0}, 120, false},
        {"negative bonus never heals", floats(0, 100), {}, none, 0, bonus(-200), {0, 0, 0, 0, 0}, 0, false},
        {"negative attack never heals", floats(-100, -50), {}, none, 0, lowHp(true, 20, 20), {0, 0, 0, 0, 0}, 0,
         false},
        {"reduction", floats(100, 100), {}, none, 0.25f, {}, {75, 75, 0, 0, 0}, 150, false},
        {"reduction above 1 never heals", floats(100, 100), {}, none, 1.5f, {}, {0, 0, 0, 0, 0}, 0, false},
        {"truncation per type", floats(10.9f, 10.9f, 10.9f, 10.9f, 10.9f), {}, none, 0, {}, {10, 10, 10, 10, 10}, 50,
         false},
        {"immune to fire", floats(100, 0, 100), {}, {false, false, true, false, false}, 0, {}, {100, 0, 0, 0, 0},
         100, true},
        {"immune flag on absent type", floats(100), {}, {false, true, false, false, false}, 0, {},
         {100, 0, 0, 0, 0}, 100, false},
        {"fully immune", floats(100), {}, {true, false, false, false, false}, 0, {}, {0, 0, 0, 0, 0}, 0, true},
        {"low hero HP basic", floats(100), {}, none, 0, lowHp(true, 20, 100), {150, 0, 0, 0, 0}, 150, false},
        {"both low basic", floats(100), {}, none, 0, lowHp(true, 20, 20), {300, 0, 0, 0, 0}, 300, false},
        {"low HP skill hit", floats(100), {}, none, 0, lowHp(false, 20, 20), {100, 0, 0, 0, 0}, 100, false},
        {"low HP, no maxima", floats(100), {}, none, 0, lowHp(true, 0, 0, 0, 0), {100, 0, 0, 0, 0}, 100, false},
        {"all five kinds", floats(10, 20, 30, 40, 50), {1, 2, 3, 4, 5}, none, 0, {}, {9, 18, 27, 36, 45}, 135, false},
    };
    for (const MonsterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MonsterDefence defence{c.defence, c.immune, c.reduction};
        const DamageResult result = monsterDamageTaken(c.incoming, defence, c.context);
        EXPECT_EQ(result.values, c.expected);
        EXPECT_EQ(result.total, c.total);
        EXPECT_EQ(result.anyImmune(), c.anyImmune);
    }
}

TEST_F(DamageModelTest, MonsterRunningTotalTruncatesAfterEachType) {
    // 1.6 per type: entries 1; total int(0 + 1.6) = 1, int(1 + 1.6) = 2, ... = 5 (sum of floats 8).
    const DamageResult result =
        monsterDamageTaken(floats(1.6f, 1.6f, 1.6f, 1.6f, 1.6f), MonsterDefence{}, MonsterHitContext{});
    EXPECT_EQ(result.values, (DamageInts{1, 1, 1, 1, 1}));
    // As long as no entry is negative, cutting the running total gives the same as adding the cut
    // entries, so here the total still matches the values.
    EXPECT_EQ(result.total, 5);
}

TEST_F(DamageModelTest, PenetratedDefenceTable) {
    // `factor` scales the defence, not the penetration: 10 x 1.5 x 0.5 = 7.5, cut to 7, while 75 %
    // penetration would leave 2. Penetration stops at 100 %, so 150 gives 0 and not a negative
    // defence. A defence already below 0 shrinks towards 0, from -10 to -5, which lowers the
    // damage it adds.
    struct Case { DamageInts defence; DamageFloats penetration; float factor; DamageInts expected; };
    const Case cases[] = {
        {{10, 10, 10, 10, 10}, floats(50, 25, 0, 100, 10), 1, {5, 7, 10, 0, 9}},
        {{10, 0, 0, 0, 0}, floats(150), 1, {0, 0, 0, 0, 0}},
        {{-10, 0, 0, 0, 0}, floats(50), 1, {-5, 0, 0, 0, 0}},
        {{10, 20, 0, 0, 0}, floats(50, 50), 1.5f, {7, 15, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(penetratedDefence(c.defence, c.penetration, c.factor), c.expected);
}

TEST_F(DamageModelTest, PoisonTicks) {
    // The arguments are blood, percent and attack: 5 % of 1000 is 50, under the cap of 120. At 50
    // % the share would be 500, so the cap decides.
    EXPECT_FLOAT_EQ(poisonTickDamage(1000, 5, 100), 50);   // share of blood
    EXPECT_FLOAT_EQ(poisonTickDamage(1000, 50, 100), 120);  // capped at 1.2 x attack
    EXPECT_FLOAT_EQ(poisonTickDamage(1000, -5, 100), 0);

    const DamageResult hurt = poisonTickResult(50.7f, DamageFlags{});
    EXPECT_EQ(hurt.values, (DamageInts{0, 0, 0, 0, 50}));
    EXPECT_EQ(hurt.total, 50);

    const DamageResult immune = poisonTickResult(50.7f, {false, false, false, false, true});
    EXPECT_EQ(immune.values, (DamageInts{}));
    // An immune tick does no damage but still reports the immunity, so it can be told from a tick
    // that was simply 0.
    EXPECT_EQ(immune.total, 0);
    EXPECT_TRUE(immune.anyImmune());
}

// --- Hits and chances on pinned draws ---------------------------------------------------------

TEST_F(DamageModelTest, HeroCritOnPinnedDraw) {
    struct Case { float r; bool critical; float multiplier; };
    const Case cases[] = {{0.2f, true, 2.0f}, {0.25f, true, 2.0f}, {0.26f, false, 1.0f}, {0.0f, true, 2.0f}};
    for (const Case& c : cases) {
        // Queued before the roll, which takes its draw from there. A draw equal to the chance is
        // still a critical hit: 0.25 against 25 %, unlike dodge, reflection and stun.
        engine::sys::queueRandom01({c.r});
        const CritRoll roll = rollCrit(25, 200);
        EXPECT_EQ(roll.critical, c.critical) << c.r;
        EXPECT_FLOAT_EQ(roll.multiplier, c.multiplier) << c.r;
    }
    EXPECT_FALSE(critFromDraw(0.0001f, 0, 200).critical);  // no crit chance: any draw above 0 misses
}

TEST_F(DamageModelTest, BasicHitIsPhysical) {
    const DamageFloats hit = basicHitVector(2.0f, 100, -0.2f, 0.5f);
    // The two modifiers are added before they multiply: 1 - 0.2 + 0.5 = 1.3, so the hit is 260.
    // Multiplied one after the other they would give 0.8 x 1.5 = 1.2 and 240.
    EXPECT_FLOAT_EQ(hit[kDamagePhysical], 2.0f * 100 * 1.3f);
    for (int i = 1; i < kDamageTypeCount; ++i) EXPECT_EQ(hit[static_cast<std::size_t>(i)], 0.0f);
    EXPECT_FLOAT_EQ(lifeStealHeal(200, 10), 20);
    EXPECT_FLOAT_EQ(lifeStealHeal(0, 10), 0);
}

TEST_F(DamageModelTest, MonsterStrikeOnPinnedDraw) {
    // `critAttack` is a percentage of the attack: 33 at 150 is 49.5, cut to 49. An attack of 0 is
    // not reported as critical even on a draw of 0, yet a negative `critAttack` keeps the flag
    // while its damage is held at 0.
    struct Case { int attack; float critAttack; float r; int damage; bool critical; };
    const Case cases[] = {
        {40, 150, 0.05f, 60, true},
        {40, 150, 0.5f, 40, false},
        {0, 150, 0.0f, 0, false},
        {33, 150, 0.0f, 49, true},
        {-40, 150, 0.5f, 0, false},  // a negative "Attack" lands nothing, it never heals
        {40, -150, 0.05f, 0, true},  // nor does a crit with a negative "CritAttack"
    };
    for (const Case& c : cases) {
        engine::sys::queueRandom01({c.r});
        const MonsterStrike strike = rollMonsterStrike(c.attack, 10, c.critAttack);
        EXPECT_EQ(strike.vector, (DamageInts{c.damage, 0, 0, 0, 0})) << c.attack << " x " << c.critAttack;
        EXPECT_EQ(strike.critical, c.critical) << c.attack << " x " << c.critAttack;
    }
}

TEST_F(DamageModelTest, MonsterSkillVectorPutsOneType) {
    for (int type = 0; type < kDamageTypeCount; ++type) {
        DamageInts expected{};
        // 75 % of 50 is 37.5, cut to 37.
        expected[static_cast<std::size_t>(type)] = 37;
        EXPECT_EQ(monsterSkillVector(type, 50, 75), expected) << type;
    }
    // A type outside 0 to 4 gives an empty hit instead of writing past the array.
    EXPECT_EQ(monsterSkillVector(5, 50, 75), DamageInts{});
    EXPECT_EQ(monsterSkillVector(-1, 50, 75), DamageInts{});
    EXPECT_EQ(monsterSkillVector(kDamageFire, -50, 75), DamageInts{});  // a negative "Attack" never heals
    EXPECT_EQ(monsterSkillVector(kDamageFire, 50, -75), DamageInts{});
}

TEST_F(DamageModelTest, ReflectionOnPinnedDraw) {
    struct Case { float damage; float r; int reflected; };
    // 30 % of 99 is 29.7, cut to 29, and 30 % of 3 is 0.9, so a small hit sends nothing back even
    // when the draw succeeds. A draw equal to the 20 % chance fails.
    const Case cases[] = {{99, 0.1f, 29}, {99, 0.2f, 0}, {0, 0.0f, 0}, {-10, 0.0f, 0}, {3, 0.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(reflectFromDraw(c.damage, 20, c.r), c.reflected) << c.damage;
    engine::sys::queueRandom01({0.19f});
    EXPECT_EQ(rollReflect(100, 20), 30);
    EXPECT_FLOAT_EQ(lifeDrainHeal(80, 25), 20);
}

TEST_F(DamageModelTest, StunAddsSecondsOfEachSuccessfulDraw) {
    struct Case { float r1, r2, r3; int seconds; };
    // Each draw is tested on its own and the seconds add up: the second is worth 2, the first and
    // third 4 together, all three 6. A draw equal to the chance misses, so three times 0.3 against
    // 30 gives 0.
    const Case cases[] = {{0.0f, 0.0f, 0.0f, 6}, {0.5f, 0.1f, 0.5f, 2}, {0.1f, 0.5f, 0.1f, 4}, {0.3f, 0.3f, 0.3f, 0}};
    for (const Case& c : cases) {
        engine::sys::queueRandom01({c.r1, c.r2, c.r3});
        EXPECT_EQ(rollStun({30, 30, 30}), c.seconds);
    }
}

TEST_F(DamageModelTest, DodgeAndHpPercent) {
    EXPECT_TRUE(dodgeFromDraw(0.049f, 5));
    EXPECT_FALSE(dodgeFromDraw(0.05f, 5));
    EXPECT_FLOAT_EQ(hpPercent(25, 200), 12.5f);
    // A maximum of 0 gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(hpPercent(25, 0), 0);
}

// --- Inputs ----------------------------------------------------------------------------------

TEST_F(DamageModelTest, HeroVectorsReadByIndex) {
    std::vector<float> total(36, 0.0f);
    // Each slot holds its own index plus a half, so an expected value names the slot it was read
    // from: 6.5 is slot 6. These values are exact in a float, which lets whole arrays be compared
    // with EXPECT_EQ.
    for (int i = 0; i < 36; ++i) total[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
    // The physical value does not sit next to the elemental ones: attack is slot 1 and then 6 to
    // 9, defence slot 2 and then 10 to 13. Penetration and reduction are unbroken runs from 20 and
    // 26.
    EXPECT_EQ(heroAttackFrom(total), floats(1.5f, 6.5f, 7.5f, 8.5f, 9.5f));
    EXPECT_EQ(penetrationFrom(total), floats(20.5f, 21.5f, 22.5f, 23.5f, 24.5f));
    EXPECT_EQ(stunPercentsFrom(total), (std::array<float, 3>{31.5f, 32.5f, 33.5f}));
    const HeroDefence defence = heroDefenceFrom(total, floats(-0.1f), floats(0, 0.2f));
    EXPECT_EQ(defence.defence, floats(2.5f, 10.5f, 11.5f, 12.5f, 13.5f));
    EXPECT_EQ(defence.reductionPercent, floats(26.5f, 27.5f, 28.5f, 29.5f, 30.5f));
    EXPECT_EQ(defence.defenceModifier, floats(-0.1f));
    EXPECT_EQ(defence.reduction, floats(0, 0.2f));

    // The low HP bonuses come from the set bonus vector, slots 14 and 15, while the damage bonus
    // (slot 34) and the maximum HP (slot 0) come from the totals.
    std::vector<float> setBonus(22, 0.0f);
    setBonus[14] = 40;
    setBonus[15] = 60;
    const MonsterHitContext context = hitContextFrom(total, setBonus, 10, true, 5, 50);
    EXPECT_FLOAT_EQ(context.damageBonusPercent, 34.5f);
    EXPECT_FLOAT_EQ(context.lowHeroHpBonus, 40);
    EXPECT_FLOAT_EQ(context.lowMonsterHpBonus, 60);
    EXPECT_FLOAT_EQ(context.heroMaxHp, 0.5f);
}

TEST_F(DamageModelTest, ShortVectorsReadAsZero) {
    const std::vector<float> empty;
    EXPECT_EQ(heroAttackFrom(empty), DamageFloats{});
    const MonsterHitContext context = hitContextFrom(empty, empty, 10, true, 5, 50);
    EXPECT_EQ(context.lowHeroHpBonus, 0.0f);
    EXPECT_EQ(context.heroMaxHp, 0.0f);
    // A negative index is covered too, since turned into an unsigned one it would point far past
    // the end.
    EXPECT_EQ(valueAt({1, 2}, -1), 0.0f);
}

TEST_F(DamageModelTest, MonsterRowColumns) {
    rapidjson::Document doc;
    doc.Parse(R"({"full": {"Blood": 260, "Attack": "{18,1,2,3,4}", "Defence": "{4,2,2,2}", "CritRate": 5,
                           "CritAttack": 150.5, "DodgeRate": 2},
                  "broken": {"Blood": "x", "Attack": "18,1", "Defence": "{1,2,3,4,5,6}"}})");
    // Stops here on a parse error, as the lookups by key below need the document to be an object.
    ASSERT_FALSE(doc.HasParseError());

    const MonsterCombatStats full = monsterStatsFromRow(&doc["full"]);
    EXPECT_EQ(full.blood, 260);
    EXPECT_EQ(full.attack, (DamageInts{18, 1, 2, 3, 4}));
    // A list that is too short is filled up with 0, and one that is too long keeps its first five
    // numbers, as the broken row's defence shows. A list without braces is not read at all and
    // gives zeros.
    EXPECT_EQ(full.defence, (DamageInts{4, 2, 2, 2, 0}));
    EXPECT_FLOAT_EQ(full.critRate, 5);
    EXPECT_FLOAT_EQ(full.critAttack, 150.5f);
    EXPECT_FLOAT_EQ(full.dodgeRate, 2);

    const MonsterCombatStats broken = monsterStatsFromRow(&doc["broken"]);
    EXPECT_EQ(broken.blood, 0);
    EXPECT_EQ(broken.attack, DamageInts{});
    EXPECT_EQ(broken.defence, (DamageInts{1, 2, 3, 4, 5}));

    // A null row is allowed and reads as zeros, so a lookup that found nothing can be passed
    // straight in.
    const MonsterCombatStats none = monsterStatsFromRow(nullptr);
    EXPECT_EQ(none.blood, 0);
    EXPECT_EQ(none.attack, DamageInts{});
}

TEST_F(DamageModelTest, MonsterRowWithNegativeAttackIsLoggedAndItsHitsLandNothing) {
    rapidjson::Document doc;
    doc.Parse(R"([{"ID": 7, "Attack": "{18,1,2,3,4}", "CritAttack": 150},
                  {"ID": 8, "Attack": "{-18,0,0,0,0}", "CritAttack": 150},
                  {"ID": 9, "Attack": "{18,0,0,0,0}", "CritAttack": -150}])");
    ASSERT_FALSE(doc.HasParseError());
    std::vector<std::string> warnings;
    // The sink holds a reference to the local `warnings`, so it must be replaced before this
    // function returns.
    const engine::LogSink previous =
        engine::setLogSink([&warnings](engine::LogLevel level, const std::string&, const std::string& line) {
            if (level == engine::LogLevel::Warn) warnings.push_back(line);
        });
    std::vector<MonsterCombatStats> stats;
    for (const rapidjson::Value& row : doc.GetArray()) stats.push_back(monsterStatsFromRow(&row));
    // Put back before the first ASSERT below: a failed one returns at once and would leave the
    // logger with a sink that points to a destroyed vector.
    engine::setLogSink(previous);

    // An ASSERT, because the next lines index both entries.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("monster 8"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("monster 9"), std::string::npos) << warnings[1];
    const float shieldLeft[] = {23, 50, 50};  // a crit of 27, then nothing from either bad row
    for (std::size_t i = 0; i < stats.size(); ++i) {
        // A crit chance of 100 with a draw of 0 makes every strike a critical one, so the negative
        // "CritAttack" of the third row really takes part. The first row gives 18 x 1.5 = 27 and
        // leaves 23 of the shield.
        const MonsterStrike strike = monsterStrikeFromDraw(stats[i].attack[kDamagePhysical], 100, stats[i].critAttack, 0);
        EXPECT_FLOAT_EQ(shieldAfterHit(50, strike.vector), shieldLeft[i]) << i;
    }
}

}  // namespace
