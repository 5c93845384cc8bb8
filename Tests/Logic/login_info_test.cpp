/*
 * Checks how a received login answer is turned into the player model: balances, property lists,
 * bag, battle records, pet and rank. The tests fill an ack_login_info, hand it to
 * logic::dispatchReceived and read the result back through player(), while openWindows, gameStarts
 * and waitingHidden stand for the screen side. Lists travel as text such as "{1,2,3}", so absent,
 * complete and damaged texts are covered, and so is an answer with a non-zero result. Values set
 * before the dispatch show what an answer keeps and what it replaces.
 */
#include <gtest/gtest.h>

#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/MessageRegistry.h"
#include "Logic/Pet.h"
#include "Logic/Rank.h"
#include "LogicFixture.h"

namespace {
// The key is 0 for every entry, because the slot is read from the text: "12|0|1005|..." is later
// found under index 12.
obj_bag_keyValue entry(const std::string& text) { return obj_bag_keyValue{0, text}; }
}  // namespace

class LoginInfoTest : public LogicFixture {};

TEST_F(LoginInfoTest, FirstLoginWithEmptyListsTakesTheDefaults) {
    Player& p = player();
    ack_login_info answer;
    // Level 0 is raised to 1, while the gold is taken over unchanged.
    answer.level = 0;
    answer.gold = 500;
    // The game start depends on this: with the home screen open the answer starts the game once.
    openWindows = {WINDOW_HOME};
    ASSERT_TRUE(logic::dispatchReceived(answer));
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.gold, 500);
    EXPECT_EQ(p.ownProperty, p.baseProperty);
    EXPECT_EQ(p.totalProperty, p.baseProperty);
    // Absent lists are filled to their full length (12 star values, 22 set bonus values), not left
    // empty.
    EXPECT_EQ(p.starProperty, std::vector<float>(12, 0.0f));
    EXPECT_EQ(p.setBonusProperty, std::vector<float>(22, 0.0f));
    EXPECT_FLOAT_EQ(p.curBlood, 300.0f);  // half the maximum on the device's first login
    EXPECT_EQ(p.hintFlags, std::vector<int>(10, 0));
    EXPECT_EQ(p.attrPoints, std::vector<int>(4, 0));
    EXPECT_EQ(p.soulStones, std::vector<int>(11, 0));
    // This default is not uniform: the first slot holds skill 0 and the other four hold -1.
    EXPECT_EQ(p.equippedSkills, (std::vector<int>{0, -1, -1, -1, -1}));
    EXPECT_EQ(p.skillLevels, std::vector<int>(11, 1));
    EXPECT_EQ(p.cookGrades, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(p.shenqiStages, std::vector<int>(7, 0));
    EXPECT_EQ(p.getBattle()->getInChapterSaveLevelId(0), -1);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(waitingHidden, 1);
}

TEST_F(LoginInfoTest, FullAnswerFillsTheModel) {
    Player& p = player();
    // Only the first flag is 0 where upgrade_hint will write 1, so the later comparison also
    // proves that the other nine flags are left alone.
    p.hintFlags = {0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    p.getBattle()->initGameCopyJYCount({4, 4});
    // This entry has to disappear, because an empty good_boxes text clears the list. The JY plays
    // above follow the opposite rule.
    p.goodBoxInfo = {"old"};
    ack_login_info a;
    a.gold = 10;
    a.gouyu = 20;
    a.daibi = 30;
    a.level = 7;
    a.blood = 250.0f;
    a.current_property = "{700,50,15}";
    // The negative third value is read as 0, and the three values are widened to a list of 36.
    a.total_property = "{800,60,-3}";
    a.star_property = "{1,2,3,4,5,6,7,8,9,10,11,12}";
    a.attr_points = "{1,2,3,4}";
    a.nickname = "hero";
    a.upgrade_hint = 1;
    a.common_bag = {entry("3|1|20001|5|0|0|||"), entry("12|0|1005|1|0|2|{3,7}|{15,4}|")};
    a.worn_equipment = {entry("0|0|1004|1|0|0|||")};
    a.carried_dish = 1;
    a.dish_ranks = "{2,3,1}";
    a.dish_levels = "{5,6,7}";
    a.artifact_slots = "{0,0,1}";
    a.good_boxes = "";
    // A semicolon separates boxes and a bar stays inside one, so this text gives two strings, the
    // first being "{0,1005,1}|{1,20001,3}".
    a.common_boxes = "{0,1005,1}|{1,20001,3};{2,0,50}";
    // The position in the list is the chapter index: chapter 1 reads level 3 here and saved level
    // 2 from the next list.
    a.chapter_levels = "{0,3}";
    a.chapter_saved_levels = "{-1,2}";
    // 120 is above the limit and is stored as 99.
    a.xz_level = 120;
    a.wdsl_level = 5;
    a.wdsl_time = 80;
    a.current_chapter = 1;
    a.rest_guide = 2;
    // The value is kept with its sign and ends up in petOutputKind, while pet_minutes ends up in
    // petFood.
    a.pet_state = -2;
    a.pet_minutes = 30;
    a.pet_happiness = 70;
    a.wdsl_reward_taken = 1;
    ASSERT_TRUE(logic::dispatchReceived(a));

    EXPECT_EQ(p.level, 7);
    EXPECT_FLOAT_EQ(p.curBlood, 250.0f);
    EXPECT_FLOAT_EQ(p.ownProperty[1], 50.0f);
    ASSERT_EQ(p.totalProperty.size(), 36u);
    EXPECT_FLOAT_EQ(p.totalProperty[2], 0.0f);
    EXPECT_FLOAT_EQ(p.starProperty[11], 12.0f);
    EXPECT_EQ(p.attrPoints, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(p.hintFlags, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    const Bag& bag = *p.getBag();
    ASSERT_EQ(bag.items(logic::kBagCommon).size(), 2u);
    const obj_bag_item* const equip = bag.getCommonBagItemByIdx(12);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->prefix_ids, (std::vector<int>{3, 7}));
    // Writing the item back gives the text it was read from, so a change to the format has to be
    // made in both the reader and the writer.
    EXPECT_EQ(Bag::changeBagItemToString(*equip), "12|0|1005|1|0|2|{3,7}|{15,4}|");
    EXPECT_NE(bag.getEquipSlotItemByIdx(0), nullptr);
    EXPECT_EQ(p.cookGrades, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(p.cookStars, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(p.shenqiSlots, (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(p.goodBoxInfo.empty());
    EXPECT_EQ(p.commonBoxInfo, (std::vector<std::string>{"{0,1005,1}|{1,20001,3}", "{2,0,50}"}));
    // This is a reference, so the checks after the daily refresh read the same battle object that
    // the refresh has changed.
    const Battle& battle = *p.getBattle();
    EXPECT_EQ(battle.jyCounts(), (std::vector<int>{4, 4}));  // empty text keeps the old plays
    EXPECT_EQ(battle.getGameChapterLevel(1), 3);
    EXPECT_EQ(battle.getInChapterSaveLevelId(1), 2);
    EXPECT_EQ(battle.getGameCopyXZLevel(), 99);
    EXPECT_EQ(battle.getWDSLTime(), 80);
    EXPECT_EQ(battle.getCurrGameChapter(), 1);
    EXPECT_TRUE(p.restGuideFlag);
    EXPECT_EQ(p.getPet()->petOutputKind, -2);
    EXPECT_EQ(p.getPet()->petFood, 30);
    EXPECT_TRUE(p.getRank()->trialRewardTaken);
    EXPECT_EQ(gameStarts, 0);  // the home screen is closed
    EXPECT_EQ(waitingHidden, 1);

    // The daily refresh clears the plays of today.
    p.getBattle()->initGameChapterCount({2, 3});
    // The counters are non-zero before the refresh, otherwise the zeros checked below would prove
    // nothing. The JY plays are still 4 from the start of the test.
    p.getBattle()->setGameCopyXZSweepCount(4);
    p.getBattle()->setWDSLCount(6);
    notify_refresh refresh;
    ASSERT_TRUE(logic::dispatchReceived(refresh));
    EXPECT_EQ(battle.getGameChapterCount(1), 0);
    EXPECT_EQ(battle.getGameCopyJYCount(0), 0);
    EXPECT_EQ(battle.getGameCopyXZSweepCount(), 0);
    EXPECT_EQ(battle.getWDSLCount(), 0);
    EXPECT_FALSE(p.getRank()->trialRewardTaken);
    // Progress is not a daily count: the chapter level survives the refresh.
    EXPECT_EQ(battle.getGameChapterLevel(1), 3);
}

// Damaged lists from the server: wrong lengths take the defaults, bad bag entries are skipped,
// and nothing else of the answer is lost.
TEST_F(LoginInfoTest, BadIndicesAndLengthsAreRefused) {
    Player& p = player();
    ack_login_info a;
    a.gold = 77;
    a.star_property = "{1,2,3}";
    a.set_bonus_property = "{1,2}";
    a.attr_points = "{1,2,3}";
    // Ten values where eleven are needed: the whole list is replaced by zeros, with no padding of
    // the ten.
    a.soul_stones = "{1,2,3,4,5,6,7,8,9,10}";
    a.skill_slots = "{1,2}";
    // A refused slot list leaves shenqiSlots empty, unlike the lists above, which fall back to
    // filled defaults.
    a.artifact_slots = "{0,1}";
    // One of the six entries survives. Indices 150 and -1 are refused, the first entry for slot 4
    // (20001) wins over the second (20002), and the last two texts cannot be read.
    a.common_bag = {entry("150|1|20001|1|0|0|||"), entry("-1|1|20001|1|0|0|||"), entry("4|1|20001|1|0|0|||"),
                    entry("4|1|20002|1|0|0|||"), entry("garbage"), entry("")};
    a.worn_equipment = {entry("6|0|1004|1|0|0|||"), entry("5|0|1004|1|0|0|||")};
    // Index 5 is accepted for worn equipment but refused for a worn star item, so this list stays
    // empty.
    a.worn_star_items = {entry("5|4|101|1|0|0|||")};
    ASSERT_TRUE(logic::dispatchReceived(a));
    EXPECT_EQ(p.gold, 77);
    EXPECT_EQ(p.starProperty, std::vector<float>(12, 0.0f));
    EXPECT_EQ(p.setBonusProperty, std::vector<float>(22, 0.0f));
    EXPECT_EQ(p.attrPoints, std::vector<int>(4, 0));
    EXPECT_EQ(p.soulStones, std::vector<int>(11, 0));
    EXPECT_EQ(p.equippedSkills, (std::vector<int>{0, -1, -1, -1, -1}));
    EXPECT_TRUE(p.shenqiSlots.empty());
    const Bag& bag = *p.getBag();
    ASSERT_EQ(bag.items(logic::kBagCommon).size(), 1u);
    EXPECT_EQ(bag.getCommonBagItemByIdx(4)->id, 20001);
    ASSERT_EQ(bag.items(logic::kBagWornEquip).size(), 1u);
    EXPECT_NE(bag.getEquipSlotItemByIdx(5), nullptr);
    EXPECT_TRUE(bag.items(logic::kBagWornStar).empty());

    // A second answer rebuilds the bag lists instead of adding to them.
    ASSERT_TRUE(logic::dispatchReceived(a));
    EXPECT_EQ(bag.items(logic::kBagCommon).size(), 1u);
}

TEST_F(LoginInfoTest, RefusedAnswerLeavesEverythingAlone) {
    Player& p = player();
    p.gold = 5;
    ack_login_info a;
    a.result = 2;
    a.gold = 1000;
    // The home screen is open, so the missing game start can only come from the refused result.
    openWindows = {WINDOW_HOME};
    // True means that the message was handled, not that the login was accepted.
    ASSERT_TRUE(logic::dispatchReceived(a));
    EXPECT_EQ(p.gold, 5);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_EQ(waitingHidden, 0);
}
