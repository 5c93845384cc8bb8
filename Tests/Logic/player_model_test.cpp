/*
 * Checks the state kept in Player: its properties, blood, currencies, achievements, guide and
 * story flags, and the values stored on the device. The hero table gives baseProperty, from which
 * totalProperty starts; equipment, sets, star items, artifacts and dishes then add their shares to
 * the total and can take them off again. Current blood follows the total, so the blood tests
 * refresh the total first. Changes that the server must know of go out as requests, which the
 * tests find in sent or count by name.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Config/GameLevel.h"
#include "Config/HeroProperty.h"
#include "Logic/Achieve.h"
#include "Logic/Bag.h"
#include "Logic/Cook.h"
#include "Logic/Equip.h"
#include "Logic/HeroProperties.h"
#include "Logic/Shenqi.h"
#include "Logic/Xingzhou.h"
#include "LogicFixture.h"
#include "Net/Messages.h"

using logic::BagItemPtr;

namespace {

// Builds a single item, owned by the caller until it is moved into a bag. The two prefix lists run
// in parallel: the value at a position belongs to the id at the same position, and empty lists
// mean no prefixes.
BagItemPtr item(int index, int type, int id, int level, std::vector<int> prefixIds = {},
                std::vector<int> prefixValues = {}) {
    BagItemPtr made = std::make_unique<obj_bag_item>();
    made->index = index;
    made->type = type;
    made->id = id;
    made->count = 1;
    made->level = level;
    made->prefix_ids = std::move(prefixIds);
    made->prefix_values = std::move(prefixValues);
    return made;
}

}  // namespace

class PlayerModelTest : public LogicFixture {};

// The second call hands back the existing player. The timer is looked up by name and target
// together, so the check is for this very player.
TEST_F(PlayerModelTest, CreatePlayerTwiceGivesOnePlayerAndOneTimer) {
    Player* const first = EntityMgr::instance()->createPlayer();
    Player* const second = EntityMgr::instance()->createPlayer();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled("Player::onTimer", first));
    // Base vector from the hero table.
    ASSERT_EQ(first->baseProperty.size(), 36u);
    // Index 0 is the maximum blood, 1 attack, 2 defence and 10 the first of four elemental
    // defences; totalProperty uses the same numbering.
    EXPECT_FLOAT_EQ(first->baseProperty[0], 600.0f);
    EXPECT_FLOAT_EQ(first->baseProperty[1], 40.0f);
    EXPECT_FLOAT_EQ(first->baseProperty[2], 12.0f);
    EXPECT_FLOAT_EQ(first->baseProperty[10], 2.0f);
    EXPECT_FLOAT_EQ(first->baseProperty[15], 0.8f);
    EXPECT_FLOAT_EQ(first->baseProperty[16], 100.0f);
    EXPECT_FLOAT_EQ(first->heroBodySize.width, 80.0f);
}

// A player built over the table parts of another shares them, keeps them when the lender goes,
// and takes the same values from the hero row as a player that read the tables itself.
TEST_F(PlayerModelTest, PlayerSharesTheTablePartsOfAnother) {
    // Made outside EntityMgr, so the test holds this player itself and has to release it.
    Player* const lender = new Player();
    lender->initGameData();
    const HeroProperty* const hero = lender->getHeroProperty();
    const GameLevelList* const levels = lender->getGameLevelList();
    const std::size_t chapters = levels->chapters().size();
    // With no chapters, the count compared after the lender is gone would prove nothing.
    ASSERT_GT(chapters, 0u);

    Player* const borrower = EntityMgr::instance()->createPlayer(lender);
    EXPECT_EQ(borrower->getHeroProperty(), hero);
    EXPECT_EQ(borrower->getGameLevelList(), levels);
    // The borrower must hold its own reference to the tables, or the next line would read a list
    // that went with the lender.
    lender->release();
    EXPECT_EQ(borrower->getGameLevelList()->chapters().size(), chapters);

    // This player loads its own tables, so the level lists are different objects while the values
    // taken from the hero row must be equal.
    Player* const reader = new Player();
    reader->initGameData();
    EXPECT_NE(reader->getGameLevelList(), borrower->getGameLevelList());
    EXPECT_EQ(borrower->baseProperty, reader->baseProperty);
    EXPECT_FLOAT_EQ(borrower->heroBodySize.width, reader->heroBodySize.width);
    EXPECT_EQ(borrower->getHeroProperty()->blood, reader->getHeroProperty()->blood);
    reader->release();
}

// Every contributor adds its share to the total and takes exactly that share off again.
TEST_F(PlayerModelTest, PropertySumsOfEveryContributor) {
    Player& p = player();
    // An empty list sets the total to the base property alone.
    p.refreshVecTotalHeroProperty({});
    p.curBlood = 600.0f;
    // A copy, since totalProperty changes below; the end of the test compares against it.
    const std::vector<float> base = p.totalProperty;
    p.initVecTaozhuangProperty({});
    p.initVecHeroXingzhouProperty({});

    // Equipment: 1004 (defence 18 at level 0, set 1) with an ice-attack prefix of 5; 1104 (blood
    // 207 at level 1, set 1). Two pieces of set 1 reach its first threshold (blood 150).
    Bag& bag = *p.getBag();
    // Putting an item in the worn bag does not change the total; setEquipProperty() with true adds
    // the item's share, and with false takes it off.
    bag.addBagItem(logic::kBagWornEquip, item(0, 0, 1004, 0, {1}, {5}));
    bag.addBagItem(logic::kBagWornEquip, item(1, 0, 1104, 1));
    for (const BagItemPtr& worn : bag.items(logic::kBagWornEquip)) {
        p.getEquip()->setEquipProperty(*worn, true);
    }
    // The set bonus is worked out from the worn pieces, so both must be in the bag by now.
    // Clearing first takes off an earlier bonus, so that it cannot be counted twice.
    p.getEquip()->clearTaozhuangStatus();
    p.getEquip()->addTaozhuangStatus();
    EXPECT_FLOAT_EQ(p.setBonusProperty[0], 150.0f);
    EXPECT_FLOAT_EQ(p.setBonusProperty[1], 0.0f);  // the 4-piece line is not reached

    // Star item 101 at level 1: blood 60.
    bag.addBagItem(logic::kBagWornStar, item(0, 4, 101, 1));
    p.getXingzhou()->addXingzhouEffectValue();
    EXPECT_FLOAT_EQ(p.starProperty[0], 60.0f);

    // Artifacts 0 (rank 2, level 3: attack 10 + 12 x 3) and 1 (rank 1, level 1: ice attack 6),
    // formation 0 with step ceil(3 / 2) - 1 = 1: attack 20 + 5, ice attack 10 + 3.
    p.shenqiStages = {2, 1, 0, 0, 0, 0, 0};
    // Stages hold the ranks and stars the levels, both indexed by artifact, so artifact 0 is rank
    // 2, level 3.
    p.shenqiStars = {3, 1, 0, 0, 0, 0, 0};
    p.shenqiSlots = {0, 0, 1};
    p.getShenqi()->refreshShenqiPropertyValue();

    // Dish 0 at rank 2, star 3: blood 120.
    p.getCook()->initCookLevel({2, 1, 1}, {3, 1, 1});
    p.carriedDish = 0;
    p.getCook()->refreshCookPropertyValue(0);

    // The terms are base, equipment, set, star item and dish, 1137 together. Attack gets 46 from
    // artifact 0 and 25 from the formation; ice attack gets 5 from the prefix, 6 from artifact 1
    // and 13 from the formation.
    EXPECT_FLOAT_EQ(p.totalProperty[0], 600 + 207 + 150 + 60 + 120);
    EXPECT_FLOAT_EQ(p.totalProperty[1], 40 + 46 + 25);
    EXPECT_FLOAT_EQ(p.totalProperty[2], 12 + 18);
    EXPECT_FLOAT_EQ(p.totalProperty[6], 5 + 6 + 13);
    // Equipment and star items with blood raise the current blood too; sets and dishes do not.
    EXPECT_FLOAT_EQ(p.curBlood, 600 + 207 + 60);

    // The removals need not run in the reverse order of the additions, but what each share is
    // worked out from must be unchanged. The worn items therefore stay in the bag, as
    // setEquipProperty() reads them again to know what to take off.
    p.getCook()->clearCookPropertyValue();
    p.getShenqi()->clearShenqiPropertyValue();
    p.getXingzhou()->clearXingzhouEffectValue();
    p.getEquip()->clearTaozhuangStatus();
    for (const BagItemPtr& worn : bag.items(logic::kBagWornEquip)) {
        p.getEquip()->setEquipProperty(*worn, false);
    }
    for (std::size_t i = 0; i < base.size(); ++i) {
        EXPECT_FLOAT_EQ(p.totalProperty[i], base[i]) << "property " << i;
    }
    // The contributors' own lists must return to zero too, or a later removal would take off a
    // share that is no longer in the total.
    EXPECT_EQ(p.starProperty, std::vector<float>(12, 0.0f));
    EXPECT_EQ(p.setBonusProperty, std::vector<float>(22, 0.0f));
}

// A kind can raise one property, several or none. Unknown kinds are not treated alike: prefix 99
// falls back to ice attack, while set 40 has no target. Index 36 is one past the last property,
// 35, and has none either.
TEST_F(PlayerModelTest, KindMapsCoverTheSpecialKinds) {
    struct Case {
        const char* what;
        logic::PropertyTargets targets;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"prefix 14: all elemental defences", logic::targetsOfEquipPrefixType(14), {10, 11, 12, 13}},
        {"prefix 11: max blood", logic::targetsOfEquipPrefixType(11), {0}},
        {"prefix 18: gold bonus", logic::targetsOfEquipPrefixType(18), {17}},
        {"prefix 36: regeneration", logic::targetsOfEquipPrefixType(36), {35}},
        {"prefix 99: ice attack", logic::targetsOfEquipPrefixType(99), {6}},
        {"set 13: nothing", logic::targetsOfSetBonusKind(13), {}},
        {"set 20: damage bonus", logic::targetsOfSetBonusKind(20), {34}},
        {"set 21: all elemental defences", logic::targetsOfSetBonusKind(21), {10, 11, 12, 13}},
        {"set 40: nothing", logic::targetsOfSetBonusKind(40), {}},
        {"star 11: all elemental defences", logic::targetsOfStarEffectType(11), {10, 11, 12, 13}},
        {"star 4: fire attack", logic::targetsOfStarEffectType(4), {7}},
        {"index 36: nothing", logic::targetsOfPropertyIndex(36), {}},
    };
    for (const Case& c : cases) {
        // Only the first count entries of the target array are meaningful.
        std::vector<int> got(c.targets.index, c.targets.index + c.targets.count);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(PlayerModelTest, TotalRefreshPadsClampsAndLowersBlood) {
    Player& p = player();
    p.curBlood = 500.0f;
    // Twenty values leave sixteen to be padded with 0 to reach 36. The -4 is raised to 0, and the
    // new maximum of 300 pulls the current blood down from 500.
    std::vector<float> list(20, 1.0f);
    list[0] = 300.0f;
    list[5] = -4.0f;
    p.refreshVecTotalHeroProperty(list);
    ASSERT_EQ(p.totalProperty.size(), 36u);
    EXPECT_FLOAT_EQ(p.totalProperty[5], 0.0f);
    EXPECT_FLOAT_EQ(p.totalProperty[35], 0.0f);
    EXPECT_FLOAT_EQ(p.curBlood, 300.0f);

    // In the town with a HUD the blood becomes the new maximum and the bar is redrawn.
    float barBlood = -1.0f;
    // Both answers are needed for the town case: a HUD is present and the current scene is 3.
    // barBlood starts at -1, a value no redraw would give, so a missing event shows.
    logic::screenPort().hasHud = [] { return true; };
    logic::screenPort().currentSceneId = [] { return 3; };
    screenEvents.observe(HERO_BLOOD_CHANGED, [&barBlood](const HeroBlood& bar) { barBlood = bar.blood; });
    // Well below the maximum, to show that the refresh in town fills the blood up and does not
    // merely cap it.
    p.curBlood = 10.0f;
    p.refreshVecTotalHeroProperty(list);
    EXPECT_FLOAT_EQ(p.curBlood, 300.0f);
    EXPECT_FLOAT_EQ(barBlood, 300.0f);
}

TEST_F(PlayerModelTest, PropertyAchievementsAreRaisedToTheValue) {
    Player& p = player();
    // Sizes the list of counts before one of them is set.
    p.getAchieve()->initChengjiuCount(std::vector<int>(30, 0));
    p.getAchieve()->setChengjiuCount(13, 100);
    std::vector<float> list(36, 0.0f);
    // Attack feeds achievement 13. The count is raised from 100 to the value with its fraction
    // dropped, 120, and not increased by it.
    list[1] = 120.5f;
    p.refreshVecTotalHeroProperty(list);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(13), 120);
}

// A balance or gain at the ends of the int range from the server counts toward its achievement
// held to the int range, never wrapped round.
TEST_F(PlayerModelTest, CurrencyGainsAtTheEndsOfTheRangeAreHeldToIt) {
    Player& p = player();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Going from the lowest int to 0 is a gain of 2147483648, one more than an int can hold, so
    // the count stops at the highest int.
    p.gold = kMin;
    p.refreshGoldCount(0);
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(4), kMax);
    // The count is already at its limit, and a further gain has to leave it there.
    p.refreshGoldCount(kMax);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(4), kMax);

    // From -1 to the highest int is again one more than the range, this time for achievement 6.
    p.daibi = -1;
    p.refreshDaibiCount(kMax);
    EXPECT_EQ(p.daibi, kMax);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(6), kMax);
}

TEST_F(PlayerModelTest, CurrencySetVersusOnlyLower) {
    Player& p = player();
    p.gold = 100;
    p.daibi = 50;
    p.gouyu = 70;

    // A lower balance is simply set; only a rise counts toward an achievement and sends a request.
    p.refreshGoldCount(90);
    EXPECT_EQ(p.gold, 90);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 0);
    // The gain is measured from the last balance: 130 - 90 = 40, not 30 from the first one.
    p.refreshGoldCount(130);
    EXPECT_EQ(p.gold, 130);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 1);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(4), 40);
    p.refreshDaibiCount(55);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(6), 5);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 2);
    // A rise in gouyu has no achievement to feed, so the number of requests stays at 2.
    p.refreshGouyuCount(200);
    EXPECT_EQ(p.gouyu, 200);
    EXPECT_EQ(sentCount("req_achieve_refurbish"), 2);

    // The argument is the balance after the cost and not the price. A balance above the one held
    // is ignored, so all three currencies keep their values here.
    p.refreshGoldCountforCost(500);
    p.refreshGouyuCountforCost(300);
    p.refreshDaibiCountforCost(60);
    EXPECT_EQ(p.gold, 130);
    EXPECT_EQ(p.gouyu, 200);
    EXPECT_EQ(p.daibi, 55);
    // These are lower than the balances held, so they are taken as they are: gold becomes 10, not
    // 130 - 10.
    p.refreshGoldCountforCost(10);
    p.refreshGouyuCountforCost(20);
    p.refreshDaibiCountforCost(30);
    EXPECT_EQ(p.gold, 10);
    EXPECT_EQ(p.gouyu, 20);
    EXPECT_EQ(p.daibi, 30);
}

TEST_F(PlayerModelTest, AchievementTiers) {
    Player& p = player();
    int* const marks = watch("NOTIFY_CHANGETANHAO");
    // Row 0's thresholds are 10|100|1000.
    p.chengjiuLogic(0, 9);
    EXPECT_EQ(*marks, 0);
    p.chengjiuLogic(0, 1);
    EXPECT_EQ(*marks, 1);
    EXPECT_EQ(p.getAchieve()->getIsGetChengjiu(0), 1);
    EXPECT_EQ(p.getAchieve()->getAchieverLevel(0), 1);
    p.chengjiuLogic(0, 50);  // claimable: not counted
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(0), 10);
    // State 2 stands for a claimed reward, after which counting goes on toward the next tier.
    p.getAchieve()->setIsGetChengjiu(0, 2);
    p.getAchieve()->setAchieverLevel(0, 1);
    // 10 + 89 = 99 is one short of 100. Had the 50 above been counted, this call would already
    // have raised the second mark.
    p.chengjiuLogic(0, 89);
    EXPECT_EQ(*marks, 1);  // level 2 counts toward 100
    p.chengjiuLogic(0, 1);
    EXPECT_EQ(*marks, 2);
    p.chengjiuLogic(999, 1);  // no such row: ignored
}

TEST_F(PlayerModelTest, GuideStatusGrowsAndSendsTheWholeList) {
    Player& p = player();
    // Setting index 5 in an empty list fills the five places before it with 0, and the request
    // carries the list as a whole.
    p.setGameGuideStatus(5, true);
    EXPECT_EQ(p.guideStatus, (std::vector<int>{0, 0, 0, 0, 0, 1}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "req_basecfg_GameGuideStatus");
    EXPECT_NE(sent[0].text.find("{0,0,0,0,0,1}"), std::string::npos) << sent[0].text;
    // The message is kept while offline.
    EXPECT_FALSE(sent[0].dropWhenOffline);
    EXPECT_TRUE(p.getGameGuideStatus(5));
    EXPECT_FALSE(p.getGameGuideItemStatus(3));
    // A negative index reads as false.
    EXPECT_FALSE(p.getNextStoryIDStatus(-1));
    p.setNextStoryIDStatus(-2, true);  // refused, nothing grows
    EXPECT_TRUE(p.storyStatus.empty());
}

TEST_F(PlayerModelTest, ChestLists) {
    Player& p = player();
    // changeBoxInfo() joins the entries with "|", without a separator at the end; an empty list
    // gives an empty text.
    EXPECT_EQ(Player::changeBoxInfo({"a", "b"}), "a|b");
    EXPECT_EQ(Player::changeBoxInfo({}), "");
    EXPECT_TRUE(p.getGoodBoxInfo().empty());
    // Only the second text holds the chests: it is split at "|" and the first one is left out of
    // the result.
    p.commonBoxInfo = {"{1,2,3}", "{0,1005,1}|{1,20001,3}"};
    EXPECT_EQ(p.getCommonBoxInfo(), (std::vector<std::string>{"{0,1005,1}", "{1,20001,3}"}));
}

TEST_F(PlayerModelTest, FirstLoginBloodIsHalvedOnce) {
    Player& p = player();
    p.refreshVecTotalHeroProperty({});
    // A stored blood of 0 means full blood, 600 here, and the first login halves it. That call
    // also clears the first-login flag, so the same call below gives the whole 600.
    p.initCurrHeroBlood(0.0f);
    EXPECT_FLOAT_EQ(p.curBlood, 300.0f);
    EXPECT_FALSE(p.getIsFirstLogin());
    p.initCurrHeroBlood(0.0f);
    EXPECT_FLOAT_EQ(p.curBlood, 600.0f);
    // A blood above 0 is taken as stored.
    p.initCurrHeroBlood(42.0f);
    EXPECT_FLOAT_EQ(p.curBlood, 42.0f);
}

// The eighteen device-local values: their keys, defaults, and persistence across a restart.
TEST_F(PlayerModelTest, PersistedFlagsSurviveARestart) {
    // One row per value: the storage key, the getter and setter as member pointers, and what the
    // getter gives before anything is saved. A value added to Player needs a row here to be
    // covered.
    struct IntFlag {
        const char* key;
        int (Player::*get)() const;
        void (Player::*save)(int);
        int fallback;
    };
    struct BoolFlag {
        const char* key;
        bool (Player::*get)() const;
        void (Player::*save)(bool);
        bool fallback;
    };
    const std::vector<IntFlag> ints = {
        {"JiaoyisuoRefreshTime", &Player::getJiaoyisuoRefreshTime, &Player::saveJiaoyisuoRefreshTime, 0},
        {"LiaoLiCount", &Player::getLiaoLiCount, &Player::saveLiaoLiCount, 3},
        {"LiaolidianRefreshTime", &Player::getLiaoLiDianRefreshTime, &Player::saveLiaoLiDianRefreshTime, 0},
        {"LiaolidianLastPlayTime", &Player::getlastPlayTime, &Player::setlastPlayTime, 0},
        {"ChatRefreshTime", &Player::getChatRefreshTime, &Player::saveChatRefreshTime, 0},
        {"InteractionRefreshTime", &Player::getInteractionRefreshTime, &Player::saveInteractionRefreshTime, 0},
        {"PetClickAchieveTime", &Player::getPetClickAchieveTime, &Player::savePetClickAchieveTime, 0},
        {"PetFoodTime", &Player::getPetFoodTime, &Player::savePetFoodTime, 0},
        {"PetStopTime", &Player::getPetStopTime, &Player::savePetStopTime, 0},
        {"PetToStopTime", &Player::getPetToStopTime, &Player::savePetToStopTime, 0},
    };
    const std::vector<BoolFlag> bools = {
        {"AutoShowJiushenHelp", &Player::getAutoShowJiushenHelp, &Player::saveAutoShowJiushenHelp, true},
        {"AutoShowLaojinyuHelp", &Player::getAutoShowLaojinyuHelp, &Player::saveAutoShowLaojinyuHelp, true},
        {"AutoShowTouHuHelp", &Player::getAutoShowTouHuHelp, &Player::saveAutoShowTouHuHelp, true},
        {"AutoShowLiaolidianHelp", &Player::getAutoShowLiaolidianHelp, &Player::saveAutoShowLiaolidianHelp, true},
        {"AutoShowPetHelp", &Player::getAutoShowPetHelp, &Player::saveAutoShowPetHelp, true},
        {"ShowedFirstStoryStatus", &Player::getShowedFirstStoryStatus, &Player::saveShowedFirstStoryStatus, false},
        {"IsFirstLogin", &Player::getIsFirstLogin, &Player::saveIsFirstLogin, true},
        {"AutoShowWLHelp", &Player::getAutoShowWLHelp, &Player::saveAutoShowWLHelp, true},
    };
    Player& p = player();
    // The defaults have to be read before the first save, as the saves below replace them.
    for (const IntFlag& flag : ints) {
        EXPECT_EQ((p.*flag.get)(), flag.fallback) << flag.key;
    }
    for (const BoolFlag& flag : bools) {
        EXPECT_EQ((p.*flag.get)(), flag.fallback) << flag.key;
    }
    // Each flag gets a number of its own, from 1001 up, so two flags sharing one key would be
    // noticed.
    int value = 1000;
    for (const IntFlag& flag : ints) {
        (p.*flag.save)(++value);
    }
    // Saving the opposite of the default makes a lost save visible, since it would read as the
    // default.
    for (const BoolFlag& flag : bools) {
        (p.*flag.save)(!flag.fallback);
    }
    // A restart without any further flush: the saves flushed already.
    engine::UserDefault::getInstance()->reload();
    engine::UserDefault* const store = engine::UserDefault::getInstance();
    // The count starts over and the rows are walked in the same order, so each flag meets the
    // number it was saved with.
    value = 1000;
    for (const IntFlag& flag : ints) {
        ++value;
        EXPECT_EQ((p.*flag.get)(), value) << flag.key;
        // Reading the store by key as well pins the key itself: if it were renamed, values already
        // on devices would no longer be found. The -1 was never saved, so a missing key cannot
        // pass.
        EXPECT_EQ(store->getIntegerForKey(flag.key, -1), value) << flag.key;
    }
    for (const BoolFlag& flag : bools) {
        EXPECT_EQ((p.*flag.get)(), !flag.fallback) << flag.key;
        // A missing key would give the default here, the opposite of the expected value.
        EXPECT_EQ(store->getBoolForKey(flag.key, flag.fallback), !flag.fallback) << flag.key;
    }
}
