// Mini-game reports: only the goldfish fee leaves the balance at once; the other requests carry
// their one value and change nothing until the answer.
#include <gtest/gtest.h>

#include "Logic/MiniGame.h"
#include "ServiceFixture.h"

using MiniGameTest = ServiceFixture;

TEST_F(MiniGameTest, GoldfishFeeIsTakenAtOnceAlsoOffline) {
    Player& p = player();
    p.daibi = 12;
    connected = false;
    EXPECT_TRUE(p.getMiniGame()->reqMiniGameStart_laojinyu(5));
    EXPECT_EQ(p.daibi, 7);
    EXPECT_EQ(last<req_minigame_start_laojinyu>().daibi_cost, 5);
    EXPECT_FALSE(sent.back().dropWhenOffline);  // waits in the offline queue

    EXPECT_FALSE(p.getMiniGame()->reqMiniGameStart_laojinyu(8));  // not covered
    EXPECT_FALSE(p.getMiniGame()->reqMiniGameStart_laojinyu(-3));  // would add tokens
    EXPECT_EQ(p.daibi, 7);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MiniGameTest, OtherRequestsChangeNothingLocally) {
    Player& p = player();
    p.daibi = 12;
    miniGame& games = *p.getMiniGame();
    games.reqMiniGameStart_touhu(5);
    EXPECT_EQ(last<req_minigame_start_touhu>().daibi_cost, 5);
    games.reqMiniGameResult_caidengmi(3);
    EXPECT_EQ(last<req_minigame_result_caidengmi>().reward, 3);
    games.reqMiniGameResult_jiushen(4);
    EXPECT_EQ(last<req_minigame_result_jiushen>().reward, 4);
    games.reqMiniGameResult_touhu(6);
    EXPECT_EQ(last<req_minigame_result_touhu>().reward, 6);
    games.reqMiniGameResult_laojinyu({}, 300, 2);
    const auto& catch_ = last<req_minigame_result_laojinyu>();
    EXPECT_TRUE(catch_.common_changes.empty());
    EXPECT_EQ(catch_.gold_gain, 300);
    EXPECT_EQ(catch_.gouyu_gain, 2);
    EXPECT_EQ(p.daibi, 12);
}
