/*
 * Checks the star item rules: where an item may be worn or composed, what wearing, strengthening
 * and taking off do to the hero's totals, and which messages they send. Items are placed straight
 * into a bag with put, the move is called through stars(), and the outcome is read from the hero,
 * the bag and the latest message of a type. The strengthening test is one chain: each stage starts
 * from what the one before left, so its steps can't be reordered. The refusal test needs the wire
 * to stay empty.
 */
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "Logic/Bag.h"
#include "Logic/Xingzhou.h"

using logic::kBagCompose;
using logic::kBagStar;
using logic::kBagWornStar;
using logic::kItemPlain;
using logic::kItemStar;

class StarItemTest : public HeroFixture {
protected:
    Xingzhou& stars() { return *hero->getXingzhou(); }
};

// Star items 101-105 raise blood (effect type 0), 111-115 attack (1), 121-125 defence (2).
TEST_F(StarItemTest, WhereAStarItemMayBeWorn) {
    struct Case {
        std::vector<std::pair<int, int>> worn;  // slot, star item id
        // Zero or more is the lowest free slot; with 0 and 2 taken by other effect types it is 1.
        // A full set of five gives -1.
        int expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{{3, 102}}, -2},  // the same effect type is already worn
        {{{0, 111}, {2, 121}}, 1},
        {{{0, 111}, {1, 121}, {2, 131}, {3, 141}, {4, 151}}, -1},
    };
    for (const Case& c : cases) {
        // Empties the slots of the previous case; a leftover 102 would turn the third case's 1
        // into -2.
        bag().removeXingzhouSlot();
        for (const auto& [slot, id] : c.worn) {
            put(kBagWornStar, slot, kItemStar, id);
        }
        // The cases wear 0, 1, 2 and 5 items, so the count is enough to name the one that failed.
        EXPECT_EQ(stars().isExistSameXingzhou(101), c.expected) << c.worn.size();
    }
}

TEST_F(StarItemTest, WhereAStarItemMayBeComposed) {
    struct Case {
        int mode;
        int id;
        std::vector<std::pair<int, int>> placed;
        int expected;
    };
    const Case cases[] = {
        {0, 105, {}, -3},                                // no breakthrough
        {2, 101, {}, -4},                                // no recast pool
        {0, 101, {{0, 111}, {1, 121}}, 2},
        {0, 101, {{1, 104}}, -2},                        // other quality and "LevelID"
        {1, 101, {{0, 111}, {1, 121}, {2, 131}}, -1},    // melting uses three slots
        {0, 101, {{0, 111}, {1, 121}, {2, 131}}, 3},
        {2, 103, {{0, 113}, {1, 123}, {2, 133}, {3, 143}, {4, 153}}, -1},
    };
    for (const Case& c : cases) {
        bag().removeXingzhouHecheng();
        // isCanHecheng takes just the item id, so the mode has to be on the hero before the call.
        hero->starComposeMode = c.mode;
        for (const auto& [slot, id] : c.placed) {
            put(kBagCompose, slot, kItemStar, id);
        }
        EXPECT_EQ(stars().isCanHecheng(c.id), c.expected) << "mode " << c.mode << " id " << c.id;
    }
}

TEST_F(StarItemTest, WearStrengthenAndTakeOff) {
    const std::vector<float> base = hero->totalProperty;
    // Starts 40 below full blood, so that any healing by the moves below would show at the end.
    hero->curBlood = base[0] - 40.0f;
    obj_bag_item* const blood = put(kBagStar, 6, kItemStar, 101, 1, 1);  // blood 60 at level 1
    stars().reqXingzhouClothing(blood, 2);
    const req_xz_clothing* message = &last<req_xz_clothing>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->off_slot, -1);
    EXPECT_EQ(message->on_bag_index, 6);
    // The first number is the place in the bag, the third the item id and the sixth the level,
    // which the strengthening below turns into 2.
    EXPECT_EQ(message->worn_entry.value, "2|4|101|1|0|1|||");
    EXPECT_EQ(message->bag_entry.key, -1);
    EXPECT_FLOAT_EQ(total(0), base[0] + 60.0f);
    EXPECT_FLOAT_EQ(hero->starProperty[0], 60.0f);
    EXPECT_EQ(message->star_property.text().substr(0, 3), "{60");
    EXPECT_EQ(bag().getXingzhouBagItemByIdx(6), nullptr);

    obj_bag_item* const dust = put(logic::kBagCommon, 3, kItemPlain, 11, 1);
    stars().reqXingzhouQianghua(bag().getXingzhouSlotItemByIdx(2), dust, 1, 100, true);
    // Level 2 gives 90 in place of the 60 of level 1, not on top of it, which would make 150.
    EXPECT_FLOAT_EQ(total(0), base[0] + 90.0f);
    EXPECT_FLOAT_EQ(hero->starProperty[0], 90.0f);
    EXPECT_EQ(hero->gold, 9900);
    const req_xz_strengthen* const strengthen = &last<req_xz_strengthen>();
    EXPECT_EQ(strengthen->worn_entry.value, "2|4|101|1|0|2|||");
    EXPECT_EQ(strengthen->material.key, 3);
    // The stack held one piece, so its place is reported with an empty text.
    EXPECT_EQ(strengthen->material.value, "");

    // An item that isn't worn gains its level without touching the totals. It also occupies index
    // 0, which sends the take-off below to index 1.
    obj_bag_item* const loose = put(kBagStar, 0, kItemStar, 111);
    const std::vector<float> before = hero->totalProperty;
    stars().reqXingzhouQianghua(loose, put(logic::kBagCommon, 4, kItemPlain, 11, 5), 2, 100, false);
    EXPECT_EQ(hero->totalProperty, before);
    EXPECT_EQ(last<req_xz_strengthen>().bag_entry.value, "0|4|111|1|0|1|||");

    stars().reqXingzhouTakeoff(bag().getXingzhouSlotItemByIdx(2));
    message = &last<req_xz_clothing>();
    EXPECT_EQ(message->off_slot, 2);
    EXPECT_EQ(message->bag_entry.key, 1);  // lowest free index
    EXPECT_EQ(message->bag_entry.value, "1|4|101|1|0|2|||");
    EXPECT_FLOAT_EQ(total(0), base[0]);
    EXPECT_FLOAT_EQ(hero->curBlood, base[0] - 40.0f);  // no healing by wearing and taking off
    EXPECT_FLOAT_EQ(hero->starProperty[0], 0.0f);
}

TEST_F(StarItemTest, RefusedMoves) {
    obj_bag_item* const first = put(kBagStar, 0, kItemStar, 101);
    put(kBagWornStar, 1, kItemStar, 111);
    stars().reqXingzhouClothing(first, 1);  // slot taken
    stars().reqXingzhouClothing(first, 5);  // no such slot
    stars().reqXingzhouClothing(nullptr, 0);
    EXPECT_TRUE(wire.empty());
    // Index 0 still holds the refused item, so filling from 1 leaves no room for the take-off.
    for (int i = 1; i < logic::kBagSlots; ++i) {
        put(kBagStar, i, kItemStar, 121);
    }
    stars().reqXingzhouTakeoff(bag().getXingzhouSlotItemByIdx(1));
    // One box in all: the three refused wears opened none, and the take-off opened this one.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Dialog38"}));
    EXPECT_NE(bag().getXingzhouSlotItemByIdx(1), nullptr);
    EXPECT_TRUE(wire.empty());
}

// Two worn items of one effect type (as a damaged save could hold) are taken off exactly.
TEST_F(StarItemTest, ClearingTakesOffWhatWasAdded) {
    const std::vector<float> base = hero->totalProperty;
    put(kBagWornStar, 0, kItemStar, 111);  // attack 4
    put(kBagWornStar, 1, kItemStar, 112);  // attack 8
    stars().addXingzhouEffectValue();
    EXPECT_FLOAT_EQ(total(1), base[1] + 12.0f);
    stars().clearXingzhouEffectValue();
    EXPECT_FLOAT_EQ(total(1), base[1]);
}

TEST_F(StarItemTest, ComposeReport) {
    obj_bag_item* const result = put(kBagStar, 8, kItemStar, 102);
    stars().reqXingzhouHecheng({{1, ""}, {2, ""}}, result);
    const req_xz_compose* const message = &last<req_xz_compose>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->consumed.size(), 2u);
    EXPECT_EQ(message->result_entry.value, "8|4|102|1|0|0|||");
    stars().reqXingzhouHecheng({}, nullptr);
    // Without a result item the entry gets index -1, the mark for no bag place.
    EXPECT_EQ(last<req_xz_compose>().result_entry.key, -1);
}
