/*
 * Tests how equipment acts on the hero: wearing, taking off, strengthening, rerolling prefixes,
 * recasting and breaking down. An accepted request changes bags, gold costs and property totals at
 * once and sends a message with the changed entries; the refused ones here send nothing. In a
 * message a key of -1 means that this side has no change, and an empty text under a real key means
 * that the slot was emptied. Expected totals are written as the bare hero's properties plus what
 * each piece contributes.
 */
#include <gtest/gtest.h>

#include <set>

#include "Engine/System.h"
#include "HeroFixture.h"
#include "Logic/Bag.h"
#include "Logic/Equip.h"

using logic::kBagCommon;
using logic::kBagWornEquip;
using logic::kItemEquip;
using logic::kItemPlain;

class EquipTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        base = hero->totalProperty;
    }
    Equip& equip() { return *hero->getEquip(); }
    void expectTotalIsBase() {
        for (int i = 0; i < logic::kHeroPropertyCount; ++i) {
            EXPECT_FLOAT_EQ(total(i), base[static_cast<std::size_t>(i)]) << "property " << i;
        }
    }
    // The totals of the bare hero, copied before a test wears anything, so that a contribution
    // left behind shows up as a difference.
    std::vector<float> base;
};

TEST_F(EquipTest, WearAndTakeOffWithASet) {
    hero->curBlood = base[0] - 100.0f;  // a wounded hero
    obj_bag_item* const mask = put(kBagCommon, 2, kItemEquip, 1004);  // slot 0, set 1, defence 18
    obj_bag_item* const armour = put(kBagCommon, 5, kItemEquip, 1104);  // slot 1, set 1, blood 180
    armour->prefix_ids = {11, 14};   // blood, all four elemental defences
    armour->prefix_values = {7, 5};

    equip().reqEquipClothing(nullptr, mask);
    const req_equip_clothing* message = &last<req_equip_clothing>();
    ASSERT_NE(message, nullptr);
    // No piece was named to come off and slot 0 was empty, so nothing returns to the bag. The worn
    // entry is keyed by equipment slot, and its text carries that index, 0, instead of the old bag
    // index 2.
    EXPECT_EQ(message->off_slot, -1);
    EXPECT_EQ(message->on_bag_index, 2);
    EXPECT_EQ(message->worn_entry.key, 0);
    EXPECT_EQ(message->worn_entry.value, "0|0|1004|1|0|0|||");
    EXPECT_EQ(message->bag_entry.key, -1);
    EXPECT_EQ(message->bag_entry.value, "");
    EXPECT_EQ(bag().getCommonBagItemByIdx(2), nullptr);
    EXPECT_FLOAT_EQ(total(2), base[2] + 18.0f);
    EXPECT_FLOAT_EQ(hero->setBonusProperty[0], 0.0f);  // one piece: no set bonus yet

    equip().reqEquipClothing(nullptr, armour);
    // The second piece of set 1 activates its bonus. The maximum blood then gains 180 from the
    // armour, 7 from prefix 11 and 150 from the set, 337 together, while prefix 14 adds its 5 to
    // properties 10 and 13 alike.
    EXPECT_FLOAT_EQ(hero->setBonusProperty[0], 150.0f);
    EXPECT_FLOAT_EQ(total(0), base[0] + 180.0f + 7.0f + 150.0f);
    EXPECT_FLOAT_EQ(total(10), base[10] + 5.0f);
    EXPECT_FLOAT_EQ(total(13), base[13] + 5.0f);
    EXPECT_FLOAT_EQ(hero->curBlood, base[0] - 100.0f + 180.0f);  // the main property; prefixes and sets raise the maximum only
    EXPECT_EQ(last<req_equip_clothing>().set_bonus_property.text().substr(0, 4), "{150");

    equip().reqEquipTakeoff(bag().getEquipSlotItemByIdx(1));
    message = &last<req_equip_clothing>();
    EXPECT_EQ(message->off_slot, 1);
    EXPECT_EQ(message->on_bag_index, -1);
    EXPECT_EQ(message->worn_entry.key, -1);
    // The armour came from bag slot 5 but returns to the lowest free one, 0, and its text still
    // carries both prefix lists.
    EXPECT_EQ(message->bag_entry.key, 0);
    EXPECT_EQ(message->bag_entry.value, "0|0|1104|1|0|0|{11,14}|{7,5}|");
    EXPECT_FLOAT_EQ(hero->setBonusProperty[0], 0.0f);
    EXPECT_FLOAT_EQ(total(0), base[0]);

    // Wearing and taking off again and again neither heals nor leaves a remainder.
    for (int round = 0; round < 3; ++round) {
        equip().reqEquipClothing(nullptr, bag().getCommonBagItemByIdx(0));
        equip().reqEquipTakeoff(bag().getEquipSlotItemByIdx(1));
    }
    equip().reqEquipTakeoff(bag().getEquipSlotItemByIdx(0));
    expectTotalIsBase();
    // Blood rises by 180 with each wearing of the armour and must fall by the same 180 with each
    // removal, so it ends where it began.
    EXPECT_FLOAT_EQ(hero->curBlood, base[0] - 100.0f);
    EXPECT_TRUE(bag().items(kBagWornEquip).empty());
    EXPECT_EQ(bag().items(kBagCommon).size(), 2u);
}

// Recomputing a set that stays active does not cost the blood its bonus holds.
TEST_F(EquipTest, ASetRecomputeKeepsFullBlood) {
    equip().reqEquipClothing(nullptr, put(kBagCommon, 0, kItemEquip, 1004));
    equip().reqEquipClothing(nullptr, put(kBagCommon, 1, kItemEquip, 1104));
    equip().reqEquipClothing(nullptr, put(kBagCommon, 2, kItemEquip, 1204));
    hero->curBlood = total(0);
    // Two pieces remain, so the bonus stays at 150. If the recompute took the bonus off and cut
    // the blood to the lower maximum before adding it back, the hero would end 150 short.
    equip().reqEquipTakeoff(bag().getEquipSlotItemByIdx(2));
    EXPECT_FLOAT_EQ(hero->setBonusProperty[0], 150.0f);
    EXPECT_FLOAT_EQ(total(0), base[0] + 180.0f + 150.0f);
    EXPECT_FLOAT_EQ(hero->curBlood, total(0));
}

TEST_F(EquipTest, SwappingWithAFullBagChangesNothing) {
    put(kBagWornEquip, 0, kItemEquip, 1001);
    fillCommonBag(*hero, 150);
    obj_bag_item* const other = bag().getCommonBagItemByIdx(3);
    other->id = 1011;
    // A swap needs a free bag slot up front, although the piece put on would leave one. The
    // refusal has to come before either item moves.
    equip().reqEquipClothing(bag().getEquipSlotItemByIdx(0), other);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Dialog38"}));
    EXPECT_TRUE(wire.empty());
    EXPECT_EQ(bag().getEquipSlotItemByIdx(0)->id, 1001);
    EXPECT_EQ(bag().getCommonBagItemByIdx(3)->id, 1011);
    equip().reqEquipTakeoff(bag().getEquipSlotItemByIdx(0));
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_NE(bag().getEquipSlotItemByIdx(0), nullptr);

    // With room, the slot's occupant comes off even when the caller named none.
    bag().removeCommonBagItemByIdx(149);
    equip().reqEquipClothing(nullptr, bag().getCommonBagItemByIdx(3));
    EXPECT_EQ(bag().getEquipSlotItemByIdx(0)->id, 1011);
    EXPECT_EQ(last<req_equip_clothing>().off_slot, 0);
    EXPECT_EQ(bag().items(kBagWornEquip).size(), 1u);
    EXPECT_EQ(bag().items(kBagCommon).size(), 149u);
}

TEST_F(EquipTest, StrengthenWornAndInTheBag) {
    obj_bag_item* const mask = put(kBagCommon, 1, kItemEquip, 1001, 1, 2);  // defence 11.7 at level 2
    equip().reqEquipClothing(nullptr, mask);
    EXPECT_FLOAT_EQ(total(2), base[2] + 11.7f);
    obj_bag_item* const ore = put(kBagCommon, 9, kItemPlain, 5, 2);
    // Strengthening a worn piece must replace its contribution, not add the new one on top:
    // defence goes from 11.7 at level 2 to 13 at level 3. Both pieces of ore are spent, so slot 9
    // is reported with an empty text.
    equip().reqEquipQianghua(bag().getEquipSlotItemByIdx(0), ore, 2, 300, true);
    EXPECT_EQ(hero->gold, 9700);
    EXPECT_FLOAT_EQ(total(2), base[2] + 13.0f);
    const req_equip_strengthen* message = &last<req_equip_strengthen>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->gold_cost, 300);
    EXPECT_EQ(message->material.key, 9);
    EXPECT_EQ(message->material.value, "");
    EXPECT_EQ(message->worn_entry.value, "0|0|1001|1|0|3|||");
    EXPECT_EQ(message->bag_entry.key, -1);
    EXPECT_EQ(bag().getCommonBagItemByIdx(9), nullptr);

    const std::vector<float> before = hero->totalProperty;
    obj_bag_item* const spare = put(kBagCommon, 4, kItemEquip, 1011);
    obj_bag_item* const more = put(kBagCommon, 8, kItemPlain, 5, 3);
    // The last argument says whether the piece is worn. With false the totals stay untouched and
    // the new level is reported in the bag entry; 3 ore less 1 leaves 2.
    equip().reqEquipQianghua(spare, more, 1, 100, false);
    EXPECT_EQ(hero->totalProperty, before);
    message = &last<req_equip_strengthen>();
    EXPECT_EQ(message->bag_entry.value, "4|0|1011|1|0|1|||");
    EXPECT_EQ(message->worn_entry.key, -1);
    EXPECT_EQ(message->material.value, "8|1|5|2|0|0|||");

    // No level past the last line of the table, no negative cost, no call without a material.
    spare->level = 10;
    const std::size_t sentBefore = wire.size();
    equip().reqEquipQianghua(spare, more, 1, 100, false);
    equip().reqEquipQianghua(bag().getEquipSlotItemByIdx(0), more, 1, -50, true);
    equip().reqEquipQianghua(spare, nullptr, 1, 100, false);
    EXPECT_EQ(wire.size(), sentBefore);
    EXPECT_EQ(spare->level, 10);
    // 9700 less the 100 of the accepted call; the three refused ones took nothing.
    EXPECT_EQ(hero->gold, 9600);
}

TEST_F(EquipTest, PrefixRollOnAFixedStream) {
    struct Case {
        int equipId;
        std::vector<long> draws;
        std::vector<int> ids;
        std::vector<int> values;
    };
    // Draws alternate between picking a prefix and rolling its value. In the second case the
    // largest draw takes the last of six, prefix 6, and 0 gives the low value 2; the next takes
    // the last of the remaining five, prefix 5, with the high value 4.
    const Case cases[] = {
        // One prefix of a percentage kind: pick 0.4 of six -> third entry (prefix 9, base 40),
        // value (2 + 0.5 x 6) / 100 x 40.
        {1212, {858993459, 1073741824}, {9}, {2}},
        // Largest draws pick the last entry; the pool shrinks, so the second pick differs.
        {1003, {2147483647, 0, 2147483647, 2147483647}, {6, 5}, {2, 4}},
        {1003, {0, 0, 0, 0}, {1, 2}, {2, 2}},
        {1001, {}, {}, {}},  // "PrefixSum" 0
    };
    for (const Case& c : cases) {
        engine::sys::reset();
        for (const long draw : c.draws) {
            engine::sys::queueLrand48({draw});
        }
        std::vector<int> ids;
        std::vector<int> values;
        Equip::calcEquipPrefixAndEffect(c.equipId, ids, values);
        EXPECT_EQ(ids, c.ids) << c.equipId;
        EXPECT_EQ(values, c.values) << c.equipId;
    }
    // Every roll names different prefixes.
    engine::sys::reset();
    for (int roll = 0; roll < 20; ++roll) {
        const logic::BagItemPtr item = bag().createBagItem(kItemEquip, 1005, 1, 0, 0);
        std::set<int> distinct(item->prefix_ids.begin(), item->prefix_ids.end());
        EXPECT_EQ(distinct.size(), 4u);  // "PrefixSum" 4 of a pool of six
        EXPECT_EQ(item->prefix_values.size(), 4u);
    }
}

TEST_F(EquipTest, RecastSlotRule) {
    struct Case {
        std::vector<std::pair<int, int>> placed;  // slot, equipment id
        int expected;
    };
    // The answer is the first free slot while the placed pieces match in quality and LevelID, -2
    // when one does not, and -1 when no slot is left. The ids may differ: 1101 and 1201 match
    // 1001.
    const Case cases[] = {
        {{}, 0},
        {{{0, 1002}}, -2},                        // another quality
        {{{1, 1011}}, -2},                        // another "LevelID"
        {{{0, 1001}}, 1},
        {{{0, 1001}, {1, 1101}, {2, 1201}}, -1},  // all three hold matching equipment
    };
    for (const Case& c : cases) {
        bag().removeEquipChongzhu();
        for (const auto& [slot, id] : c.placed) {
            put(logic::kBagRecast, slot, kItemEquip, id);
        }
        EXPECT_EQ(equip().isCanChongzhu(1001), c.expected) << c.placed.size();
    }
}

TEST_F(EquipTest, RerollRecastAndBreakdownRequests) {
    obj_bag_item* const mask = put(kBagCommon, 1, kItemEquip, 1001);
    mask->prefix_ids = {9};
    mask->prefix_values = {3};
    equip().reqEquipClothing(nullptr, mask);
    EXPECT_FLOAT_EQ(total(1), base[1] + 3.0f);
    equip().reqEquipXilianSave(bag().getEquipSlotItemByIdx(0), {14}, {5}, true);
    // Saving new prefixes must withdraw the old ones: property 1 loses the 3 from prefix 9, and
    // property 11 gains 5 from prefix 14.
    EXPECT_FLOAT_EQ(total(1), base[1]);
    EXPECT_FLOAT_EQ(total(11), base[11] + 5.0f);
    EXPECT_EQ(last<req_equip_xiliansave>().worn_entry.value, "0|0|1001|1|0|0|{14}|{5}|");
    // Two ids with one value cannot be paired, so the call is refused and the message count stays
    // at 1.
    equip().reqEquipXilianSave(bag().getEquipSlotItemByIdx(0), {14, 9}, {5}, true);  // damaged lists
    EXPECT_EQ(sentCount("req_equip_xiliansave"), 1);

    obj_bag_item* const stone = put(kBagCommon, 6, kItemPlain, 9, 4);
    equip().reqEquipXilian(stone, 1, 200);
    EXPECT_EQ(hero->gold, 9800);
    EXPECT_EQ(last<req_equip_xilian>().material.value, "6|1|9|3|0|0|||");

    obj_bag_item* const result = put(kBagCommon, 2, kItemEquip, 1002);
    // One of the four stones was spent above, and this recast uses the other 3, so slot 6 is
    // reported as emptied. Gold falls from 9800 to 9300.
    equip().reqEquipChongzhu({{3, ""}, {4, ""}}, stone, 3, result, 500);
    EXPECT_EQ(hero->gold, 9300);
    const req_equip_recast* const recast = &last<req_equip_recast>();
    EXPECT_EQ(recast->material.key, 6);
    EXPECT_EQ(recast->material.value, "");
    EXPECT_EQ(recast->consumed.size(), 2u);
    EXPECT_EQ(recast->result_entry.value, "2|0|1002|1|0|0|||");

    equip().reqEquipFenjie({{2, ""}}, {{0, "0|1|9|2|0|0|||"}}, 120);
    const req_equip_resolve* const resolve = &last<req_equip_resolve>();
    EXPECT_EQ(resolve->gold_gain, 120);
    EXPECT_EQ(resolve->material_gains.size(), 1u);
    EXPECT_EQ(hero->gold, 9300);  // the gain arrives with the answer
}
