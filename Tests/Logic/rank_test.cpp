/*
 * Checks the rank service: the reward bands, the ranking lists and the trial reward. The band test
 * needs no player, since getWlRankReward() is static and depends on the rank alone. The other
 * tests use the player's Rank, where an accepted answer fills lists, own positions and loaded
 * flags and then opens a screen, recorded in screenCalls. The trial claim links the parts: it
 * takes the reward from the own trial rank, puts the tokens in the bag and sends a request, and
 * the answer to that sets the balances.
 */
#include <gtest/gtest.h>

#include "Logic/Bag.h"
#include "Logic/Rank.h"
#include "ServiceFixture.h"

// Ranks on both sides of the band edges are listed. Between 100 and 101 the kind of reward changes
// as well: 60 gouyu gives way to 10000 gold.
TEST(RankRewards, BandsByOwnTrialRank) {
    struct Case {
        int rank, tokens, gouyu, gold;
    };
    const Case cases[] = {{1, 200, 200, 0},    {2, 160, 160, 0},    {3, 120, 120, 0},    {4, 100, 100, 0},
                          {10, 100, 100, 0},   {11, 80, 80, 0},     {50, 80, 80, 0},     {51, 60, 60, 0},
                          {100, 60, 60, 0},    {101, 40, 0, 10000}, {1000, 40, 0, 10000}, {1001, 30, 0, 8000},
                          {2000, 30, 0, 8000}, {2001, 20, 0, 5000}, {5000, 20, 0, 5000}, {5001, 10, 0, 3000}};
    for (const Case& c : cases) {
        int tokens = 0, gouyu = 0, gold = 0;
        Rank::getWlRankReward(c.rank, tokens, gouyu, gold);
        EXPECT_EQ(tokens, c.tokens) << c.rank;
        EXPECT_EQ(gouyu, c.gouyu) << c.rank;
        EXPECT_EQ(gold, c.gold) << c.rank;
    }
    // A rank of 0 or below writes to none of the outputs, so a caller has to set them beforehand.
    // The sum 7 + 8 + 9 = 24 shows that they are untouched.
    for (const int none : {0, -3}) {
        int tokens = 7, gouyu = 8, gold = 9;
        Rank::getWlRankReward(none, tokens, gouyu, gold);
        EXPECT_EQ(tokens + gouyu + gold, 24) << "rank " << none << " leaves the outputs as they were";
    }
}

class RankTest : public ServiceFixture {};

TEST_F(RankTest, RankingsArriveOnceWithOwnPositions) {
    Rank* const rank = player().getRank();
    rank->reqRank();
    EXPECT_EQ(sentCount("req_rank"), 1);
    ack_rank refused;
    // A non-zero result makes the answer be ignored as a whole, even with a row in it, and the
    // loaded flag stays false.
    refused.result = 2;
    refused.gold_ranks.resize(1);
    deliver(refused);
    EXPECT_FALSE(rank->rankListsLoaded);
    EXPECT_TRUE(rank->goldRanks.empty());

    ack_rank answer;
    // Three different sizes and three different positions, so that lists or ranks mixed up with
    // one another would show.
    answer.gold_ranks.resize(2);
    answer.grade_ranks.resize(1);
    answer.level_ranks.resize(3);
    answer.own_gold_rank = 4;
    answer.own_grade_rank = 5;
    answer.own_level_rank = 6;
    deliver(answer);
    EXPECT_TRUE(rank->rankListsLoaded);
    EXPECT_EQ(rank->goldRanks.size(), 2u);
    EXPECT_EQ(rank->gradeRanks.size(), 1u);
    EXPECT_EQ(rank->levelRanks.size(), 3u);
    EXPECT_EQ(rank->ownGoldRank + rank->ownGradeRank + rank->ownLevelRank, 15);
    EXPECT_EQ(screenCalls, std::vector<std::string>{"rank form"});
    EXPECT_EQ(waitingHidden, 1);

    // One row in place of three: the list must shrink, which merging the rows would not do.
    answer.level_ranks.resize(1);
    deliver(answer);
    EXPECT_EQ(rank->goldRanks.size(), 2u) << "a repeated answer replaces the rows, never adds them again";
    EXPECT_EQ(rank->gradeRanks.size(), 1u);
    EXPECT_EQ(rank->levelRanks.size(), 1u);
}

TEST_F(RankTest, TrialRankingAndProfiles) {
    Rank* const rank = player().getRank();
    ack_wdsl answer;
    answer.wdsl_ranks.resize(3);
    // Two profiles share rank 1, and the lookup gives the first. Ranking rows and profiles are
    // separate lists: there are three rows, yet rank 2 has no profile.
    obj_rank_playerinfo first;
    first.rank = 1;
    first.nickname = "first";
    obj_rank_playerinfo sameRank = first;
    sameRank.nickname = "second";
    answer.players = {first, sameRank};
    answer.own_wdsl_rank = 42;
    deliver(answer);
    EXPECT_TRUE(rank->trialListLoaded);
    EXPECT_EQ(rank->ownTrialRank, 42);
    EXPECT_EQ(rank->trialRanks.size(), 3u);
    ASSERT_NE(rank->findPlayerInfoByIndex(1), nullptr);
    EXPECT_EQ(rank->findPlayerInfoByIndex(1)->nickname, "first");
    EXPECT_EQ(rank->findPlayerInfoByIndex(2), nullptr);
    EXPECT_EQ(screenCalls, std::vector<std::string>{"scene 7"});
    deliver(answer);
    EXPECT_EQ(rank->trialRanks.size(), 3u) << "a second answer does not add its rows again";
    screenCalls.pop_back();

    // This id does not fit in 32 bits, so a narrower type anywhere on its way would change it.
    rank->reqRoleInfo(1234567890123LL);
    EXPECT_EQ(last<req_role_info>().player_id, 1234567890123LL);
    ack_role_info profile;
    profile.player.rank = 1;
    profile.player.nickname = "newer";
    deliver(profile);
    EXPECT_EQ(screenCalls.back(), "role info first") << "the stored profile of the position is shown";
    // No profile is stored for rank 7, so this one is added and shown.
    profile.player.rank = 7;
    deliver(profile);
    EXPECT_EQ(screenCalls.back(), "role info newer");
    EXPECT_NE(rank->findPlayerInfoByIndex(7), nullptr);
}

TEST_F(RankTest, TrialRewardMarksTakenAndTheAnswerSetsBalances) {
    Player& p = player();
    p.gouyu = 10;
    p.gold = 10;
    Rank* const rank = p.getRank();
    // The reward is marked as taken when the request is sent, without waiting for the answer.
    rank->reqWdslReward(100, 0, {3, "3|1|17|100|0|0|||"});
    EXPECT_TRUE(rank->trialRewardTaken);
    const req_wdsl_reward& request = last<req_wdsl_reward>();
    EXPECT_EQ(request.reward_taken, 1);
    EXPECT_EQ(request.gouyu_gain, 100);
    EXPECT_EQ(request.item.key, 3);
    EXPECT_EQ(p.gouyu, 10) << "gains arrive with the answer";
    ack_wdsl_reward answer;
    // Both balances are set to the answer's values, even downward: gold goes from 10 to 4.
    answer.gouyu = 110;
    answer.gold = 4;
    deliver(answer);
    EXPECT_EQ(p.gouyu, 110);
    EXPECT_EQ(p.gold, 4);
}

TEST_F(RankTest, TrialRewardClaimIsOncePerDayAndNeedsRoom) {
    Player& p = player();
    Rank* const rank = p.getRank();
    EXPECT_EQ(rank->claimTrialReward(), logic::ServiceResult::Unavailable) << "rank 0: no reward";
    // Rank 120 lies in the band from 101 to 1000, which gives 40 tokens and 10000 gold.
    rank->ownTrialRank = 120;
    fillCommonBag(p, logic::kBagSlots);
    // The tokens need a slot, so room is checked before anything is granted. The refusal leaves
    // the reward untaken, and the same claim succeeds once the bag is emptied.
    EXPECT_EQ(rank->claimTrialReward(), logic::ServiceResult::BagFull);
    EXPECT_FALSE(rank->trialRewardTaken);
    EXPECT_EQ(boxes, std::vector<std::string>{"Dialog39"});
    p.getBag()->removeCommonBag();
    EXPECT_EQ(rank->claimTrialReward(), logic::ServiceResult::Done);
    const obj_bag_item* const tokens = p.getBag()->getCommonBagItemByTypeAndId(1, logic::kTrialTokenItemId);
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(tokens->count, 40);
    EXPECT_EQ(last<req_wdsl_reward>().gold_gain, 10000);
    EXPECT_EQ(last<req_wdsl_reward>().item.key, tokens->index);
    // The taken mark alone blocks this second claim: the rank still has a reward and the bag has
    // room.
    EXPECT_EQ(rank->claimTrialReward(), logic::ServiceResult::Unavailable);
}
