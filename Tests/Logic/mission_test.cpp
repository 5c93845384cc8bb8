/*
 * Drives the player's Mission and checks both its state and the requests it sends, with deliver()
 * playing the server. Progress is kept in two lists indexed by mission, one of statuses and one of
 * values. A status goes from 0 to 1 when a level or kill event completes the mission, and from 1
 * to 2 when its reward is claimed. A claim puts items into the bag at once but only reports the
 * gold and gouyu, which reach the player with the server's answer.
 */
#include <gtest/gtest.h>

#include "Logic/Bag.h"
#include "Logic/Mission.h"
#include "ServiceFixture.h"

// The data set's missions used here: 0 (chapter 1, type 0, level 3, rewards 300 gold and 2 of
// item 5), 1 (chapter 1, type 1, 10 of monster skin 1, 200 gold), 10 (chapter 1, type 1, one of
// skin 4, 20 gouyu).
class MissionTest : public ServiceFixture {};

TEST_F(MissionTest, ProgressGrowsTheVectorsAndIsSentWhole) {
    Mission* const mission = player().getMission();
    EXPECT_EQ(mission->getMissionItemStatus(0), 0);
    EXPECT_EQ(mission->getMissionItemValue(-1), 0);
    // Index 3 lies past the end of both empty lists, so they grow to four entries with zeros
    // filling the gap.
    mission->reqTaskRefurbish(3, 1, 1);
    EXPECT_EQ(last<req_task_refurbish>().mission_status, "{0,0,0,1}");
    EXPECT_EQ(last<req_task_refurbish>().mission_values, "{0,0,0,1}");
    // A negative index is refused before anything is sent, so the count stays at 1.
    mission->reqTaskRefurbish(-1, 1, 1);
    EXPECT_EQ(sentCount("req_task_refurbish"), 1);
}

TEST_F(MissionTest, LevelsAndKillsAdvanceTheFirstMatchingMission) {
    Mission* const mission = player().getMission();
    // The result is the index of the mission that advanced, or -1 when none did; level 2 falls
    // short of the level 3 that mission 0 asks for.
    EXPECT_EQ(mission->onLevelReached(1, 2), -1);
    EXPECT_EQ(mission->onLevelReached(1, 3), 0);
    EXPECT_EQ(mission->getMissionItemStatus(0), 1);
    EXPECT_EQ(mission->onLevelReached(1, 3), -1) << "a set state is not reported again";
    EXPECT_EQ(mission->onLevelReached(2, 3), 2);

    // Each kill reports mission 1 and raises its value by one, while the status stays 0 until the
    // tenth kill.
    for (int kill = 1; kill <= 10; ++kill) {
        EXPECT_EQ(mission->onMonsterKilled(1, 1), 1);
        EXPECT_EQ(mission->getMissionItemValue(1), kill);
        EXPECT_EQ(mission->getMissionItemStatus(1), kill == 10 ? 1 : 0) << kill;
    }
    // Saved to show that neither a kill for a done mission nor one of an unknown skin sends a
    // request.
    const int sends = sentCount("req_task_refurbish");
    EXPECT_EQ(mission->onMonsterKilled(1, 1), -1) << "a done mission counts no more kills";
    EXPECT_EQ(mission->onMonsterKilled(1, 99), -1);
    EXPECT_EQ(sentCount("req_task_refurbish"), sends);

    // Missions 0, 1 and 10 make the total of 3. Mission 2, completed above, is not in chapter 1,
    // so only 0 and 1 count as done, and both still wait to be claimed.
    const logic::ChapterMissionCounts counts = mission->chapterMissionCounts(1);
    EXPECT_EQ(counts.total, 3);
    EXPECT_EQ(counts.done, 2);
    EXPECT_EQ(counts.claimable, 2);
}

TEST_F(MissionTest, ClaimGrantsOnceAndTheAnswerSetsBalances) {
    Player& p = player();
    Mission* const mission = p.getMission();
    EXPECT_EQ(mission->claimMission(0), logic::ServiceResult::Unavailable) << "not done yet";
    mission->initMissionItemStatus({1});
    EXPECT_EQ(mission->claimMission(0), logic::ServiceResult::Done);
    EXPECT_EQ(mission->getMissionItemStatus(0), 2);
    const obj_bag_item* const item = p.getBag()->getCommonBagItemByTypeAndId(1, 5);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->count, 2);
    const req_task_result& claim = last<req_task_result>();
    EXPECT_EQ(claim.gold_gain, 300);
    EXPECT_EQ(claim.gouyu_gain, 0);
    EXPECT_EQ(claim.mission_status, "{2}");
    ASSERT_EQ(claim.common_changes.size(), 1u);
    // The bag change is keyed by the slot the reward landed in.
    EXPECT_EQ(claim.common_changes[0].key, item->index);
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(mission->claimMission(0), logic::ServiceResult::Unavailable) << "claimed once";

    ack_task_result answer;
    answer.gold = 300;
    answer.gouyu = 7;
    deliver(answer);
    EXPECT_EQ(p.gold, 300);
    EXPECT_EQ(p.gouyu, 7);
}

TEST_F(MissionTest, AFullBagRefusesTheClaim) {
    Player& p = player();
    Mission* const mission = p.getMission();
    fillCommonBag(p, logic::kBagSlots);
    // Eleven entries, so that mission 10 is claimable as well as mission 0.
    mission->initMissionItemStatus({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(mission->claimMission(0), logic::ServiceResult::BagFull);
    // The status stays 1 after the refusal, so the reward can still be claimed once there is room.
    EXPECT_EQ(mission->getMissionItemStatus(0), 1);
    EXPECT_EQ(sentCount("req_task_result"), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Dialog39"});
    EXPECT_EQ(mission->claimMission(10), logic::ServiceResult::Done) << "a gouyu-only reward needs no slot";
    EXPECT_EQ(last<req_task_result>().gouyu_gain, 20);
}
