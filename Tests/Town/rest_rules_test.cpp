// The rest stop's decisions as tables: the mini-game roll and the rest levels that force the dice
// game, the guide of each rest level, the three draw rules, and the encounters of a visit placed
// on a seeded stream (the same seed gives the same visit; places and picks stay distinct; thin
// data never hangs a visit and never asks for more than the row can give).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <vector>

#include "Engine/System.h"
#include "GUI/Town/RestEncounters.h"
#include "GUI/Town/RestVisit.h"
#include "Logic/Player.h"

namespace {

using town::EncounterPlan;
using town::RestRow;

// Checks the rules of a rest visit without a scene, by feeding them chosen draws and reading the
// returned plan or the changed player. Small tables pin down the roll, the guides and the draw
// helpers first; planEncounters is then run on seeded, scripted and constant streams. Seeded runs
// show that a visit can be repeated, a script shows the order in which draws are taken, and
// constant streams show that redrawing ends. The two predicates answer the same for any guide
// item, so a case doesn't depend on the item asked about.
bool nothingDone(int) { return false; }
bool everythingDone(int) { return true; }

// Hands out the listed draws, then `fill` for ever.
struct ScriptedDraws {
    // Taken from the front, one per call; a test can check that it is empty to see that no listed
    // draw was left over.
    std::deque<float> values;
    float fill = 0.f;
    // Counts the listed draws and the fills alike, which lets a test put a limit on redrawing.
    int taken = 0;
    float operator()() {
        ++taken;
        if (values.empty()) {
            return fill;
        }
        const float u = values.front();
        values.pop_front();
        return u;
    }
};

// A row in which each kind of encounter can occur. The last of the four rates belongs to the
// hidden event; the 100s pass for any draw up to 1.0. Tests copy the row and change only the
// fields they are about.
RestRow fullRow() {
    RestRow row;
    row.rates = {100, 100, 0, 100};
    row.rewardIds = {1, 2, 3};
    row.rewardMin = 1;
    row.rewardMax = 3;
    row.randomEventIds = {5, 6, 7, 8};
    row.randomEventCount = 2;
    row.hiddenEventIds = {9, 10};
    row.fixedNpcIds = {13, 14, 20};
    row.npcPool = {16, 17, 18, 19, 21, 22};
    row.npcCount = 3;
    return row;
}

// Seeds again on each call, so two calls with one seed see the same stream. The default rest level
// 1 leaves the drawn NPC pool in place.
EncounterPlan planOnSeed(const RestRow& row, long seed, int restLevel = 1) {
    engine::sys::seedRandom01(seed);
    return town::planEncounters(row, restLevel, nothingDone, [] { return engine::sys::rand_0_1(); });
}

TEST(RestVisit, TheRollPicksTheMiniGameAndOneSlingshotPlay) {
    struct Case {
        float u;
        int game;
        int slingshotPlays;
    };
    // Both limits belong to the lower game: 0.3 is still dice and 0.6 still goldfish. Only the
    // slingshot brings a play.
    const Case cases[] = {
        {0.f, town::REST_MINIGAME_DICE, 0},       {0.3f, town::REST_MINIGAME_DICE, 0},
        {0.3001f, town::REST_MINIGAME_GOLDFISH, 0}, {0.6f, town::REST_MINIGAME_GOLDFISH, 0},
        {0.61f, town::REST_MINIGAME_SLINGSHOT, 1}, {1.f, town::REST_MINIGAME_SLINGSHOT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        // A new player for each case, so a slingshot play can't be carried over from the one
        // before.
        Player player;
        town::applyMiniGameRoll(player, c.u);
        EXPECT_EQ(player.restMiniGame, c.game);
        EXPECT_EQ(player.slingshotPlaysLeft, c.slingshotPlays);
    }
}

TEST(RestVisit, EachRestLevelShowsItsGuideAndForcesWhatItNeeds) {
    struct Case {
        int restLevel;
        bool itemsDone;
        int guide;
        int step;
        bool forceDice;
        bool petHelp;
        bool trialHelp;
    };
    // Level 0 works the other way round from the rest: its guide appears once the item is done,
    // while the others stop when theirs is. A guide of -1 means none.
    const Case cases[] = {
        {0, true, 1, 1, false, false, false},      // the first stop, once the guide's item 3 is done
        {0, false, -1, 0, false, false, false},
        {12, false, 5, 0, true, false, false},     // the dice game forced before item 18
        {12, true, -1, 0, false, false, false},
        {21, false, 7, 0, false, false, false},    {1000, false, 2, 0, false, false, false},
        {1001, false, 3, 0, false, false, false},  {1002, false, 6, 0, false, false, false},
        {1003, false, 8, 0, false, false, false},  {1004, false, 9, 0, false, true, false},
        {1005, false, 10, 0, false, false, false}, {1006, false, 11, 0, false, false, true},
        {1009, false, 12, 0, false, false, false}, {1009, true, -1, 0, false, false, false},
        {1, false, -1, 0, false, false, false},    // a level without a guide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rest level " << c.restLevel << (c.itemsDone ? " done" : " not done"));
        const town::RestGuide guide = town::restGuideFor(c.restLevel, c.itemsDone ? everythingDone : nothingDone);
        EXPECT_EQ(guide.guide, c.guide);
        EXPECT_EQ(guide.step, c.step);
        EXPECT_EQ(guide.forceDice, c.forceDice);
        EXPECT_EQ(guide.petHelp, c.petHelp);
        EXPECT_EQ(guide.trialHelp, c.trialHelp);
    }
}

TEST(RestVisit, TheVisitFlagsStartClearedAndTheSoulShopEmpty) {
    Player player;
    // Every field starts away from its cleared value, so one that was passed over fails. The four
    // offer lists describe the same offers and have to be emptied together.
    player.diceGameWon = 1;
    player.soulShopRefreshCount = 4;
    player.dealerRefreshFlag = false;
    player.riddlesDone = 1;
    player.scoutAppeased = true;
    player.soulOfferTypes = {1};
    player.soulOfferAmounts = {2};
    player.soulOfferPrices = {3};
    player.soulOfferSold = {true};
    town::resetVisitFlags(player);
    town::clearSoulShopOffers(player);
    EXPECT_EQ(player.diceGameWon, 0);
    EXPECT_EQ(player.soulShopRefreshCount, 0);
    EXPECT_TRUE(player.dealerRefreshFlag);
    EXPECT_EQ(player.riddlesDone, 0);
    EXPECT_FALSE(player.scoutAppeased);
    EXPECT_TRUE(player.soulOfferTypes.empty() && player.soulOfferAmounts.empty() && player.soulOfferPrices.empty() &&
                player.soulOfferSold.empty());
}

TEST(RestEncounterDraws, PicksRatesAndCountsHoldToTheirRanges) {
    struct Pick {
        float u;
        int n;
        int index;
    };
    // The index is floor(u * n), held to n - 1: 0.999 of 8 is 7.99 and gives 7, and 1.0 would give
    // 8 without the limit. An empty list also yields 0, so a caller must check the size before
    // using the index.
    for (const Pick& p : {Pick{0.f, 8, 0}, Pick{0.999f, 8, 7}, Pick{1.f, 8, 7}, Pick{0.5f, 3, 1}, Pick{0.7f, 0, 0}}) {
        EXPECT_EQ(town::pickIndex(p.u, p.n), p.index) << p.u << " of " << p.n;
    }
    struct Rate {
        float u;
        int rate;
        bool passes;
    };
    // The draw times 100 may equal the rate: 0.5 passes against 50 and 0.51 does not. A rate of 0
    // therefore still passes on a draw of exactly 0.
    for (const Rate& r : {Rate{0.f, 0, true}, Rate{0.01f, 0, false}, Rate{1.f, 100, true}, Rate{0.5f, 50, true},
                          Rate{0.51f, 50, false}}) {
        EXPECT_EQ(town::ratePasses(r.u, r.rate), r.passes) << r.u << " against " << r.rate;
    }
    struct Count {
        float u;
        int min;
        int max;
        int count;
    };
    // The range counts both ends: 0.34 in 1..3 is 1 + floor(1.02), so 2. Bounds given in reverse
    // are read as the same range, so 3..1 yields 1 to 3.
    for (const Count& c : {Count{0.f, 1, 3, 1}, Count{0.34f, 1, 3, 2}, Count{0.99f, 1, 3, 3}, Count{1.f, 1, 3, 3},
                           Count{1.f, 2, 2, 2}, Count{0.f, 3, 1, 1}, Count{1.f, 3, 1, 3}}) {
        EXPECT_EQ(town::drawCount(c.u, c.min, c.max), c.count) << c.u << " in " << c.min << ".." << c.max;
    }
}

TEST(RestEncounterPlacement, ASeededStreamGivesOneVisitWithDistinctPlacesAndPicks) {
    const RestRow row = fullRow();
    for (long seed : {1L, 2L, 7L, 12345L}) {
        SCOPED_TRACE(seed);
        const EncounterPlan plan = planOnSeed(row, seed);
        const EncounterPlan again = planOnSeed(row, seed);
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(plan.rewards.size(), again.rewards.size());
        for (std::size_t i = 0; i < plan.rewards.size(); ++i) {
            EXPECT_EQ(plan.rewards[i].place, again.rewards[i].place);
            EXPECT_EQ(plan.rewards[i].index, again.rewards[i].index);
        }
        EXPECT_EQ(plan.randomEvents, again.randomEvents);
        EXPECT_EQ(plan.hiddenEvent, again.hiddenEvent);
        EXPECT_EQ(plan.fixedNpcs, again.fixedNpcs);
        EXPECT_EQ(plan.poolNpcs, again.poolNpcs);

        EXPECT_GE(plan.rewards.size(), 1u);
        EXPECT_LE(plan.rewards.size(), 3u);
        std::set<int> places;
        for (const town::RewardPlacement& reward : plan.rewards) {
            // The insert reports false for a value already in the set, which is how a repeated
            // place is found. Reward indexes are only held to their range, since two places may
            // offer the same reward.
            EXPECT_TRUE(places.insert(reward.place).second) << "place " << reward.place << " twice";
            EXPECT_LT(reward.place, town::kRewardPlaces);
            EXPECT_LT(reward.index, 3);
        }
        std::set<int> eventIds;
        for (const int index : plan.randomEvents) {
            // The plan stores positions in the row's list, not ids. Comparing the ids behind them
            // also catches one event listed twice.
            EXPECT_TRUE(eventIds.insert(row.randomEventIds[static_cast<std::size_t>(index)]).second);
        }
        EXPECT_EQ(eventIds.size(), 2u);
        // The row's hidden rate is 100, so each seed must yield one of the two events.
        EXPECT_GE(plan.hiddenEvent, 0);
        EXPECT_LT(plan.hiddenEvent, 2);
        // Unlike the events, the pool is stored as NPC ids, so they are looked up in the row
        // directly.
        EXPECT_EQ(std::set<int>(plan.poolNpcs.begin(), plan.poolNpcs.end()).size(), 3u);
        for (const int id : plan.poolNpcs) {
            EXPECT_NE(std::find(row.npcPool.begin(), row.npcPool.end(), id), row.npcPool.end()) << id;
        }
    }
}

// Draws in the documented order: reward rate, count, then place and index per item; event rate,
// event picks; hidden rate and pick; the riddles' presence; the pool picks.
TEST(RestEncounterPlacement, DrawsAreTakenInTheirOrderAndATakenPlaceIsDrawnAgain) {
    RestRow row = fullRow();
    // With both bounds at 2 the count is fixed, yet its draw is still taken; skipping it would
    // shift each later value by one.
    row.rewardMin = row.rewardMax = 2;
    ScriptedDraws draws;
    // Picks are floor(u * n) over each list: 0.9 of 3 rewards is 2.7, so index 2; 0.9 of 4 events
    // is 3.6, so index 3; 0.6 of 2 hidden events is 1.2, so index 1; 0.2 and 0.99 of 6 NPCs are
    // 1.2 and 5.94, so 17 and 22. A taken place is drawn again before the item's index is drawn.
    draws.values = {0.f,  0.5f,         // rate passes, count 2 (fixed)
                    0.1f, 0.9f,         // place 0, reward index 2
                    0.1f, 0.8f, 0.0f,   // place 0 again (taken), then place 6, index 0
                    0.0f, 0.0f, 0.0f, 0.9f,  // events: rate passes, id 5, id 5 again, id 8
                    0.0f, 0.6f,         // hidden: rate passes, index 1
                    0.51f,              // the riddles stay away
                    0.0f, 0.0f, 0.2f, 0.99f};  // pool: 16, 16 again, 17, 22
    // Passed by reference, so that the values used up are missing from this object; a copy would
    // leave the list full and fail the last check.
    const EncounterPlan plan = town::planEncounters(row, 1, nothingDone, std::ref(draws));
    ASSERT_EQ(plan.rewards.size(), 2u);
    EXPECT_EQ(plan.rewards[0].place, 0);
    EXPECT_EQ(plan.rewards[0].index, 2);
    EXPECT_EQ(plan.rewards[1].place, 6);
    EXPECT_EQ(plan.rewards[1].index, 0);
    EXPECT_EQ(plan.randomEvents, (std::vector<int>{0, 3}));
    EXPECT_EQ(plan.hiddenEvent, 1);
    // NPC 20 brings the riddles and is dropped on 0.51, just over one half; the other fixed NPCs
    // need no draw.
    EXPECT_EQ(plan.fixedNpcs, (std::vector<int>{13, 14}));
    EXPECT_EQ(plan.poolNpcs, (std::vector<int>{16, 17, 22}));
    EXPECT_TRUE(draws.values.empty()) << "every scripted draw was taken";
}

TEST(RestEncounterPlacement, RatesLeaveKindsOutAndTheRiddlesComeWithHalfTheDraws) {
    struct Case {
        const char* what;
        std::vector<int> rates;
        float fill;  // every draw
        bool rewards;
        bool events;
        bool hidden;
        bool riddles;
    };
    // NPC 20 follows its own limit of 0.5, apart from the rates: it comes at 0.2 and at 0.5
    // itself, and stays away at 1.0.
    const Case cases[] = {
        {"rates of 0 still pass at exactly 0", {0, 0, 0, 0}, 0.f, true, true, true, true},
        {"rates of 0 fail above 0", {0, 0, 0, 0}, 0.2f, false, false, false, true},
        {"rates of 100 pass at 1", {100, 100, 0, 100}, 1.f, true, true, true, false},
        {"a missing hidden rate is 0", {100, 100}, 0.5f, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestRow row = fullRow();
        row.rates = c.rates;
        ScriptedDraws draws;
        // The list of values is empty, so this one number answers every draw of the visit.
        draws.fill = c.fill;
        const EncounterPlan plan = town::planEncounters(row, 1, nothingDone, std::ref(draws));
        EXPECT_EQ(!plan.rewards.empty(), c.rewards);
        EXPECT_EQ(!plan.randomEvents.empty(), c.events);
        EXPECT_EQ(plan.hiddenEvent >= 0, c.hidden);
        EXPECT_EQ(std::count(plan.fixedNpcs.begin(), plan.fixedNpcs.end(), 20) == 1, c.riddles);
        // On a constant stream a taken place would be drawn for ever, so the redraws need a limit.
        EXPECT_LT(draws.taken, 1000) << "a constant stream ends the visit";
    }
}

TEST(RestEncounterPlacement, ThinDataNeverHangsAndNeverAsksForMoreThanItHas) {
    struct Case {
        const char* what;
        RestRow row;
        std::size_t rewards;
        std::size_t events;
        std::size_t pool;
    };
    // Asks for three events and five NPCs but holds a single id of each, so one of each is all it
    // can give.
    RestRow repeated = fullRow();
    repeated.rewardMin = repeated.rewardMax = 1;
    repeated.randomEventIds = {6, 6, 6};
    repeated.randomEventCount = 3;
    repeated.npcPool = {18, 18};
    repeated.npcCount = 5;
    // The counts still ask for encounters, and the empty lists have to win over them.
    RestRow empty = fullRow();
    empty.rewardIds = {};
    empty.randomEventIds = {};
    empty.hiddenEventIds = {};
    empty.npcPool = {};
    // Twenty rewards are cut to the places on the street and six NPCs to the places for the pool.
    // Three reward ids are enough, as rewards may repeat.
    RestRow crowded = fullRow();
    crowded.rewardMin = crowded.rewardMax = 20;
    crowded.npcPool = {16, 17, 18, 19, 21, 22};
    crowded.npcCount = 6;
    const Case cases[] = {
        {"repeated ids", repeated, 1, 1, 1},
        {"empty lists", empty, 0, 0, 0},
        {"more than the places", crowded, town::kRewardPlaces, 2, town::kPoolNpcPlaces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same pick comes each time, at the start, middle or end of the list, so the second
        // and later picks can't come from the draws and have to be filled from what is unused.
        for (const float fill : {0.f, 0.5f, 1.f}) {
            ScriptedDraws draws;
            draws.fill = fill;
            const EncounterPlan plan = town::planEncounters(c.row, 1, nothingDone, std::ref(draws));
            EXPECT_EQ(plan.rewards.size(), c.rewards) << fill;
            EXPECT_EQ(plan.randomEvents.size(), c.events) << fill;
            EXPECT_EQ(plan.poolNpcs.size(), c.pool) << fill;
            std::set<int> places;
            for (const town::RewardPlacement& reward : plan.rewards) {
                places.insert(reward.place);
            }
            EXPECT_EQ(places.size(), plan.rewards.size()) << "places stay distinct on a constant stream";
        }
    }
}

TEST(RestEncounterPlacement, TheTutorialLevelsReplaceThePool) {
    struct Case {
        int restLevel;
        bool done;
        std::vector<int> pool;  // empty: the drawn pool stays
    };
    const Case cases[] = {
        {12, false, {16, 21, 18}},
        {12, true, {}},
        {21, false, {16, 22, 18, 21}},
        {21, true, {}},
        {1, false, {}},
    };
    RestRow row = fullRow();
    // One drawn NPC can't be mistaken for a forced list of three or four. It also shows that a
    // forced list pays no heed to the row's count.
    row.npcCount = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.restLevel << (c.done ? " done" : " not done"));
        // Seeded for each case, so the order of the table has no influence on the draws.
        engine::sys::seedRandom01(3);
        const EncounterPlan plan = town::planEncounters(row, c.restLevel, c.done ? everythingDone : nothingDone,
                                                        [] { return engine::sys::rand_0_1(); });
        if (c.pool.empty()) {
            EXPECT_EQ(plan.poolNpcs.size(), 1u);
        } else {
            EXPECT_EQ(plan.poolNpcs, c.pool);
        }
    }
}

}  // namespace
