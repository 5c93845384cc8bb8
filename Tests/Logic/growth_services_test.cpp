// Skills, artifacts, dishes and gift codes, and the balance rule of every answer these services
// and the bag, equipment and star-item services receive.
#include <gtest/gtest.h>

#include <functional>

#include "HeroFixture.h"
#include "Logic/Achieve.h"
#include "Logic/Activation.h"
#include "Logic/Bag.h"
#include "Logic/Cook.h"
#include "Logic/MessageRegistry.h"
#include "Logic/Shenqi.h"
#include "Logic/Skill.h"

class GrowthServicesTest : public HeroFixture {};

// Each list is checked against its own fixed length: five skill slots, eleven skill levels, seven
// artifacts and three dishes. A list of another length is replaced whole by defaults, not padded
// or cut.
TEST_F(GrowthServicesTest, LoginListsOfTheWrongLengthFallBack) {
    hero->getSkill()->initVecSkillPool({3, 4, 5, 6});
    EXPECT_EQ(hero->equippedSkills, (std::vector<int>{0, -1, -1, -1, -1}));
    hero->getSkill()->initSkillLevel(std::vector<int>(10, 4));
    EXPECT_EQ(hero->skillLevels, std::vector<int>(11, 1));
    // The two artifact lists are judged separately: six stages fall back to seven zeros, while the
    // seven stars beside them are kept.
    hero->getShenqi()->initShenqiLevel(std::vector<int>(6, 2), std::vector<int>(7, 3));
    EXPECT_EQ(hero->shenqiStages, std::vector<int>(7, 0));
    EXPECT_EQ(hero->shenqiStars, std::vector<int>(7, 3));
    // The same holds for dishes: two grades become three ones, and the three stars stay at 4.
    hero->getCook()->initCookLevel({2, 2}, {4, 4, 4});
    EXPECT_EQ(hero->cookGrades, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(hero->cookStars, (std::vector<int>{4, 4, 4}));
}

// A price above its balance refuses the whole request: no balance, level or rank changes and
// nothing is sent.
TEST_F(GrowthServicesTest, APriceNotCoveredRefusesTheRequest) {
    // 50 gold is less than both gold prices below, 100 for the skill and 60 for the artifact
    // upgrade.
    hero->gold = 50;
    const std::vector<int> levelsBefore = hero->skillLevels;
    const std::vector<int> ranksBefore = hero->shenqiStages;
    hero->getSkill()->reqSkillUpgrade(100, std::vector<int>(11, 2));
    EXPECT_EQ(hero->skillLevels, levelsBefore);
    // The gold part costs nothing here, so the refusal rests on gouyu alone: 2000 asked against a
    // balance of 1000.
    hero->getShenqi()->reqShenqiUnlock(0, 2000, std::vector<int>(7, 1), std::vector<int>(7, 1));
    hero->getShenqi()->reqShenqiUpgrade(60, nullptr, 0, std::vector<int>(7, 1), std::vector<int>(7, 1), false);
    EXPECT_EQ(hero->shenqiStages, ranksBefore);
    EXPECT_EQ(hero->gold, 50);
    EXPECT_EQ(hero->gouyu, 1000);
    EXPECT_TRUE(wire.empty());
}

// An accepted request changes the hero at once, without waiting for an answer, and sends the
// complete list as text in braces, not just the entry that changed.
TEST_F(GrowthServicesTest, SkillRequests) {
    Skill& skill = *hero->getSkill();
    skill.reqSkillFiton({0, 3, -1, -1, 7});
    EXPECT_EQ(hero->equippedSkills, (std::vector<int>{0, 3, -1, -1, 7}));
    EXPECT_EQ(last<req_skill_fiton>().skill_slots, "{0,3,-1,-1,7}");
    std::vector<int> levels(11, 1);
    levels[3] = 2;
    // The price is taken locally when the request is made: 10000 - 400 = 9600.
    skill.reqSkillUpgrade(400, levels);
    EXPECT_EQ(hero->gold, 9600);
    EXPECT_EQ(hero->skillLevels, levels);
    EXPECT_EQ(last<req_skill_upgrade>().skill_levels, "{1,1,1,2,1,1,1,1,1,1,1}");
    skill.saveNewSkill({3, 7});
    EXPECT_EQ(hero->newSkills, (std::vector<int>{3, 7}));
    EXPECT_EQ(last<req_skill_newunlock>().new_skills, "{3,7}");
    // Two slots instead of five and three levels instead of eleven are both refused. The wire
    // stays at three messages and the gold at 9600, so the length must be checked before the price
    // is taken.
    skill.reqSkillFiton({1, 2});
    skill.reqSkillUpgrade(100, {1, 2, 3});
    EXPECT_EQ(wire.size(), 3u);
    EXPECT_EQ(hero->gold, 9600);
}

// Artifact 0 carries attack 10 + 3 per step, artifact 1 ice attack 6 + 2 per step; formation 0
// adds attack 20 + 5 and ice attack 10 + 3 per step.
TEST_F(GrowthServicesTest, ArtifactBonusFollowsTheFormation) {
    Shenqi& shenqi = *hero->getShenqi();
    const std::vector<float> base = hero->totalProperty;
    // Artifacts 0 and 1 become rank 1 level 1, the first step, where the bonus is the base number
    // with no step added.
    std::vector<int> ranks = {1, 1, 0, 0, 0, 0, 0};
    std::vector<int> levels = {1, 1, 0, 0, 0, 0, 0};
    shenqi.reqShenqiUnlock(100, 20, ranks, levels);
    EXPECT_EQ(hero->gold, 9900);
    EXPECT_EQ(hero->gouyu, 980);
    EXPECT_EQ(hero->totalProperty, base);  // nothing carried yet

    // The first number is the formation and the other two are the artifacts carried in it. Index 1
    // of the totals is attack, 10 + 20 = 30 more, and index 6 is ice attack, 6 + 10 = 16 more.
    shenqi.saveShenqiSlot({0, 0, 1});
    EXPECT_FLOAT_EQ(total(1), base[1] + 10.0f + 20.0f);  // rank 1 level 1: the base numbers
    EXPECT_FLOAT_EQ(total(6), base[6] + 6.0f + 10.0f);
    EXPECT_EQ(last<req_shenqi_fiton>().artifact_slots, "{0,0,1}");
    const std::vector<float> carried = hero->totalProperty;
    // Saving the same formation again must leave the totals as they are; adding the bonus without
    // first taking the old one away would count it twice.
    shenqi.saveShenqiSlot({0, 0, 1});
    for (int i = 0; i < logic::kHeroPropertyCount; ++i) {
        EXPECT_FLOAT_EQ(total(i), carried[static_cast<std::size_t>(i)]);
    }

    // The stack of 3 lies under key 2. The upgrade uses 1, so the request reports the slot as it
    // is afterwards, with a count of 2.
    obj_bag_item* const soul = put(logic::kBagCommon, 2, logic::kItemPlain, 13, 3);
    levels[0] = 2;
    // Artifact 0 goes from level 1 to 2, which adds its own step of 3 attack. The formation's step
    // of 5 is not added while artifact 1 is still at level 1, and ice attack does not move.
    shenqi.reqShenqiUpgrade(250, soul, 1, ranks, levels, true);
    EXPECT_FLOAT_EQ(total(1), carried[1] + 3.0f);
    EXPECT_FLOAT_EQ(total(6), carried[6]);
    const req_shenqi_upgrade* const upgrade = &last<req_shenqi_upgrade>();
    EXPECT_EQ(upgrade->material.value, "2|1|13|2|0|0|||");
    EXPECT_EQ(upgrade->artifact_levels, "{2,1,0,0,0,0,0}");
    EXPECT_EQ(hero->gold, 9650);

    // Artifact 2 is not in the formation, so raising it to rank 1 level 4 is sent and paid for but
    // must not touch the totals.
    ranks[2] = 1;
    levels[2] = 4;
    const std::vector<float> beforeOther = hero->totalProperty;
    shenqi.reqShenqiUpgrade(50, nullptr, 0, ranks, levels, false);
    for (int i = 0; i < logic::kHeroPropertyCount; ++i) {
        EXPECT_FLOAT_EQ(total(i), beforeOther[static_cast<std::size_t>(i)]);
    }
    // An upgrade without a material sends key -1 in place of a bag slot.
    EXPECT_EQ(last<req_shenqi_upgrade>().material.key, -1);

    // The four calls below break one rule each, the last one by giving two entries where seven are
    // needed. None of them may send anything.
    const std::size_t sentBefore = wire.size();
    shenqi.saveShenqiSlot({0, 1, 1});   // the same artifact twice
    shenqi.saveShenqiSlot({5, 0, 1});   // no such formation
    shenqi.saveShenqiSlot({0, 0});
    shenqi.reqShenqiUnlock(0, 0, {1, 1}, {1, 1});
    EXPECT_EQ(wire.size(), sentBefore);

    // Emptying the formation has to bring back exactly the totals from before the first save. This
    // also proves that the step gained by the upgrade is removed, not only the bonus first added.
    shenqi.saveShenqiSlot({-1, -1, -1});
    for (int i = 0; i < logic::kHeroPropertyCount; ++i) {
        EXPECT_FLOAT_EQ(total(i), base[static_cast<std::size_t>(i)]) << i;
    }
}

// Dish 0 gives blood 20 at rank 1 star 1 and 40 at star 2.
TEST_F(GrowthServicesTest, CarriedDish) {
    Cook& cook = *hero->getCook();
    cook.initCookLevel({1, 1, 1}, {1, 1, 1});
    const std::vector<float> base = hero->totalProperty;
    // Returns true only when it put a dish on, so the second call returns false and dish 0 stays
    // carried.
    EXPECT_TRUE(cook.carryFirstDishIfNone());
    EXPECT_EQ(hero->carriedDish, 0);
    EXPECT_EQ(last<req_cooking_fiton>().carried_dish, 0);
    EXPECT_FLOAT_EQ(total(0), base[0] + 20.0f);
    EXPECT_FALSE(cook.carryFirstDishIfNone());
    // Carrying the dish that is already carried must not add its 20 blood a second time.
    cook.reqCookingFiton(0);
    EXPECT_FLOAT_EQ(total(0), base[0] + 20.0f);

    // The last argument is the index of the upgraded dish. Dish 1 rises to star 3 here, but the
    // bonus comes from dish 0, so blood stays the same.
    cook.reqCookingUpgrade({{4, ""}}, {1, 1, 1}, {1, 3, 1}, 1);  // not the carried dish
    EXPECT_FLOAT_EQ(total(0), base[0] + 20.0f);
    // The carried dish reaches star 2, and its new 40 replaces the old 20 instead of adding to it.
    cook.reqCookingUpgrade({{4, ""}}, {1, 1, 1}, {2, 3, 1}, 0);
    EXPECT_FLOAT_EQ(total(0), base[0] + 40.0f);
    const req_cooking_upgrade* const upgrade = &last<req_cooking_upgrade>();
    EXPECT_EQ(upgrade->dish_levels, "{2,3,1}");
    EXPECT_EQ(upgrade->materials.size(), 1u);

    // Changing dishes takes off the 40 of dish 0 before adding the 60 of dish 2; without that the
    // total would be 100 above the base.
    cook.reqCookingFiton(2);
    EXPECT_FLOAT_EQ(total(0), base[0] + 60.0f);
    const std::size_t sentBefore = wire.size();
    // Dish 7 does not exist, and the upgrade after it has lists of one entry instead of three.
    // Both are refused before anything is sent or the carried dish changes.
    cook.reqCookingFiton(7);
    cook.reqCookingUpgrade({}, {1}, {1}, 0);
    EXPECT_EQ(wire.size(), sentBefore);
    EXPECT_EQ(hero->carriedDish, 2);

    // The gains are only reported in the request. Local gold remains 10000 until an answer brings
    // the new balance.
    cook.reqCookingResult({{0, "0|1|6|2|0|0|||"}}, 300, 5);
    const req_cooking_result* const result = &last<req_cooking_result>();
    EXPECT_EQ(result->gold_gain, 300);
    EXPECT_EQ(result->gouyu_gain, 5);
    EXPECT_EQ(hero->gold, 10000);
}

TEST_F(GrowthServicesTest, GiftCodesReportTheirGrant) {
    Activation& gifts = *hero->getActivation();
    // Each gift is a type, an id and a count. The plain item and the star item go to different
    // bags, so each is reported as slot 0 of its own change list.
    EXPECT_TRUE(gifts.saveGifts({{logic::kItemPlain, 6, 3}, {logic::kItemStar, 101, 1}}).notStored.empty());
    const req_activation_save* message = &last<req_activation_save>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->gouyu_gain, 0);
    EXPECT_EQ(message->gold_gain, 0);
    EXPECT_EQ(message->daibi_gain, 0);
    ASSERT_EQ(message->common_changes.size(), 1u);
    EXPECT_EQ(message->common_changes[0].value, "0|1|6|3|0|0|||");
    ASSERT_EQ(message->star_changes.size(), 1u);
    EXPECT_EQ(message->star_changes[0].value, "0|4|101|1|0|0|||");
    EXPECT_TRUE(message->extra_changes.empty());

    gifts.saveGifts({{logic::kItemGouyu, 0, 50}, {logic::kItemGold, 0, 800}, {logic::kItemDaibi, 0, 9}});
    // Fetched again after each request, because the earlier pointer refers to the previous
    // message.
    message = &last<req_activation_save>();
    EXPECT_EQ(message->gouyu_gain, 50);
    EXPECT_EQ(message->gold_gain, 800);
    EXPECT_EQ(message->daibi_gain, 9);
    EXPECT_EQ(sentCount("req_activation_save"), 2);
    EXPECT_EQ(hero->gouyu, 1000);  // the balances come with the answers

    // The web service has used the code up: on a full bag the currencies and the stacking item
    // are still granted and reported, the player is told what was not kept.
    fillCommonBag(*hero, 150, 1);
    // Item 6 already has a stack of 3 under key 0, so 2 more make 5 without a new slot. The
    // equipment needs a slot of its own and finds none, so it alone ends up in notStored and in
    // the dialog.
    const logic::BagGrant grant =
        gifts.saveGifts({{logic::kItemEquip, 1001, 1}, {logic::kItemGold, 0, 40}, {logic::kItemPlain, 6, 2}});
    EXPECT_EQ(sentCount("req_activation_save"), 3);
    message = &last<req_activation_save>();
    EXPECT_EQ(message->gold_gain, 40);
    ASSERT_EQ(message->common_changes.size(), 1u);
    EXPECT_EQ(message->common_changes[0].value, "0|1|6|5|0|0|||");
    ASSERT_EQ(grant.notStored.size(), 1u);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Dialog52: Common mask x1"}));
}

// Every answer of these services: a spend may only lower the local balance, a gain takes the
// server's value; each applied answer posts the currency refresh; a refused answer does nothing.
TEST_F(GrowthServicesTest, AnswerBalanceTable) {
    enum Currency { Gold, Gouyu, Daibi };
    // A different server value per currency, so a field applied to the wrong balance shows.
    struct Values {
        int gold;
        int gouyu;
        int daibi;
        int of(Currency c) const { return c == Gold ? gold : c == Gouyu ? gouyu : daibi; }
    };
    struct Step {
        Currency currency;
        bool set;  // false: lower only
    };
    // deliver builds the row's answer with the given values and result code and passes it through
    // dispatch; steps names the balances that answer carries and the rule for each.
    struct Row {
        const char* name;
        std::function<void(const Values& values, int result)> deliver;
        std::vector<Step> steps;
    };
    const std::vector<Row> rows = {
        {"ack_equip_strengthen", [](const Values& v, int r) { ack_equip_strengthen m; m.result = r; m.gold = v.gold; logic::dispatchReceived(m); }, {{Gold, false}}},
        {"ack_equip_xilian", [](const Values& v, int r) { ack_equip_xilian m; m.result = r; m.gold = v.gold; logic::dispatchReceived(m); }, {{Gold, false}}},
        {"ack_equip_recast", [](const Values& v, int r) { ack_equip_recast m; m.result = r; m.gold = v.gold; logic::dispatchReceived(m); }, {{Gold, false}}},
        {"ack_equip_resolve", [](const Values& v, int r) { ack_equip_resolve m; m.result = r; m.gold = v.gold; logic::dispatchReceived(m); }, {{Gold, true}}},
        {"ack_xz_strengthen", [](const Values& v, int r) { ack_xz_strengthen m; m.result = r; m.gold = v.gold; logic::dispatchReceived(m); }, {{Gold, false}}},
        {"ack_skill_upgrade", [](const Values& v, int r) { ack_skill_upgrade m; m.result = r; m.gold = v.gold; logic::dispatchReceived(m); }, {{Gold, false}}},
        {"ack_shenqi_upgrade", [](const Values& v, int r) { ack_shenqi_upgrade m; m.result = r; m.gold = v.gold; logic::dispatchReceived(m); }, {{Gold, false}}},
        {"ack_shenqi_unlock", [](const Values& v, int r) { ack_shenqi_unlock m; m.result = r; m.gold = v.gold; m.gouyu = v.gouyu; logic::dispatchReceived(m); }, {{Gold, false}, {Gouyu, false}}},
        {"ack_cooking_result", [](const Values& v, int r) { ack_cooking_result m; m.result = r; m.gold = v.gold; m.gouyu = v.gouyu; logic::dispatchReceived(m); }, {{Gold, true}, {Gouyu, true}}},
        {"ack_activation_save", [](const Values& v, int r) { ack_activation_save m; m.result = r; m.gouyu = v.gouyu; m.gold = v.gold; m.daibi = v.daibi; logic::dispatchReceived(m); }, {{Gouyu, true}, {Gold, true}, {Daibi, true}}},
        {"ack_basecfg_prepareitems", [](const Values& v, int r) { ack_basecfg_prepareitems m; m.result = r; m.gouyu = v.gouyu; m.gold = v.gold; m.daibi = v.daibi; logic::dispatchReceived(m); }, {{Gouyu, true}, {Gold, true}, {Daibi, true}}},
    };
    int* const refreshes = watch("NOTIFY_REFRESHGOLDCOUNT");
    const auto balance = [this](Currency c) { return c == Gold ? hero->gold : c == Gouyu ? hero->gouyu : hero->daibi; };
    constexpr int kLocal = 500;
    for (const Row& row : rows) {
        // Both directions are needed to tell the rules apart. With gold at 700 a set balance
        // becomes 700 and a lower-only one stays at 500; at 300 both become 300.
        for (const int server : {kLocal + 200, kLocal - 200}) {
            const Values values{server, server + 3, server + 6};
            hero->gold = hero->gouyu = hero->daibi = kLocal;
            const int before = *refreshes;
            row.deliver(values, 0);
            // One refresh per answer, even when it carries three balances.
            EXPECT_EQ(*refreshes, before + 1) << row.name;
            for (const Step& step : row.steps) {
                const int value = values.of(step.currency);
                const int expected = step.set || value < kLocal ? value : kLocal;
                EXPECT_EQ(balance(step.currency), expected) << row.name << " server " << value;
            }
            // The balances are put back first, so that a refused answer which still applied its
            // values would show.
            hero->gold = hero->gouyu = hero->daibi = kLocal;
            row.deliver(values, 1);
            EXPECT_EQ(*refreshes, before + 1) << row.name;
            // The sum is enough here: the three server values lie all above or all below 500, so
            // wrongly applied ones could not cancel out.
            EXPECT_EQ(hero->gold + hero->gouyu + hero->daibi, 3 * kLocal) << row.name;
        }
    }
    // A set gold gain counts toward the gold achievement; a lowered spend does not.
    EXPECT_GT(hero->getAchieve()->getChengjiuCount(4), 0);
}
