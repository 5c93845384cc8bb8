// Rest-stop service: the merchant's gold and the recovery's daibi leave at once, rewards and sales
// change no balance, and a random event takes back exactly what it added when it ends.
#include <gtest/gtest.h>

#include "Logic/Rest.h"
#include "ServiceFixture.h"

class RestTest : public ServiceFixture {
protected:
    Player& withTotals(float attack, float defence, float iceAttack) {
        Player& p = player();
        std::vector<float> total(36, 0.0f);
        total[0] = 1000.0f;
        total[1] = attack;
        total[2] = defence;
        total[6] = iceAttack;
        p.refreshVecTotalHeroProperty(total);
        sent.clear();
        wire.clear();
        return p;
    }
};

TEST_F(RestTest, RequestsAndTheirCosts) {
    Player& p = player();
    Rest& rest = *p.getRest();
    p.daibi = 30;
    p.gold = 100;
    p.curBlood = 640.0f;
    ASSERT_TRUE(rest.reqRestHuifu(20));
    EXPECT_EQ(p.daibi, 10);
    EXPECT_EQ(last<req_rest_huifu>().daibi_cost, 20);
    EXPECT_FLOAT_EQ(last<req_rest_huifu>().blood, 640.0f);

    ASSERT_TRUE(rest.reqRestLiulangzheBuy(60, {4, "4|1|7|1|0|0|||"}));
    EXPECT_EQ(p.gold, 40);
    EXPECT_EQ(last<req_rest_liulangzhe_buy>().item.key, 4);
    EXPECT_FALSE(rest.reqRestLiulangzheBuy(60, net::noBagSlot()));
    EXPECT_EQ(p.gold, 40);

    rest.reqRestRewardJiangli(250, 0, net::noBagSlot());  // a gold-only reward
    const auto& reward = last<req_rest_reward_jiangli>();
    EXPECT_EQ(reward.gouyu_gain, 0);
    EXPECT_EQ(reward.gold_gain, 250);
    EXPECT_EQ(reward.item.key, -1);
    EXPECT_EQ(reward.item.value, "");
    EXPECT_EQ(p.gold, 40);

    rest.reqRestRandomEventRec();  // no running event: the empty string
    EXPECT_EQ(last<req_rest_RandomEventRec>().rest_list, "");
}

TEST_F(RestTest, EventRounding) {
    EXPECT_EQ(Rest::eventRounding(0.0f), 1);
    EXPECT_EQ(Rest::eventRounding(0.6f), 1);
    EXPECT_EQ(Rest::eventRounding(-0.4f), -1);
    EXPECT_EQ(Rest::eventRounding(-2.7f), -2);
    EXPECT_EQ(Rest::eventRounding(12.9f), 12);
}

TEST_F(RestTest, EventAgesAndEndsTakingBackItsAmount) {
    Player& p = withTotals(200.0f, 80.0f, 30.0f);
    Rest& rest = *p.getRest();
    EXPECT_EQ(rest.applyRandomEvent(1, 0.1f, 2), 20);
    EXPECT_EQ(rest.randomEventRecord, (std::vector<int>{1, 20, 2}));
    EXPECT_FLOAT_EQ(p.totalProperty[1], 220.0f);
    EXPECT_EQ(last<req_rest_RandomEventRec>().rest_list, "{1,20,2}");

    rest.calcRandomEventRec(true, false);  // held: unchanged
    EXPECT_EQ(rest.randomEventRecord[2], 2);
    rest.calcRandomEventRec(false, false);
    EXPECT_EQ(rest.randomEventRecord, (std::vector<int>{1, 20, 1}));
    rest.calcRandomEventRec(false, false);
    EXPECT_TRUE(rest.randomEventRecord.empty());
    EXPECT_FLOAT_EQ(p.totalProperty[1], 200.0f);

    rest.randomEventRecord = {1, 5, 0};  // a count of 0 changes nothing
    rest.calcRandomEventRec(false, false);
    EXPECT_EQ(rest.randomEventRecord, (std::vector<int>{1, 5, 0}));
    rest.calcRandomEventRec(false, true);  // forced: ends at once
    EXPECT_TRUE(rest.randomEventRecord.empty());
    EXPECT_FLOAT_EQ(p.totalProperty[1], 195.0f);
}

// A loss larger than the property takes it to 0 and records what was really taken, so the end of
// the event restores the property instead of raising it above where it was (or leaving it short).
TEST_F(RestTest, LossesAreRecordedAsTakenSoTheEndRestoresExactly) {
    Player& p = withTotals(200.0f, 80.0f, 30.0f);
    Rest& rest = *p.getRest();
    EXPECT_EQ(rest.applyRandomEvent(6, -0.5f, 1), -30);  // ice attack 30, loss of 100 asked
    EXPECT_FLOAT_EQ(p.totalProperty[6], 0.0f);
    rest.calcRandomEventRec(false, false);
    EXPECT_FLOAT_EQ(p.totalProperty[6], 30.0f);

    EXPECT_EQ(rest.applyRandomEvent(10, -2.0f, 3), 0);  // ice defence 0, loss of 160 asked
    EXPECT_EQ(rest.randomEventRecord, (std::vector<int>{10, 0, 3}));
    rest.calcRandomEventRec(false, true);
    EXPECT_FLOAT_EQ(p.totalProperty[10], 0.0f);
}

TEST_F(RestTest, NewEventEndsTheRunningOneAndBloodMakesNoRecord) {
    Player& p = withTotals(200.0f, 80.0f, 30.0f);
    Rest& rest = *p.getRest();
    rest.applyRandomEvent(2, 0.25f, 4);
    EXPECT_FLOAT_EQ(p.totalProperty[2], 100.0f);
    rest.applyRandomEvent(1, -0.1f, 2);  // the defence event ends first
    EXPECT_FLOAT_EQ(p.totalProperty[2], 80.0f);
    EXPECT_FLOAT_EQ(p.totalProperty[1], 180.0f);

    p.curBlood = 900.0f;
    const std::size_t before = sent.size();
    EXPECT_EQ(rest.applyRandomEvent(0, 0.5f, 3), 500);  // blood: healed up to the maximum
    EXPECT_FLOAT_EQ(p.curBlood, 1000.0f);
    EXPECT_TRUE(rest.randomEventRecord.empty());
    EXPECT_FLOAT_EQ(p.totalProperty[1], 200.0f);  // the running attack event ended
    EXPECT_EQ(rest.applyRandomEvent(0, -2.0f, 3), -2000);
    EXPECT_FLOAT_EQ(p.curBlood, 1.0f);
    EXPECT_EQ(rest.applyRandomEvent(20, 0.5f, 3), 0);  // no such event property
    EXPECT_EQ(sent.size(), before);

    rest.randomEventRecord = {99, 5, 1};  // a damaged record from the server ends harmlessly
    rest.calcRandomEventRec(false, false);
    EXPECT_TRUE(rest.randomEventRecord.empty());
}
