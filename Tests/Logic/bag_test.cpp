/*
 * Exercises the hero's bags through the item text format, slot search, spending, sorting and
 * reward grants. Items are placed directly with put, an operation runs, and the result is read
 * from three sides: the item objects, the change records of slot index and item text, and the
 * messages and dialog boxes the fixture collects. A change record with an empty text means that
 * the slot was emptied. Grants collect their results in a BagGrant and come in two kinds:
 * grantRewards takes the whole list or nothing, while openBoxInfo and grantWhatFits store what
 * they can and return the rest.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "Engine/System.h"
#include "HeroFixture.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"

using logic::kBagCommon;
using logic::kBagStar;
using logic::kItemEquip;
using logic::kItemPlain;
using logic::kItemStar;

class BagTest : public HeroFixture {};

TEST_F(BagTest, ItemStringsReadBackUnchanged) {
    for (const char* text : {
             "12|0|1005|1|0|0|{3,7}|{15,4}|",  // equipment with two prefixes
             "3|1|7|5|0|0|||",                 // a stack without lists
             "0|0|1001|1|2|4|||{1,50}",        // a shop offer with its price
             "-1|4|101|1|0|10|{1}|{-3}|{0}",
         }) {
        const logic::BagItemPtr item = Bag::readBagItem(text);
        ASSERT_NE(item, nullptr) << text;
        EXPECT_EQ(Bag::changeBagItemToString(*item), text);
    }
    const logic::BagItemPtr stack = Bag::readBagItem("3|1|7|5|0|0|||");
    EXPECT_EQ(stack->index, 3);
    EXPECT_EQ(stack->count, 5);
    EXPECT_TRUE(stack->prefix_ids.empty() && stack->prefix_values.empty() && stack->extra_values.empty());
    // The nine fields need eight separators even when the lists are empty, so this text, one bar
    // shorter than the stack above, is rejected instead of being read with a missing list.
    EXPECT_EQ(Bag::readBagItem("3|1|7|5|0|0||"), nullptr);
    EXPECT_EQ(Bag::readBagItem(""), nullptr);
}

TEST_F(BagTest, FreeIndexTable) {
    struct Case {
        std::vector<int> used;
        int expected;
    };
    std::vector<int> all(logic::kBagSlots);
    for (int i = 0; i < logic::kBagSlots; ++i) {
        all[static_cast<std::size_t>(i)] = i;
    }
    // The search returns the lowest unused index, whatever order the items were added in: with 0
    // to 4 and 6 taken it is 5, with 149 and 0 taken it is 1.
    const Case cases[] = {{{}, 0}, {{0, 1, 2, 3, 4, 6}, 5}, {{1, 2}, 0}, {{149, 0}, 1}, {all, -1}};
    for (const Case& c : cases) {
        bag().removeCommonBag();
        bag().removeXingzhouBag();
        for (const int index : c.used) {
            put(kBagCommon, index, kItemEquip, 1001);
            put(kBagStar, index, kItemStar, 101);
        }
        // The type matters to the search: a plain item can be sent to an existing stack with its
        // id, so equipment is used here to ask for a free slot.
        obj_bag_item newEquipment;
        newEquipment.type = kItemEquip;
        EXPECT_EQ(bag().getCommonBagIdx(newEquipment), c.expected) << c.used.size();
        EXPECT_EQ(bag().getXingzhouBagIdx(), c.expected) << c.used.size();
        EXPECT_EQ(bag().isCommonBagFull(), c.expected == -1);
        EXPECT_EQ(bag().freeCommonSlots(), logic::kBagSlots - static_cast<int>(c.used.size()));
    }
    // The last case left the common and star bags full, yet this third bag still offers slot 0, so
    // its slots have to be counted separately.
    EXPECT_FALSE(bag().isSZBagFull());
    EXPECT_EQ(bag().getSZBagIdx(), 0);
}

TEST_F(BagTest, FullBagTakesNoNewSlotButStillStacks) {
    fillCommonBag(*hero, 149);
    obj_bag_item* const stack = put(kBagCommon, 149, kItemPlain, 6, 2);
    ASSERT_TRUE(bag().isCommonBagFull());
    obj_bag_item equipment;
    equipment.type = kItemEquip;
    equipment.id = 1002;
    equipment.count = 1;
    EXPECT_EQ(bag().saveNewBagItem_Common(equipment), -1);
    EXPECT_EQ(bag().items(kBagCommon).size(), 150u);
    obj_bag_item more;
    more.type = kItemPlain;
    more.id = 6;
    more.count = 3;
    // For a plain item the search prefers the stack with the same id, which is why a full bag can
    // still answer 149. Saving adds to that stack in place, 2 + 3 = 5, so the pointer taken
    // earlier sees the new count.
    EXPECT_EQ(bag().getCommonBagIdx(more), 149);
    EXPECT_EQ(bag().saveNewBagItem_Common(more), 149);
    EXPECT_EQ(stack->count, 5);
}

// Both calls share one rule: the amount spent is held between 0 and the stack's count, so 5 out of
// 3 takes 3 and -1 takes nothing. The first returns the count left over, the second a change
// record. Each needs its own fresh stack, because spending alters or removes it.
TEST_F(BagTest, SpendingMaterials) {
    struct Case {
        int count;
        int n;
        int returned;
        bool stays;
        obj_bag_keyValue change;
    };
    const Case cases[] = {
        {3, 3, 0, false, {7, ""}},
        {3, 5, 0, false, {7, ""}},
        {3, 2, 1, true, {7, "7|1|6|1|0|0|||"}},
        {3, -1, 3, true, {7, "7|1|6|3|0|0|||"}},  // a negative amount spends nothing
    };
    for (const Case& c : cases) {
        bag().removeCommonBag();
        obj_bag_item* const material = put(kBagCommon, 7, kItemPlain, 6, c.count);
        EXPECT_EQ(bag().reduceEquipMaterials(material, c.n), c.returned) << c.n;
        EXPECT_EQ(bag().getCommonBagItemByIdx(7) != nullptr, c.stays) << c.n;
        bag().removeCommonBag();
        obj_bag_item* const again = put(kBagCommon, 7, kItemPlain, 6, c.count);
        const obj_bag_keyValue change = bag().spendMaterial(again, c.n);
        EXPECT_EQ(change.key, c.change.key);
        EXPECT_EQ(change.value, c.change.value) << c.n;
    }
    // A missing stack gives -1, which a caller can tell apart from 0, the answer for a stack that
    // was used up.
    EXPECT_EQ(bag().reduceEquipMaterials(nullptr, 1), -1);
    const obj_bag_keyValue none = bag().spendMaterial(nullptr, 1);
    EXPECT_EQ(none.key, -1);
    EXPECT_EQ(none.value, "");
}

// A used-up stack leaves the bag, but a screen may still read what it spent.
TEST_F(BagTest, AUsedUpMaterialStaysReadable) {
    // These pointers are read after their stacks have left the bag, so removal must keep the
    // objects alive; freeing them at once would leave the reads dangling. Index and id keep their
    // old values while the count drops to 0.
    obj_bag_item* const ore = put(kBagCommon, 7, kItemPlain, 5, 2);
    obj_bag_item* const stone = put(kBagCommon, 8, kItemPlain, 9, 1);
    ASSERT_EQ(bag().reduceEquipMaterials(ore, 2), 0);
    ASSERT_EQ(bag().spendMaterial(stone, 1).value, "");
    EXPECT_TRUE(bag().items(kBagCommon).empty());
    EXPECT_EQ(ore->index, 7);
    EXPECT_EQ(ore->id, 5);
    EXPECT_EQ(ore->count, 0);
    EXPECT_EQ(stone->index, 8);
    EXPECT_EQ(stone->count, 0);
    EXPECT_EQ(bag().getCommonBagItemByTypeAndId(kItemPlain, 5), nullptr);
}

TEST_F(BagTest, SortingOrdersRenumbersAndSendsTheWholeBag) {
    put(kBagCommon, 0, kItemEquip, 1001, 1, 3);   // quality 1, LevelID 1, level 3
    put(kBagCommon, 1, kItemPlain, 7, 2);         // quality 1, count 2
    put(kBagCommon, 5, kItemEquip, 1011, 1, 0);   // quality 1, LevelID 10
    put(kBagCommon, 9, kItemPlain, 4, 1);         // quality 3
    put(kBagCommon, 3, kItemPlain, 6, 5);         // quality 1, count 5
    put(kBagCommon, 4, kItemEquip, 1001, 1, 5);   // quality 1, LevelID 1, level 5
    put(kBagCommon, 8, kItemEquip, 1002, 1, 0);   // quality 2
    bag().sortCommonBagList();
    std::vector<std::pair<int, int>> order;
    for (std::size_t i = 0; i < bag().items(kBagCommon).size(); ++i) {
        const obj_bag_item& item = *bag().items(kBagCommon)[i];
        EXPECT_EQ(item.index, static_cast<int>(i));
        order.emplace_back(item.id, item.type == kItemEquip ? item.level : item.count);
    }
    // Plain items come before equipment, even item 7 of quality 1 before 1002 of quality 2. Among
    // the equipment higher quality leads, then higher LevelID (1011 before 1001), then higher
    // level (5 before 3).
    const std::vector<std::pair<int, int>> expected = {{4, 1}, {6, 5}, {7, 2}, {1002, 0}, {1011, 0}, {1001, 5}, {1001, 3}};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(sentCount("req_ptbag_sort"), 1);
    const req_ptbag_sort* const message = &last<req_ptbag_sort>();
    ASSERT_EQ(message->entries.size(), 7u);
    // The message has to be built after renumbering, since the key and the first text field both
    // hold the new index. Entry 6 is the level 3 piece that was put in slot 0.
    EXPECT_EQ(message->entries[0].key, 0);
    EXPECT_EQ(message->entries[0].value, "0|1|4|1|0|0|||");
    EXPECT_EQ(message->entries[6].value, "6|0|1001|1|0|3|||");

    put(kBagStar, 0, kItemStar, 101, 1, 2);  // quality 1, LevelID 1
    put(kBagStar, 4, kItemStar, 104, 1, 0);  // quality 4, LevelID 10
    put(kBagStar, 2, kItemStar, 111, 1, 7);  // quality 1, LevelID 1, level 7
    bag().sortXingzhouBagList();
    const req_xzbag_sort* const stars = &last<req_xzbag_sort>();
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->entries.size(), 3u);
    EXPECT_EQ(stars->entries[0].value, "0|4|104|1|0|0|||");
    EXPECT_EQ(stars->entries[1].value, "1|4|111|1|0|7|||");
    EXPECT_EQ(stars->entries[2].value, "2|4|101|1|0|2|||");
    bag().refreshAllBagItem(logic::kBagWornEquip);
    // The two messages are the two sorts; refreshing the worn equipment adds none.
    EXPECT_EQ(wire.size(), 2u);
}

TEST_F(BagTest, SlotRemovalsHandBackAndClearMarks) {
    put(logic::kBagRecast, 1, kItemEquip, 1001);
    bag().recastSourceIndex[1] = 12;
    put(logic::kBagCompose, 4, kItemStar, 101);
    bag().composeSourceIndex[4] = 3;
    EXPECT_EQ(bag().removeEquipChongzhuItemByIdx(0), nullptr);
    const logic::BagItemPtr recast = bag().removeEquipChongzhuItemByIdx(1);
    ASSERT_NE(recast, nullptr);
    EXPECT_EQ(recast->id, 1001);
    // Taking the item out must also set its mark back to -1, or the 12 would outlive the item it
    // belongs to.
    EXPECT_EQ(bag().recastSourceIndex, (std::vector<int>{-1, -1, -1}));
    EXPECT_NE(bag().removeXingzhouHechengItemByIdx(4), nullptr);
    EXPECT_EQ(bag().composeSourceIndex[4], -1);
    EXPECT_EQ(bag().removeXingzhouHechengItemByIdx(9), nullptr);
}

// --- grants ---

TEST_F(BagTest, GrantOfGoldOnly) {
    logic::BagGrant grant;
    // Starting at 10 shows that a grant adds to the caller's amount instead of replacing it: 10 +
    // 300 + 50 = 360.
    grant.gold = 10;
    bag().openBoxInfo({"{2,300,300}", "{2,50,50}"}, grant);
    EXPECT_EQ(grant.gold, 360);
    EXPECT_TRUE(grant.commonChanges.empty());
    EXPECT_TRUE(grant.starChanges.empty());
    EXPECT_TRUE(grant.newEquipment.empty());
    EXPECT_EQ(hero->gold, 10000);  // gained currency comes with the server's answer
}

TEST_F(BagTest, GrantStacksAndReportsEachSlotOnce) {
    put(kBagCommon, 0, kItemEquip, 1001);
    put(kBagCommon, 4, kItemPlain, 6, 2);
    logic::BagGrant grant;
    // Item 6 appears twice with another reward between, so slot 4 is touched twice. Its record is
    // updated, not appended again, and ends at 2 + 3 + 1 = 6. Records keep the order of first
    // change: slot 4, then slot 1, the lowest free one.
    bag().openBoxInfo({"{1,6,3}", "{1,7,1}", "{1,6,1}"}, grant);
    ASSERT_EQ(grant.commonChanges.size(), 2u);
    EXPECT_EQ(grant.commonChanges[0].key, 4);
    EXPECT_EQ(grant.commonChanges[0].value, "4|1|6|6|0|0|||");
    EXPECT_EQ(grant.commonChanges[1].key, 1);
    EXPECT_EQ(grant.commonChanges[1].value, "1|1|7|1|0|0|||");
    EXPECT_EQ(bag().items(kBagCommon).size(), 3u);
    EXPECT_TRUE(grant.notStored.empty());
}

TEST_F(BagTest, GrantOfEquipmentRollsPrefixesAndKeepsCopies) {
    engine::sys::queueLrand48({0, 0, 0, 0, 0, 0});
    logic::BagGrant grant;
    bag().openBoxInfo({"{0,1003,1}"}, grant);
    ASSERT_EQ(grant.newEquipment.size(), 1u);
    const obj_bag_item* const stored = bag().getCommonBagItemByIdx(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->prefix_ids.size(), 2u);
    // The grant holds a copy, with the same text but as a different object, so later changes to
    // the piece in the bag do not reach it.
    EXPECT_NE(grant.newEquipment[0].get(), stored);
    EXPECT_EQ(Bag::changeBagItemToString(*grant.newEquipment[0]), Bag::changeBagItemToString(*stored));
    ASSERT_EQ(grant.commonChanges.size(), 1u);
    EXPECT_EQ(grant.commonChanges[0].value, Bag::changeBagItemToString(*stored));
}

// A purchase or claim is refused whole when its items do not all fit: nothing is committed yet.
TEST_F(BagTest, AllOrNothingRefusesWhatDoesNotWhollyFit) {
    fillCommonBag(*hero, 149);
    put(kBagCommon, 149, kItemPlain, 6, 1);  // the bag is full; item 6 stacks
    bag().removeCommonBagItemByIdx(148);     // one slot free
    const std::string before = Bag::changeBagItemToString(*bag().getCommonBagItemByIdx(149));
    // Only the last piece is too much: gold needs no slot, item 6 grows from 1 to 5 in its stack,
    // and 1002 takes slot 148.
    const std::vector<logic::Reward> twoPieces = {
        {logic::kItemGold, 0, 500}, {kItemPlain, 6, 4}, {kItemEquip, 1002, 1}, {kItemEquip, 1001, 1}};
    logic::BagGrant grant;
    // The whole list has to be checked before anything is stored; otherwise the gold and the stack
    // would already be changed when the last piece is refused.
    EXPECT_FALSE(bag().grantRewards(twoPieces, grant));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Dialog38"}));
    EXPECT_EQ(bag().items(kBagCommon).size(), 149u);
    EXPECT_EQ(Bag::changeBagItemToString(*bag().getCommonBagItemByIdx(149)), before);
    EXPECT_EQ(grant.gold, 0);
    EXPECT_TRUE(grant.commonChanges.empty() && grant.newEquipment.empty() && grant.granted.empty());

    // One piece of equipment and a stacking item fit into the one free slot.
    ASSERT_TRUE(bag().grantRewards({twoPieces.begin(), twoPieces.end() - 1}, grant));
    EXPECT_EQ(grant.gold, 500);
    EXPECT_EQ(bag().getCommonBagItemByIdx(149)->count, 5);
    EXPECT_EQ(bag().getCommonBagItemByIdx(148)->id, 1002);
    EXPECT_TRUE(bag().isCommonBagFull());

    // A stack that would pass the int range does not fit either; a star item needs a free slot.
    bag().getCommonBagItemByIdx(149)->count = INT_MAX - 1;
    EXPECT_FALSE(bag().grantRewards({{kItemPlain, 6, 2}}, grant, nullptr));
    EXPECT_EQ(bag().getCommonBagItemByIdx(149)->count, INT_MAX - 1);
    for (int i = 0; i < logic::kBagSlots; ++i) {
        put(kBagStar, i, kItemStar, 101);
    }
    EXPECT_FALSE(bag().grantRewards({{kItemStar, 101, 1}}, grant, nullptr));
    EXPECT_EQ(bag().items(kBagStar).size(), 150u);
    // Passing null as the last argument keeps a refusal silent, so the single box is still the one
    // from the first refusal.
    EXPECT_EQ(boxes.size(), 1u);
}

// Committed rewards: currencies always, items in order while they fit, the rest named to the
// player and returned.
TEST_F(BagTest, WhatFitsGrantsAllItCanAndNamesTheRest) {
    struct Case {
        const char* name;
        int freeCommon;  // of the 150, with item 6 stacked in slot 149
        int freeStar;
        std::vector<std::string> rewards;
        std::vector<std::string> granted;  // as reward strings
        std::vector<std::string> notStored;
        int commonChanges;
        int starChanges;
        std::vector<std::string> boxes;
    };
    // In the one-slot case item 6 grows to 5 in its stack, 1002 takes the free slot, and the rest
    // comes back in list order. A single reward can be split as well: three pieces for two slots
    // give {0,1001,2} granted and {0,1001,1} not stored.
    const std::vector<Case> cases = {
        {"everything fits", 3, 1, {"{2,500,500}", "{1,6,4}", "{0,1002,1}", "{1,7,2}", "{4,101,1}"},
         {"{2,500,500}", "{1,6,4}", "{0,1002,1}", "{1,7,2}", "{4,101,1}"}, {}, 3, 1, {}},
        {"one slot: the stack and the first new item", 1, 0, {"{2,500,500}", "{1,6,4}", "{0,1002,1}", "{0,1001,1}", "{4,101,1}", "{1,7,2}"},
         {"{2,500,500}", "{1,6,4}", "{0,1002,1}"}, {"{0,1001,1}", "{4,101,1}", "{1,7,2}"}, 2, 0,
         {"Dialog52: Common mask x1, Common star of blood x1, Fresh fish x2"}},
        {"a full bag still stacks and takes the gold", 0, 0, {"{0,1002,3}", "{1,6,1}", "{2,70,70}"},
         {"{1,6,1}", "{2,70,70}"}, {"{0,1002,3}"}, 1, 0, {"Dialog52: Fine mask x3"}},
        {"rewards split by the free slots", 2, 2, {"{0,1001,3}", "{4,111,3}"}, {"{0,1001,2}", "{4,111,2}"},
         {"{0,1001,1}", "{4,111,1}"}, 2, 2, {"Dialog52: Common mask x1, Common star of attack x1"}},
    };
    // In text a gold reward repeats its amount in the id position, as in {2,500,500}, so both
    // numbers are filled from count here.
    const auto strings = [](const std::vector<logic::Reward>& rewards) {
        std::vector<std::string> out;
        for (const logic::Reward& r : rewards) {
            out.push_back(Battle::rewardString(r.type, r.type == logic::kItemGold ? r.count : r.id, r.count));
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework prepares the fixture once per test, not once per case, so SetUp is called
        // again to start each case with a fresh hero.
        SetUp();
        boxes.clear();
        // The filled slots and the stack in 149 must leave exactly freeCommon: for 3 free slots,
        // 146 + 1 = 147 are used.
        fillCommonBag(*hero, logic::kBagSlots - 1 - c.freeCommon);
        put(kBagCommon, 149, kItemPlain, 6, 1);
        for (int i = 0; i < logic::kBagSlots - c.freeStar; ++i) {
            put(kBagStar, i, kItemStar, 111);
        }
        logic::BagGrant grant;
        bag().openBoxInfo(c.rewards, grant);
        EXPECT_EQ(strings(grant.granted), c.granted);
        EXPECT_EQ(strings(grant.notStored), c.notStored);
        EXPECT_EQ(static_cast<int>(grant.commonChanges.size()), c.commonChanges);
        EXPECT_EQ(static_cast<int>(grant.starChanges.size()), c.starChanges);
        EXPECT_EQ(boxes, c.boxes);
        for (const logic::BagItemPtr& item : bag().items(kBagStar)) {
            EXPECT_GE(item->index, 0);
        }
        TearDown();
    }
}

// Counts and amounts from the server, the web service or the tables never overflow a sum.
TEST_F(BagTest, HugeCountsAndAmountsStayInTheIntRange) {
    put(kBagCommon, 0, kItemPlain, 6, INT_MAX - 5);
    logic::BagGrant grant;
    grant.gold = 1;
    bag().grantWhatFits({{logic::kItemGold, 0, INT_MAX}, {logic::kItemGold, 0, INT_MAX}, {logic::kItemGouyu, 0, INT_MAX},
                         {logic::kItemDaibi, 0, 3}, {kItemPlain, 6, 10}, {kItemEquip, 1001, INT_MAX}},
                        grant);
    EXPECT_EQ(grant.gold, INT_MAX);
    EXPECT_EQ(grant.gouyu, INT_MAX);
    EXPECT_EQ(grant.daibi, 3);
    EXPECT_EQ(bag().getCommonBagItemByIdx(0)->count, INT_MAX);
    EXPECT_EQ(bag().items(kBagCommon).size(), 150u) << "one piece a free slot, then the reward ends";
    // The stack has room for 5 of the 10, so 5 come back. The equipment fills the 149 free slots
    // and the remainder is returned as one entry; granting has to stop at the first refusal,
    // because trying each piece would loop about two billion times.
    ASSERT_EQ(grant.notStored.size(), 2u);
    EXPECT_EQ(grant.notStored[0].count, 5);
    EXPECT_EQ(grant.notStored[1].count, INT_MAX - 149);
    // The plain store refuses a stack past the range instead of wrapping it.
    EXPECT_EQ(bag().saveNewBagItem_Common(*bag().createBagItem(kItemPlain, 6, 1, 0, 0)), -1);
    EXPECT_EQ(bag().getCommonBagItemByIdx(0)->count, INT_MAX);
}

TEST_F(BagTest, DamagedRewardsAreSkipped) {
    logic::BagGrant grant;
    // Only the last reward is usable. The others have an unknown id or type, a count of 0 or less,
    // no content, or a currency this call does not accept. A bad entry must not end the list, or
    // the 2 pieces would be lost.
    bag().openBoxInfo({"{1,99999,3}", "{7,1,1}", "{1,6,0}", "{1,6,-4}", "{}", "{3,50,50}", "{1,6,2}"}, grant);
    EXPECT_EQ(bag().items(kBagCommon).size(), 1u);
    EXPECT_EQ(bag().getCommonBagItemByIdx(0)->count, 2);
    EXPECT_EQ(grant.gouyu, 0);  // chest rewards carry no gouyu

    logic::BagGrant gift;
    ASSERT_TRUE(bag().grantRewards({{logic::kItemGouyu, 0, 30}, {logic::kItemDaibi, 0, 7}, {logic::kItemGold, 0, 5}}, gift));
    EXPECT_EQ(gift.gouyu, 30);
    EXPECT_EQ(gift.daibi, 7);
    EXPECT_EQ(gift.gold, 5);
}
