// Battle service: progress getters and setters, reward strings and chest lists, opening rewards
// into the bags (gold, stacking, star items, a grant that does not fit), the settlement, reset and
// sweep requests, and the damage record of one battle.
#include <gtest/gtest.h>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "Logic/Achieve.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/BattleResultInfo.h"
#include "Logic/Rest.h"
#include "ServiceFixture.h"

// Adds the Java side to the service fixture. JavaSide is one shared instance, so it is reset
// before and after each test; otherwise gold events from an earlier test would be counted in a
// later one.
class BattleTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        jni::JavaSide::getInstance().reset();
        jni::installTalkingData();
    }
    void TearDown() override {
        jni::JavaSide::getInstance().reset();
        ServiceFixture::TearDown();
    }
    std::vector<jni::JavaCall> goldEvents() const {
        return jni::JavaSide::getInstance().callsTo(jni::kTalkingDataClass, "onEventGetGold");
    }
};

TEST_F(BattleTest, ProgressGettersAndSetters) {
    Battle& battle = *player().getBattle();
    // A chapter without an entry reads as -1 for its level and saved id, but as 0 for its count
    // and JY level.
    EXPECT_EQ(battle.getGameChapterLevel(2), -1);
    EXPECT_EQ(battle.getInChapterSaveLevelId(2), -1);
    EXPECT_EQ(battle.getGameChapterCount(2), 0);
    EXPECT_EQ(battle.getGameCopyJYLevel(2), 0);
    battle.setGameChapterLevel(3, 7);
    // Setting an entry past the end grows the list, and the filler differs: chapter levels are
    // padded with 0, saved level ids with -1.
    EXPECT_EQ(battle.chapterLevels(), (std::vector<int>{0, 0, 0, 7}));
    battle.setInChapterSaveLevelId(2, 5);
    EXPECT_EQ(battle.savedLevelIds(), (std::vector<int>{-1, -1, 5}));
    battle.setGameCopyJYLevel(1, 4);
    // The JY setter stores one more than the level it is given, so 4 is kept as 5.
    EXPECT_EQ(battle.jyLevels(), (std::vector<int>{0, 5}));
    battle.setGameCopyXZLevel(120);
    EXPECT_EQ(battle.getGameCopyXZLevel(), 99);
    battle.initGameChapterLevel({9, 3, -1, 0, 2});
    EXPECT_EQ(battle.getPassGameChapter(), 5);
}

TEST_F(BattleTest, BestTrialTime) {
    Battle& battle = *player().getBattle();
    battle.setWDSLTime(95, 1);
    EXPECT_EQ(battle.getWDSLTime(), 95);  // none stored: taken
    // Times are compared only within the stored level. With 5 stored, 80 at level 5 beats 95, 70
    // at level 4 is ignored, and 70 at level 5 then beats 80.
    battle.setWDSLLevel(5);
    battle.setWDSLTime(80, 5);
    battle.setWDSLTime(70, 4);  // lower level: unchanged
    EXPECT_EQ(battle.getWDSLTime(), 80);
    battle.setWDSLTime(70, 5);
    EXPECT_EQ(battle.getWDSLTime(), 70);
    battle.setWDSLTime(90, 6);  // a higher level: taken even when slower
    EXPECT_EQ(battle.getWDSLTime(), 90);
}

// Three separators nest: commas inside one reward, a bar between the rewards of one chest, and a
// semicolon between chests. The chest list cannot reuse the bar, or the borders between chests
// would be lost.
TEST_F(BattleTest, RewardStringsAndChestLists) {
    EXPECT_EQ(Battle::rewardString(0, 1005, 1), "{0,1005,1}");
    EXPECT_EQ(Player::changeBoxInfo({Battle::rewardString(0, 1005, 1), Battle::rewardString(1, 7, 3)}),
              "{0,1005,1}|{1,7,3}");
    EXPECT_EQ(Battle::joinBoxList({"{2,300,300}", "{0,1005,1}|{1,7,3}"}), "{2,300,300};{0,1005,1}|{1,7,3}");
    EXPECT_EQ(Battle::joinBoxList({}), "");
    EXPECT_EQ(Battle::splitBoxList("{2,1,1};{1,7,3}"), (std::vector<std::string>{"{2,1,1}", "{1,7,3}"}));
    EXPECT_TRUE(Battle::splitBoxList("").empty());
}

TEST_F(BattleTest, GoldRewardsAddUpAndReportOnce) {
    Player& p = player();
    int gold = 0;
    std::vector<obj_bag_keyValue> common;
    std::vector<obj_bag_keyValue> star;
    // The call returns the granted rewards as text and writes the gold sum and the bag changes
    // through its last three arguments. The gold is reported as one event with the total, 300 + 50
    // = 350, not one per reward.
    EXPECT_EQ(p.getBattle()->openBoxInfo({"{2,300,300}", "{2,50,50}"}, gold, common, star),
              (std::vector<std::string>{"{2,300,300}", "{2,50,50}"}));
    EXPECT_EQ(gold, 350);
    EXPECT_TRUE(common.empty());
    EXPECT_TRUE(star.empty());
    EXPECT_TRUE(p.getBattle()->newEquipment.empty());
    ASSERT_EQ(goldEvents().size(), 1u);
    EXPECT_EQ(goldEvents()[0].arguments, (std::vector<jni::Value>{jni::Value(jint{350})}));
    EXPECT_EQ(p.gold, 0);  // the gold arrives with the answer
}

TEST_F(BattleTest, ItemsStackEquipmentIsNewAndStarItemsTakeARealIndex) {
    Player& p = player();
    putItem(p, logic::kBagCommon, 0, logic::kItemPlain, 7, 2);
    int gold = 0;
    std::vector<obj_bag_keyValue> common;
    std::vector<obj_bag_keyValue> star;
    // Item 7 joins the stack in slot 0, 2 + 3 = 5; the equipment takes the next free slot, 1; the
    // star item goes to its own bag and so to the other change list. Type 9 is unknown and is left
    // out of the returned rewards.
    EXPECT_EQ(p.getBattle()->openBoxInfo({"{1,7,3}", "{0,1001,1}", "{4,101,1}", "{9,1,1}"}, gold, common, star),
              (std::vector<std::string>{"{1,7,3}", "{0,1001,1}", "{4,101,1}"}));
    ASSERT_EQ(common.size(), 2u);
    EXPECT_EQ(common[0].key, 0);
    EXPECT_EQ(p.getBag()->getCommonBagItemByIdx(0)->count, 5);
    EXPECT_EQ(common[0].value, Bag::changeBagItemToString(*p.getBag()->getCommonBagItemByIdx(0)));
    EXPECT_EQ(common[1].key, 1);
    ASSERT_EQ(p.getBattle()->newEquipment.size(), 1u);
    EXPECT_EQ(p.getBattle()->newEquipment[0]->id, 1001);
    ASSERT_EQ(star.size(), 1u);
    EXPECT_GE(star[0].key, 0);
    EXPECT_EQ(gold, 0);
    EXPECT_TRUE(goldEvents().empty());
}

// A won level's rewards are committed: what fits is granted, gold always, the player is told the
// rest, and the pending list keeps only what was granted.
TEST_F(BattleTest, ADungeonEndOnANearlyFullBagGrantsWhatFits) {
    Player& p = player();
    fillCommonBag(p, logic::kBagSlots - 1);
    // With one slot left, 1001 takes it and 1002 is refused. The star item uses another bag and
    // gold needs no slot, so the message carries one change in each list and 500 gold.
    p.getBattle()->pendingRewards = {"{0,1001,1}", "{0,1002,1}", "{4,101,1}", "{2,500,500}"};
    p.gold = 10;
    p.getBattle()->reqBattleJYEnd();
    EXPECT_TRUE(p.getBag()->isCommonBagFull());
    EXPECT_EQ(boxes, (std::vector<std::string>{"Dialog52: Fine mask x1"}));
    const auto& end = last<req_battle_jy_end>();
    EXPECT_EQ(end.common_changes.size(), 1u);
    EXPECT_EQ(end.star_changes.size(), 1u);
    EXPECT_EQ(end.gold_gain, 500);
    EXPECT_EQ(p.getBattle()->pendingRewards, (std::vector<std::string>{"{0,1001,1}", "{4,101,1}", "{2,500,500}"}));
    EXPECT_EQ(p.gold, 10);  // the gold comes with the answer
}

TEST_F(BattleTest, AChestThatDoesNotFitLeavesNoEarlierEquipmentAsNew) {
    Player& p = player();
    int gold = 0;
    std::vector<obj_bag_keyValue> common;
    std::vector<obj_bag_keyValue> star;
    p.getBattle()->openBoxInfo({"{0,1001,1}"}, gold, common, star);
    ASSERT_EQ(p.getBattle()->newEquipment.size(), 1u);
    fillCommonBag(p, logic::kBagSlots - 1, 1);
    EXPECT_TRUE(p.getBattle()->openBoxInfo({"{0,1002,1}"}, gold, common, star).empty());
    // The list of new equipment describes the latest opening alone and is emptied even when
    // nothing is granted. The caller's change list is not cleared, so its one entry is still from
    // the first chest.
    EXPECT_TRUE(p.getBattle()->newEquipment.empty());
    EXPECT_EQ(common.size(), 1u);
}

TEST_F(BattleTest, SettlementsOpenThePendingRewards) {
    Player& p = player();
    Battle& battle = *p.getBattle();
    p.getBattle()->pendingRewards = {"{1,7,3}", "{2,200,200}"};
    battle.zyRunPrice = 15;
    battle.initGameCopyZYCount({1, 2});
    p.getAchieve()->initAchieverLevel({1});
    battle.reqBattleZYEnd();
    const auto& zy = last<req_battle_zy_end>();
    EXPECT_EQ(zy.zy_gouyu_cost, 15);
    EXPECT_EQ(zy.zy_counts, "{1,2}");
    ASSERT_EQ(zy.common_changes.size(), 1u);
    EXPECT_EQ(zy.gold_gain, 200);
    EXPECT_EQ(zy.achieve_levels, "{1}");
    // Both rewards fit, so the pending list stays whole: settling removes what could not be stored
    // but does not empty the list.
    EXPECT_EQ(p.getBattle()->pendingRewards.size(), 2u);

    // Assigning replaces the two rewards that are still pending after the first settlement, so the
    // gain is 40 alone.
    p.getBattle()->pendingRewards = {"{2,40,40}"};
    battle.reqBattleMainTongguan();
    EXPECT_EQ(last<req_battle_main_tongguan>().gold_gain, 40);
    battle.setWDSLLevel(3);
    battle.reqBattleWDSLEnd();
    EXPECT_EQ(last<req_battle_wd_end>().wdsl_level, 3);
    battle.setGameCopyXZLevel(12);
    battle.reqBattleXZEnd();
    EXPECT_EQ(last<req_battle_xz_end>().xz_level, 12);
}

TEST_F(BattleTest, MainEndJoinsTheChestListsAndSendsTheProgress) {
    Player& p = player();
    Battle& battle = *p.getBattle();
    p.goodBoxInfo = {"{0,1001,1}|{1,7,3}", "{2,100,100}"};
    p.commonBoxInfo.clear();
    p.getRest()->randomEventRecord = {1, 20, 2};
    p.soulStones = std::vector<int>(11, 0);
    battle.saveCurrGameChapter(2);
    battle.reqBattleMainEnd(120);
    const auto& end = last<req_battle_main_end>();
    // The gold is the caller's argument. The chests are only joined as text, not opened, so their
    // own 100 is not added and goodBoxInfo keeps its two entries.
    EXPECT_EQ(end.gold_gain, 120);
    EXPECT_EQ(end.good_boxes, "{0,1001,1}|{1,7,3};{2,100,100}");
    EXPECT_EQ(end.common_boxes, "");
    EXPECT_EQ(end.rest_list, "{1,20,2}");
    EXPECT_EQ(end.current_chapter, 2);
    EXPECT_EQ(p.goodBoxInfo.size(), 2u);

    battle.reqBattleGiveup();
    EXPECT_EQ(last<req_battle_giveup>().rest_list, "{1,20,2}");
}

TEST_F(BattleTest, ResetsAndSweepsTakeTheirCostsAtOnce) {
    Player& p = player();
    Battle& battle = *p.getBattle();
    p.gouyu = 30;
    p.gold = 600;
    p.daibi = 0;
    // Costs are taken even while offline, so the message must not be dropped; losing it would
    // leave the player charged for a reset that was never requested.
    connected = false;
    ASSERT_TRUE(battle.reqBattleMainReset(10, 500, 0));
    EXPECT_EQ(p.gouyu, 20);
    EXPECT_EQ(p.gold, 100);
    EXPECT_FALSE(sent.back().dropWhenOffline);
    // The 20 gouyu would cover the 10, but 100 gold does not cover 500. Both costs have to be
    // checked before the first is taken, or the gouyu would be gone.
    EXPECT_FALSE(battle.reqBattleMainReset(10, 500, 0));  // gold not covered: nothing taken
    EXPECT_EQ(p.gouyu, 20);
    ASSERT_TRUE(battle.reqBattleJYReset(5));
    EXPECT_EQ(p.gouyu, 15);

    battle.setGameCopyXZSweepTimer(1234);
    obj_bag_keyValue slotZero{0, ""};
    slotZero.key = -7;  // any negative index means "no stack"
    ASSERT_TRUE(battle.reqBattleXZSweepEnd(5, slotZero, {{2, "2|1|18|4|0|0|||"}}));
    const auto& sweep = last<req_battle_xz_sweepend>();
    EXPECT_EQ(sweep.xz_sweep_timer, 1234);
    // The -7 is sent as -1, so the message has a single marker for "no stack".
    EXPECT_EQ(sweep.item.key, -1);
    EXPECT_EQ(sweep.item.value, "");
    EXPECT_EQ(p.gouyu, 10);

    // A cost equal to the balance is covered: 10 gouyu are taken and 0 remain.
    ASSERT_TRUE(battle.reqBattleZYSweep(10, 800, {}, {}));
    EXPECT_EQ(p.gouyu, 0);
    EXPECT_EQ(p.gold, 100);  // the sweep's gold comes with the answer
    EXPECT_EQ(last<req_battle_zy_sweep>().gold_gain, 800);
}

TEST_F(BattleTest, DamageRecord) {
    BattleResultInfo& info = *player().getBattleResultInfo();
    // With 0 as second argument the damage goes to the general record alone; with 1 or 2 it also
    // goes to the elite record. The first entry of the damage dealt is therefore 1 + 10 = 11 in
    // general and 10 for elites.
    info.addDamageDealt({1, 2, 3, 4, 5}, 0);
    info.addDamageDealt({10, 0, 0, 0, 0}, 2);
    info.addDamageTaken({3, 3}, 1);  // a short record counts as far as it goes
    info.noteMonsterCreated(0, 7);
    info.noteMonsterCreated(1, 42);
    EXPECT_EQ(info.damageDealt, (std::vector<float>{11, 2, 3, 4, 5}));
    EXPECT_EQ(info.damageDealtToElites, (std::vector<float>{10, 0, 0, 0, 0}));
    EXPECT_EQ(info.damageTaken, (std::vector<float>{3, 3, 0, 0, 0}));
    EXPECT_EQ(info.damageTakenFromElites, (std::vector<float>{3, 3, 0, 0, 0}));
    // The monster noted with 0 leaves the skin unset; the one noted with 1 sets it.
    EXPECT_EQ(info.bossSkinId, 42);
    // Without this reset the sums of a second battle would be added to those of the first.
    info.initBattleResultInfo();
    EXPECT_EQ(info.damageDealt, std::vector<float>(5, 0.0f));
    EXPECT_EQ(info.bossSkinId, -1);
}
