// The settlement of a cleared level over the sample data: every level of chapter 1 (its three
// parts, rest stops, loading relays, the chapter's end), the dungeons and the martial trial, the
// rewards on pinned draws, a nearly full bag and malformed reward rows.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "../Logic/ServiceFixture.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Engine/FileUtils.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Engine/System.h"
#include "GUI/Notifications.h"
#include "GUI/Play/Rules/HeroLevelUp.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/Rules/SettlementRewards.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/HeroProperties.h"
#include "Logic/Mission.h"

using play::NextKind;

namespace {

// Enough draws of one value for any settlement of the sample data.
void pinDraws(float r) {
    // Sixteen is headroom rather than an expected count: the test of level 3 scripts only nine
    // values for a level and its part together. Tests that care which draw goes where queue their
    // own list instead.
    for (int i = 0; i < 16; ++i) {
        engine::sys::queueRandom01({r});
    }
}

// The document copies the strings it parses, so the text need not outlive the call, and it is
// moved out to the caller. A parse error stays inside the document, so callers assert
// HasParseError before they use the row.
rapidjson::Document parse(const char* json) {
    rapidjson::Document doc;
    doc.Parse(json);
    return doc;
}

}  // namespace

// Starts a test at chapter 1 with nothing cleared, chapter 2 still locked and a 10 % gold bonus,
// and records the requests that a settlement sends.
class SettlementTest : public ServiceFixture {
protected:
    // Tests that loop over cases call SetUp and TearDown themselves around each case, on top of
    // the calls gtest makes. Both therefore run twice in a row at the ends of such a test and must
    // tolerate it, and state set here must be assigned rather than added to.
    void SetUp() override {
        ServiceFixture::SetUp();
        // Requests recorded before this point are dropped, so the counts in a test cover only what
        // its own settlement sends.
        sent.clear();
        wire.clear();
        Player& p = player();
        // Zeroing the whole list leaves the gold bonus as the only property that can change a
        // reward. The bonus is a percentage: 10 turns 60 gold into 66.
        p.totalProperty.assign(logic::kHeroPropertyCount, 0.0f);
        p.totalProperty[logic::kPropGoldBonus] = 10.0f;
        p.getBattle()->saveCurrGameChapter(1);
        // The list is indexed by chapter, so its first entry belongs to no chapter: chapter 1
        // stands at 0 and chapter 2 at -1, which means not unlocked yet.
        p.getBattle()->initGameChapterLevel({0, 0, -1, -1, -1, -1});
        // 99 is a marker for chapter 1 that no clear would write: a clear inside a part must leave
        // it alone, while the end of a part replaces it with -1.
        p.getBattle()->initInChapterSaveLevelId({-1, 99});
    }

    Player& p() { return player(); }
    Battle& battle() { return *player().getBattle(); }
};

// --- main chapters: every level of chapter 1 on its first clear ---

struct MainCase {
    int level;
    NextKind next;
    float delay;
    // -1 when the result screen follows, since no scene is named for it.
    int scene;
    // Exactly one of the two chest lists gains an entry: the good one when this is set, the common
    // one otherwise.
    bool goodChest;
    bool partComplete;
    std::vector<int> tips;
    // The following level while the part goes on, -1 once the part has ended.
    int nextLevelId;
    int savedLevelId;
    // The mission completed by this clear, or -1 for none; an index of 0 or more also means that
    // one mission request is sent.
    int missionIndex;
    int currentChapterAfter;
    // The rest stop reached at the end of a part, or -1. Level 6 sets it although the result
    // screen comes first.
    int restLevelAfter;
};

TEST_F(SettlementTest, EveryLevelOfChapterOneOnItsFirstClear) {
    // The parts are levels 1 to 3, 4 to 6 and 7 to 8. Levels inside a part relay to the next one;
    // the three ends differ: level 3 goes straight to a rest stop, level 6 shows the result screen
    // before its rest stop, and level 8 also ends the chapter, so the current chapter becomes 2.
    const std::vector<MainCase> cases = {
        {1, NextKind::LoadingRelay, 3.0f, 6, false, false, {}, 2, 99, -1, 1, -1},
        {2, NextKind::LoadingRelay, 3.0f, 6, false, false, {1, 4}, 3, 99, -1, 1, -1},
        {3, NextKind::RestStop, 2.0f, 5, true, true, {2}, -1, -1, 0, 1, 1},
        {4, NextKind::LoadingRelay, 3.0f, 6, false, false, {3}, 5, 99, -1, 1, -1},
        {5, NextKind::LoadingRelay, 3.0f, 6, false, false, {5}, 6, 99, -1, 1, -1},
        // The part's rest stop follows the result screen and its chest.
        {6, NextKind::ResultScreen, 1.0f, -1, true, true, {6, 7}, -1, -1, -1, 1, 2},
        {7, NextKind::LoadingRelay, 3.0f, 6, false, false, {}, 8, 99, -1, 1, -1},
        {8, NextKind::ResultScreen, 1.0f, -1, true, true, {9}, -1, -1, -1, 2, -1},
    };
    for (const MainCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        // The stored level is one below the level being cleared, which is what makes this a first
        // clear.
        battle().setGameChapterLevel(1, c.level - 1);
        p().nextLevelId = c.level;
        // One old entry shows what happens to the list. Inside a part it stays, so the size is 1;
        // at a rest stop the part's rewards replace it and are granted, so the size is 0; before
        // the result screen several new entries wait there.
        p().getBattle()->pendingRewards = {"{2,1,1}"};
        pinDraws(0.5f);

        const play::Settlement s = play::LevelSettlement(p()).settle(0);

        EXPECT_TRUE(s.settled);
        EXPECT_EQ(s.next.kind, c.next);
        EXPECT_FLOAT_EQ(s.next.delay, c.delay);
        EXPECT_EQ(s.next.scene, c.scene);
        EXPECT_TRUE(s.firstClear);
        EXPECT_EQ(s.unlockTips, c.tips);
        EXPECT_EQ(s.partComplete, c.partComplete);
        EXPECT_EQ(p().goodBoxInfo.size(), c.goodChest ? 1u : 0u);
        EXPECT_EQ(p().commonBoxInfo.size(), c.goodChest ? 0u : 1u);
        EXPECT_EQ(p().getBattle()->pendingRewards.size() != 1, c.partComplete) << "a part's rewards replace the pending list";
        EXPECT_EQ(p().nextLevelId, c.nextLevelId);
        EXPECT_EQ(battle().getGameChapterLevel(1), c.level);
        EXPECT_EQ(battle().getInChapterSaveLevelId(1), c.savedLevelId);
        EXPECT_EQ(s.missionIndex, c.missionIndex);
        EXPECT_EQ(sentCount("req_task_refurbish"), c.missionIndex >= 0 ? 1 : 0);
        EXPECT_EQ(p().restLevelId, c.restLevelAfter);
        // A part that ends at a rest stop has no chest after it: its rewards are granted at once.
        const bool grantsPart = c.partComplete && c.next == NextKind::RestStop;
        EXPECT_EQ(s.partRewardsGranted, grantsPart);
        EXPECT_EQ(sentCount("req_battle_main_tongguan"), grantsPart ? 1 : 0);
        EXPECT_EQ(p().getBattle()->pendingRewards.empty(), grantsPart);
        ASSERT_EQ(sentCount("req_battle_main_end"), 1);
        // The count is asserted first because this takes a reference to a recorded request, which
        // has to exist.
        const auto& end = lastOf<req_battle_main_end>();
        EXPECT_EQ(end.current_chapter, c.currentChapterAfter);
        EXPECT_EQ(end.gold_gain, s.gold.total);
        // The request must carry the same chest lists that the player now holds, so the expected
        // text is built from the player's state instead of being written out for each level.
        EXPECT_EQ(end.good_boxes, Battle::joinBoxList(p().goodBoxInfo));
        EXPECT_EQ(end.common_boxes, Battle::joinBoxList(p().commonBoxInfo));
        TearDown();
    }
}

TEST_F(SettlementTest, TheChapterUnlockAndTheChapterAdvance) {
    struct Case {
        int level;
        int chapterTwoBefore;
        bool unlocked;
        int chapterTwoAfter;
        int currentAfter;
    };
    // Two conditions have to hold together: the cleared level is the chapter's last, and chapter 2
    // is still at -1. Unlocking moves it from -1 to 0, and only that change advances the current
    // chapter.
    const std::vector<Case> cases = {
        {8, -1, true, 0, 2},   // the clear that unlocks chapter 2 moves on to it
        {8, 0, false, 0, 1},   // chapter 2 already open: the current chapter stays
        {7, -1, false, -1, 1}, // not the chapter's last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " chapter 2 at " + std::to_string(c.chapterTwoBefore));
        SetUp();
        battle().setGameChapterLevel(2, c.chapterTwoBefore);
        p().nextLevelId = c.level;
        pinDraws(0.5f);
        const play::Settlement s = play::LevelSettlement(p()).showJiesuanLogic();
        EXPECT_EQ(s.chapterUnlocked, c.unlocked);
        EXPECT_EQ(battle().getGameChapterLevel(2), c.chapterTwoAfter);
        EXPECT_EQ(battle().getCurrGameChapter(), c.currentAfter);
        TearDown();
    }
}

// A chapter whose level count is unknown (no row, or no positive count) never ends: its last
// level unlocks nothing, keeps the soul stones and the current chapter, and leaves the run's
// saved level cleared as any part's end does.
TEST_F(SettlementTest, AChapterWithoutAKnownLevelCountNeverEnds) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"no row of chapter 1", R"({"2.0": {"ChapterId": 2, "ChapterCount": 6}})"},
        {"a count of 0", R"({"1.0": {"ChapterId": 1, "ChapterCount": 0}})"},
    };
    for (const auto& [what, table] : cases) {
        SCOPED_TRACE(what);
        SetUp();
        // The directory is local to the loop body, so each case gets its own table and the files
        // go away with the case.
        testsupport::TempDir root;
        root.write("Config/TblChapter.json", table);
        engine::FileUtils* const files = engine::FileUtils::getInstance();
        // The resource root supplies the replaced chapter table, while the search paths still lead
        // to the sample data for the other tables.
        files->setResourceRoot(root.path());
        files->setSearchPaths({QEL_SOURCE_DIR "/Data", QEL_SOURCE_DIR "/Data/res", QEL_SOURCE_DIR "/Data/Config"});
        // The loaded tables live in the singleton. Without dropping it, a table read by an earlier
        // test would still be in use and the replaced one would never be loaded.
        ConfigDataCenter::destroyInstance();
        // Everything a real chapter end would touch gets a value that would visibly change: level
        // 8 is a first clear after 7, chapter 2 is locked, a saved level exists and the first soul
        // stone count is 2.
        battle().setGameChapterLevel(1, 7);
        battle().setGameChapterLevel(2, -1);
        battle().setInChapterSaveLevelId(1, 7);
        p().soulStones.assign(11, 0);
        p().soulStones[0] = 2;
        p().nextLevelId = 8;
        pinDraws(0.5f);

        const play::Settlement s = play::LevelSettlement(p()).showJiesuanLogic();

        EXPECT_TRUE(s.settled);
        EXPECT_FALSE(s.chapterUnlocked);
        EXPECT_FALSE(s.chapterFinished);
        EXPECT_TRUE(s.partComplete) << "the part's level list still ends the part";
        EXPECT_EQ(s.next.kind, NextKind::ResultScreen);
        EXPECT_EQ(battle().getGameChapterLevel(2), -1);
        EXPECT_EQ(battle().getCurrGameChapter(), 1);
        EXPECT_EQ(battle().getInChapterSaveLevelId(1), -1);
        EXPECT_EQ(p().soulStones[0], 2) << "no chapter end clears the soul stones";
        EXPECT_EQ(lastOf<req_battle_main_end>().current_chapter, 1);
        // Dropped again before the temporary directory goes, so that later tests do not run on
        // this case's chapter table.
        ConfigDataCenter::destroyInstance();
        TearDown();
    }
}

TEST_F(SettlementTest, AReplayShowsNoUnlockTipsAndKeepsTheChapterLevel) {
    // The stored level 5 is above the cleared level 2, which makes this a replay. Level 2 is a
    // telling choice because its first clear shows tips 1 and 4.
    battle().setGameChapterLevel(1, 5);
    p().nextLevelId = 2;
    pinDraws(0.5f);
    const play::Settlement s = play::LevelSettlement(p()).showJiesuanLogic();
    EXPECT_FALSE(s.firstClear);
    EXPECT_TRUE(s.unlockTips.empty());
    EXPECT_EQ(battle().getGameChapterLevel(1), 5);
}

TEST_F(SettlementTest, ACompletedMissionIsNotCompletedAgain) {
    // Status 2 marks the first mission as completed. Level 3 is the clear that would otherwise
    // complete it and report index 0.
    p().getMission()->initMissionItemStatus({2});
    p().nextLevelId = 3;
    pinDraws(0.5f);
    const play::Settlement s = play::LevelSettlement(p()).showJiesuanLogic();
    EXPECT_EQ(s.missionIndex, -1);
    EXPECT_EQ(sentCount("req_task_refurbish"), 0);
}

// --- rewards on pinned draws ---

TEST_F(SettlementTest, LevelAndPartRewardsOnPinnedDraws) {
    // Level 3 ends its part at a rest stop, so one settlement both fills the chest and grants the
    // part's rewards.
    p().nextLevelId = 3;
    // Level 3: gold, equipment, two materials, one star item; then part 11 the same.
    engine::sys::queueRandom01({0.0f, 0.0f, 0.99f, 0.99f, 1.0f, 0.95f, 0.5f, 0.5f, 0.34f});
    // The scripted values are consumed in the order in which the rules draw, so a draw added or
    // moved in the rules shifts the later ones and changes the rewards expected below.
    const play::Settlement s = play::LevelSettlement(p()).showJiesuanLogic();
    EXPECT_EQ(s.gold.total, 66);  // 60 + 10 %
    EXPECT_EQ(s.gold.bonus, 6);
    EXPECT_EQ(s.chestType, 1);
    ASSERT_EQ(p().goodBoxInfo.size(), 1u);
    // Each entry reads type, id, count, and the chest joins its entries with a bar. Gold is not
    // among them; it is reported through the settlement and the request.
    EXPECT_EQ(p().goodBoxInfo.back(), "{0,1001,1}|{1,1,2}|{1,5,1}|{4,121,1}");
    EXPECT_EQ(lastOf<req_battle_main_end>().gold_gain, 66);
    // Part 11 ends at a rest stop: its rewards {0,1401,1} {1,1,2} {1,5,1} {4,111,1} are granted.
    const auto& part = last<req_battle_main_tongguan>();
    ASSERT_EQ(part.common_changes.size(), 3u);
    // The equipment's text is compared with what the bag itself writes for the item, and only its
    // id is fixed here. The stackable items have short texts that can be spelled out.
    EXPECT_EQ(part.common_changes[0].value, Bag::changeBagItemToString(*p().getBag()->getCommonBagItemByIdx(0)));
    EXPECT_EQ(p().getBag()->getCommonBagItemByIdx(0)->id, 1401);
    // The leading fields are slot, type, id and count: slot 1 holds two of material 1. The star
    // item below starts at slot 0 again because star items are kept apart from the common bag.
    EXPECT_EQ(part.common_changes[1].value, "1|1|1|2|0|0|||");
    EXPECT_EQ(part.common_changes[2].value, "2|1|5|1|0|0|||");
    ASSERT_EQ(part.star_changes.size(), 1u);
    EXPECT_EQ(part.star_changes[0].value, "0|4|111|1|0|0|||");
    EXPECT_EQ(part.gold_gain, 0);
    EXPECT_TRUE(p().getBattle()->pendingRewards.empty());
}

// The rewards of a part that ends on the result screen wait for the chest that follows it.
TEST_F(SettlementTest, APartEndingOnTheResultScreenLeavesItsRewardsPending) {
    p().nextLevelId = 8;
    pinDraws(0.5f);
    const play::Settlement s = play::LevelSettlement(p()).showJiesuanLogic();
    EXPECT_EQ(s.next.kind, NextKind::ResultScreen);
    EXPECT_FALSE(s.partRewardsGranted);
    EXPECT_FALSE(p().getBattle()->pendingRewards.empty());
    EXPECT_EQ(sentCount("req_battle_main_tongguan"), 0);
    // The rewards are only listed at this point; nothing has reached the bag.
    EXPECT_TRUE(p().getBag()->items(logic::kBagCommon).empty());
}

TEST_F(SettlementTest, EquipmentPickByPercentWeights) {
    struct Case {
        std::vector<float> weights;
        float r;
        int index;
    };
    // The draw is scaled to 100 and the first index whose running sum reaches it wins, so 0.40
    // still picks index 0 and 0.41 picks index 1. With weights 10 and 10 a draw of 90 reaches no
    // sum and falls back to index 0, as does an empty list. In the last case the sum stays at 0
    // after both 0.6 weights, since each addition is cut to a whole number, and only 50 reaches 1.
    const std::vector<Case> cases = {
        {{40, 30, 20, 10}, 0.0f, 0},  {{40, 30, 20, 10}, 0.40f, 0}, {{40, 30, 20, 10}, 0.41f, 1},
        {{40, 30, 20, 10}, 0.95f, 3}, {{40, 30, 20, 10}, 1.0f, 3},  {{10, 10}, 0.9f, 0},
        {{}, 0.5f, 0},                {{0.6f, 0.6f, 50}, 0.01f, 2},  // the running sum is truncated
    };
    for (const Case& c : cases) {
        engine::sys::queueRandom01({c.r});
        EXPECT_EQ(play::calcEquipGift(c.weights), c.index) << "r " << c.r;
    }
}

// --- dungeons and the martial trial ---

TEST_F(SettlementTest, EveryDungeonModelOnPinnedDraws) {
    struct Case {
        int model;
        int copyLevel;
        const char* request;
        std::vector<std::string> rewards;
    };
    const std::vector<std::string> items = {"{0,1101,1}", "{1,1,2}", "{1,5,1}", "{4,101,1}", "{4,131,1}"};
    // Gold has to come first because the pending list is compared in order.
    auto with = [&items](const char* gold) {
        std::vector<std::string> all{gold};
        all.insert(all.end(), items.begin(), items.end());
        return all;
    };
    // Fractions of gold are dropped: 337.5 with the bonus is 371.25 and gives 371, 742.5 gives
    // 742. The trial pays by the levels climbed: from the stored 2 to 5 is 3 levels, so 3 x 30 =
    // 90 gold and 3 of item 17, without the gold bonus.
    const std::vector<Case> cases = {
        {play::kModelJY, 101, "req_battle_jy_end", with("{2,371,371}")},  // 337.5 + 10 %
        {play::kModelZY, 1, "req_battle_zy_end", with("{2,450,450}")},    // no gold bonus
        {play::kModelXZ, 1, "req_battle_xz_end", with("{2,742,742}")},    // 675 + 10 %
        {play::kModelWDSL, 5, "req_battle_wd_end", {"{2,90,90}", "{1,17,3}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        SetUp();
        p().gameModel = c.model;
        p().copyLevelId = c.copyLevel;
        battle().setWDSLLevel(2);
        battle().setGameCopyXZLevel(3);
        pinDraws(0.5f);
        // The argument is the time the battle began; 75 before the fixture's clock makes a run of
        // 75. Main levels are settled with 0 elsewhere, as nothing checked there depends on it.
        const play::Settlement s = play::LevelSettlement(p()).settle(kStartTime - 75);
        EXPECT_TRUE(s.settled);
        EXPECT_EQ(s.next.kind, NextKind::ResultScreen);
        EXPECT_FLOAT_EQ(s.next.delay, 2.0f);
        EXPECT_EQ(p().getBattle()->pendingRewards, c.rewards);
        EXPECT_EQ(sentCount(c.request), 1);
        EXPECT_EQ(sent.size(), 1u) << "one end request and nothing else";
        TearDown();
    }
}

TEST_F(SettlementTest, DungeonCountersAndLevels) {
    // The four settlements below share one player without a reset, so each block sets the fields
    // its model reads and the checks look at the latest request of that model's type.
    pinDraws(0.5f);
    p().gameModel = play::kModelJY;
    p().copyLevelId = 101;
    p().jyChapter = 1;
    // The index counts from 0 and the stored level from 1, so clearing index 0 of chapter 1 stores
    // level 1. The play count is kept under the copy level 101 instead.
    p().jyLevelIndex = 0;
    play::LevelSettlement(p()).settle(0);
    EXPECT_EQ(battle().getGameCopyJYCount(101), 1);
    EXPECT_EQ(battle().getGameCopyJYLevel(1), 1);
    EXPECT_EQ(last<req_battle_jy_end>().gold_gain, 371);

    pinDraws(0.5f);
    p().gameModel = play::kModelZY;
    // The type and the copy level differ on purpose: the count is looked up by the type 2 and the
    // level by 3, so mixed-up keys would fail.
    p().zyCopyType = 2;
    p().copyLevelId = 3;
    play::LevelSettlement(p()).settle(0);
    EXPECT_EQ(battle().getGameCopyZYCount(2), 1);
    EXPECT_EQ(battle().getGameCopyZYLevel(3), 1);

    pinDraws(0.5f);
    p().gameModel = play::kModelXZ;
    p().copyLevelId = 1;
    // Clearing copy level 1 must leave a stored level that is already higher as it is.
    battle().setGameCopyXZLevel(99);
    play::LevelSettlement(p()).settle(0);
    EXPECT_EQ(battle().getGameCopyXZLevel(), 99);

    // No draws are pinned here because the trial's reward follows from the two levels alone: (6 -
    // 5) x 30 = 30 gold.
    p().gameModel = play::kModelWDSL;
    p().copyLevelId = 6;
    battle().setWDSLLevel(5);
    battle().setWDSLCount(1);
    play::LevelSettlement(p()).settle(kStartTime - 75);
    EXPECT_EQ(battle().getWDSLLevel(), 6);
    EXPECT_EQ(battle().getWDSLCount(), 2);
    EXPECT_EQ(battle().getWDSLTime(), 75);
    const auto& end = last<req_battle_wd_end>();
    EXPECT_EQ(end.wdsl_level, 6);
    EXPECT_EQ(end.wdsl_time, 75);
    EXPECT_EQ(end.gold_gain, 30);
}

TEST_F(SettlementTest, ATrialLevelNotAboveTheStoredOneGivesNothing) {
    // The stored level comes first and the cleared one second; the reward follows their
    // difference, so equal levels give entries with amounts of 0 rather than an empty list.
    EXPECT_EQ(play::calcWDSLGifts(5, 5), (std::vector<std::string>{"{2,0,0}", "{1,17,0}"}));
    EXPECT_EQ(play::calcWDSLGifts(5, 4), (std::vector<std::string>{"{2,-30,-30}", "{1,17,-1}"}));
}

TEST_F(SettlementTest, AnUnknownModelSettlesNothing) {
    // 7 matches no model the settlement handles, so it has to return before any request is sent.
    p().gameModel = 7;
    const play::Settlement s = play::LevelSettlement(p()).settle(0);
    EXPECT_FALSE(s.settled);
    EXPECT_TRUE(sent.empty());
}

// --- JY EXP ---

TEST_F(SettlementTest, HeroLevelUpLoop) {
    struct Case {
        int level, exp, gain;
        // An expAfter of -2 is a marker for the need of level 100, which is read from the table at
        // run time; it is not an amount of experience.
        int levelAfter, expAfter, pointsGained, levelsGained;
    };
    // The need is taken from the row of the level being reached, and each level gives 3 points.
    // From level 1 with 4, a gain of 278 makes 282: 104 is spent on level 2, 174 on level 3, and 4
    // remains.
    const std::vector<Case> cases = {
        {1, 0, 103, 1, 103, 0, 0},  // row 2 needs 104
        {1, 0, 104, 2, 0, 3, 1},
        {1, 4, 104 + 174, 3, 4, 6, 2},
        {98, 0, 0, 98, 0, 0, 0},
        {99, 5, 0, 99, -2, 0, 0},      // pinned to row 100's need; expAfter -2 = that need
        {150, 7, 1000, 150, 1007, 0, 0},  // no row 151: the climb ends
        {150, 7, INT_MAX, 150, INT_MAX, 0, 0},  // a gain past the int range is held to it
    };
    const int need100 = config::readInt(ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblHeroLevel(), 100),
                                        "NeedExperience");
    // The counter keeps running over the cases, so each case compares it with its value before the
    // call. A climb of several levels still sends one notification.
    int* const effects = watch(NOTIFY_HEROUPLEVEL_EFFECT.name);
    for (const Case& c : cases) {
        p().level = c.level;
        p().exp = c.exp;
        p().freePoints = 0;
        const int before = *effects;
        EXPECT_EQ(play::calcHeroLevelAndEXP(p(), c.gain), c.levelsGained) << "from " << c.level;
        EXPECT_EQ(p().level, c.levelAfter);
        if (c.expAfter >= 0) {
            EXPECT_EQ(p().exp, c.expAfter);
        } else if (c.expAfter == -2) {
            EXPECT_EQ(p().exp, need100);
        }
        EXPECT_EQ(p().freePoints, c.pointsGained);
        EXPECT_EQ(*effects - before, c.levelsGained > 0 ? 1 : 0);
    }
    // Free points already near the int range stay in it.
    p().level = 1;
    p().exp = 0;
    // One below the limit, so the 3 points of a single level would overflow; the level is still
    // gained and the points stop at INT_MAX.
    p().freePoints = INT_MAX - 1;
    EXPECT_EQ(play::calcHeroLevelAndEXP(p(), 104), 1);
    EXPECT_EQ(p().freePoints, INT_MAX);
}

TEST_F(SettlementTest, JYVictoryGrantsTheBattleExp) {
    pinDraws(0.5f);
    p().gameModel = play::kModelJY;
    p().copyLevelId = 101;
    p().level = 1;
    p().exp = 0;
    // Reaching level 2 takes 104 of the 110, which leaves 6 and gives 3 free points. The request
    // must carry the values after the climb, while expShown keeps the full 110.
    p().getBattle()->expGainedInBattle = 110;
    const play::Settlement s = play::LevelSettlement(p()).settle(0);
    EXPECT_EQ(s.expShown, 110);
    EXPECT_EQ(s.levelsGained, 1);
    const auto& end = last<req_battle_jy_end>();
    EXPECT_EQ(end.level, 2);
    EXPECT_EQ(end.exp, 6);
    EXPECT_EQ(end.free_points, 3);
}

// --- a nearly full bag ---

TEST_F(SettlementTest, DungeonRewardsIntoANearlyFullBag) {
    struct Case {
        int filled;
        std::size_t commonChanges;
        std::size_t starChanges;
        int gold;
    };
    // The reward is gold, three items for the common bag of 150 slots and two star items. With 148
    // filled, two of the three fit; the star items never compete for those slots, so they stay at
    // 2.
    const std::vector<Case> cases = {
        {147, 3, 2, 371},  // equipment and two materials take the last three slots
        {148, 2, 2, 371},  // one short: the last material is not kept, the rest is granted
        {150, 0, 2, 371},  // full: the gold and the star items are still granted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filled) + " slots filled");
        SetUp();
        // Message boxes are recorded separately from the requests, and one left from the previous
        // case would spoil the count below.
        boxes.clear();
        fillCommonBag(p(), c.filled);
        p().gameModel = play::kModelJY;
        p().copyLevelId = 101;
        pinDraws(0.5f);
        play::LevelSettlement(p()).settle(0);
        const auto& end = last<req_battle_jy_end>();
        EXPECT_EQ(end.common_changes.size(), c.commonChanges);
        EXPECT_EQ(end.star_changes.size(), c.starChanges);
        EXPECT_EQ(end.gold_gain, c.gold);
        EXPECT_EQ(boxes.size(), c.commonChanges == 3 ? 0u : 1u) << "the player is told what was not kept";
        // The 1 is the gold entry, so the three cases list 6, 5 and 3 entries.
        EXPECT_EQ(p().getBattle()->pendingRewards.size(), 1 + c.commonChanges + c.starChanges) << "the result screen shows what was granted";
        EXPECT_EQ(battle().getGameCopyJYCount(101), 1);
        TearDown();
    }
}

// --- malformed rows ---

TEST_F(SettlementTest, MalformedRewardRowsGiveNoRewardOfThatKind) {
    struct Case {
        const char* row;
        std::vector<std::string> level;
        std::vector<std::string> copy;
        bool copyOnly = false;  // a dungeon layout that a level row never has
    };
    // Weights 0 and 100 pick index 1, which has no id beside it, so no equipment is given rather
    // than the first one. For materials 1 and 5 with the single range 1 to 3, the draw of 0.5
    // gives two of material 1, and material 5 is left out.
    const std::vector<Case> cases = {
        {R"({"GoldRect":"NA","EquipSum":0,"MaterialIDRect":"NA","MaterialCount":"NA","XingzhouIDRect":"NA"})", {}, {}},
        {R"({})", {}, {}},
        {R"({"GoldRect":"40"})", {}, {}},  // no pair: no gold
        {R"({"EquipSum":2,"EquipIDRect":"NA","EquipIDRandom":"50,50"})", {}, {}},
        {R"({"EquipSum":1,"EquipIDRect":"1001","EquipIDRandom":"0,100"})", {}, {}},  // weight without id
        {R"({"MaterialIDRect":"1,5","MaterialCount":"1,3"})", {"{1,1,2}"}, {"{1,1,2}"}},  // second range missing
        {R"({"MaterialIDRect":"1","MaterialCount":"0,0"})", {}, {}},  // a count of 0 adds nothing
        {R"({"XingzhouIDRect":"101|131,2"})", {}, {"{4,131,2}"}, true},  // "101" is no id,count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const rapidjson::Document row = parse(c.row);
        ASSERT_FALSE(row.HasParseError());
        // The draws are pinned anew before each calculation, so that none depends on how many
        // values the one before it used.
        pinDraws(0.5f);
        if (!c.copyOnly) {
            EXPECT_EQ(play::calcLevelGifts(&row), c.level);
        }
        pinDraws(0.5f);
        EXPECT_EQ(play::calcCopyGifts(&row, 10.0f, true), c.copy);
        pinDraws(0.5f);
        EXPECT_EQ(play::drawLevelGold(&row, 10.0f).total, 0);
    }
}

// Huge counts and amounts in a row end in bounded, defined rewards: an id may be picked again, but
// no more picks than the common bag has slots; amounts and counts within the int range (a range
// whose ends are both past it gives 0).
TEST_F(SettlementTest, HugeCountsAndAmountsInARowAreBounded) {
    struct Case {
        const char* row;
        std::vector<std::string> level;
        std::vector<std::string> copy;
        int levelGold;
    };
    // The expected list for a huge equipment count: one piece for each slot of the common bag, all
    // the same because the row offers a single id.
    const std::vector<std::string> bagOfMasks(static_cast<std::size_t>(logic::kBagSlots), "{0,1001,1}");
    // With weights 50 and 50 a draw of 0.5 lands on index 0 each time, so the same id comes three
    // times. Gold of 2000000000 fits an int, but the 10 % bonus would make 2200000000, so the
    // total is held at 2147483647.
    const std::vector<Case> cases = {
        {R"({"EquipSum":3,"EquipIDRect":"1001,1002","EquipIDRandom":"50,50"})",
         {"{0,1001,1}", "{0,1001,1}", "{0,1001,1}"}, {"{0,1001,1}", "{0,1001,1}", "{0,1001,1}"}, 0},
        {R"({"EquipSum":2147483647,"EquipIDRect":"1001","EquipIDRandom":"100"})", bagOfMasks, bagOfMasks, 0},
        {R"({"EquipSum":1e308,"EquipIDRect":"1001","EquipIDRandom":"100"})", bagOfMasks, bagOfMasks, 0},
        // Numbers past the int range read as its bound; the sums past it stay there.
        {R"({"GoldRect":"10000000000000000000000000000000000000000,10000000000000000000000000000000000000000"})", {}, {"{2,2147483647,2147483647}"}, 2147483647},
        {R"({"GoldRect":"2000000000,2000000000"})", {}, {"{2,2147483647,2147483647}"}, 2147483647},
        {R"({"MaterialIDRect":"1","MaterialCount":"1000000000000,1000000000000"})", {"{1,1,2147483647}"},
         {"{1,1,2147483647}"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const rapidjson::Document row = parse(c.row);
        ASSERT_FALSE(row.HasParseError());
        pinDraws(0.5f);
        EXPECT_EQ(play::calcLevelGifts(&row), c.level);
        pinDraws(0.5f);
        EXPECT_EQ(play::calcCopyGifts(&row, 10.0f, true), c.copy);
        pinDraws(0.5f);
        EXPECT_EQ(play::drawLevelGold(&row, 10.0f).total, c.levelGold);
    }
    // The difference of these levels, 4294967294, is already past the int range before it is
    // multiplied by 30, so both the item count and the gold have to be held to the bound.
    EXPECT_EQ(play::calcWDSLGifts(-2147483647, 2147483647),
              (std::vector<std::string>{"{2,2147483647,2147483647}", "{1,17,2147483647}"}));
}

TEST_F(SettlementTest, AMissingLevelRowSettlesWithoutRewards) {
    // Without a level row there is no gold and no chest of either kind, yet the clear must still
    // finish: the next level is reset to -1 and the end request goes out.
    p().nextLevelId = 12;  // chapter 1 has 8 levels
    pinDraws(0.5f);
    const play::Settlement s = play::LevelSettlement(p()).showJiesuanLogic();
    EXPECT_TRUE(s.settled);
    EXPECT_EQ(s.gold.total, 0);
    EXPECT_TRUE(p().goodBoxInfo.empty());
    EXPECT_TRUE(p().commonBoxInfo.empty());
    EXPECT_EQ(s.next.kind, NextKind::ResultScreen) << "never a relay to a level without a row";
    EXPECT_EQ(p().nextLevelId, -1);
    EXPECT_EQ(sentCount("req_battle_main_end"), 1);
}

TEST_F(SettlementTest, AMissingDungeonRowGivesNoRewardsButCountsThePlay) {
    p().gameModel = play::kModelJY;
    // No dungeon row has this id. The reward list is left empty, without even a gold entry of 0,
    // while the play count is still stored under 999.
    p().copyLevelId = 999;
    play::LevelSettlement(p()).settle(0);
    EXPECT_TRUE(p().getBattle()->pendingRewards.empty());
    EXPECT_EQ(battle().getGameCopyJYCount(999), 1);
    EXPECT_EQ(last<req_battle_jy_end>().gold_gain, 0);
}
