// The battle map over the data set and over seeded level rows: the waves it places and when the
// next one starts (only on a real removal, within the same call, past empty and failed waves,
// the level end once), the scene it chooses, the parallax pairs and their wrap (knock-back
// included), the monster skeletons it preloads and unloads, the copies of its layers, and its
// banners, mission popup and level-up tips.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../GUI/GuiFixture.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Log.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Engine/ParticleSystem.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayout.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIText.h"
#include "GUI/FormKit.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/Rules/MissionProgress.h"
#include "GUI/Windows.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Mission.h"
#include "Logic/Player.h"
#include "Spine/SpineCache.h"

namespace {

constexpr long kFirstMap = 0;               // lrand48 draw choosing map line 0
// lrand48 returns values from 0 to 2147483647, so the two constants are the ends of its range; the
// tests expect map index 0 for the first and 1 for the second.
constexpr long kLastMap = 2147483647L;      // ... and the last line
// Part of the line the map logs when it ends a level. levelEnds() counts lines by this text, so it
// must change together with the map's wording.
const char* const kLevelEndLine = "the level ended";

// Chapter 9's levels, each a seeded wave row (the map reads the level table of the main chapters).
const char* const kSeededLevels = R"([
  {"ID": 1, "MapID": 9, "LevelID": 1, "WaveSum": 2, "MonsterID": "101|101,103", "MonsterSum": "2|3",
   "MonsterBornDIS": "520,900", "MonsterAniID": "100,300"},
  {"ID": 2, "MapID": 9, "LevelID": 2, "WaveSum": 0, "MonsterID": "101", "MonsterSum": "1",
   "MonsterBornDIS": "520,900", "MonsterAniID": "100"},
  {"ID": 3, "MapID": 9, "LevelID": 3, "WaveSum": 3, "MonsterID": "101||103", "MonsterSum": "1|2|1",
   "MonsterBornDIS": "520,900", "MonsterAniID": "100,300"},
  {"ID": 4, "MapID": 9, "LevelID": 4, "WaveSum": 2, "MonsterID": "999|101", "MonsterSum": "2|1",
   "MonsterBornDIS": "520,900", "MonsterAniID": "100"},
  {"ID": 5, "MapID": 9, "LevelID": 5, "WaveSum": 3, "MonsterID": "101", "MonsterSum": "1",
   "MonsterBornDIS": "520,900", "MonsterAniID": "100"},
  {"ID": 6, "MapID": 9, "LevelID": 6, "WaveSum": 2, "MonsterID": "101|103", "MonsterSum": "0|2",
   "MonsterBornDIS": "520,900", "MonsterAniID": "100"},
  {"ID": 7, "MapID": 9, "LevelID": 7, "WaveSum": -1, "MonsterID": "101", "MonsterSum": "1",
   "MonsterBornDIS": "520,900", "MonsterAniID": "100"},
  {"ID": 8, "MapID": 9, "LevelID": 8, "WaveSum": 2, "MonsterID": "101|103", "MonsterSum": "1|1",
   "MonsterBornDIS": "x", "MonsterAniID": "100"},
  {"ID": 9, "MapID": 9, "LevelID": 9, "WaveSum": 2, "MonsterID": "104|101", "MonsterSum": "1|1",
   "MonsterBornDIS": "520,900", "MonsterAniID": "400"},
  {"ID": 10, "MapID": 9, "LevelID": 10, "WaveSum": 2147483647, "MonsterID": "101", "MonsterSum": "1",
   "MonsterBornDIS": "520,900", "MonsterAniID": "100"}
])";

}  // namespace

// Runs a real map on the GUI fixture's scene with captured logs. A test sets the player's level
// first and calls makeMap() after it, because creating the map already reads the level and places
// the first wave. From then on the waves are driven through the object list, whose removals call
// back into the map.
class MapControlTest : public GuiTest {
protected:
    // The object list has to exist before any map is created, since the first wave is listed
    // during creation. Chapter 1, level 1 in game model 0 is the starting point, which a test may
    // change until it calls makeMap().
    void SetUp() override {
        GuiTest::SetUp();
        log = std::make_unique<testsupport::LogCapture>();
        Player& p = player();
        p.gameModel = 0;
        p.getBattle()->saveCurrGameChapter(1);
        p.nextLevelId = 1;
        ObjectMgr::instance()->createObjectList();
    }

    // The map goes first because its end takes its monsters off the object list, which
    // destroyInstance() then removes. The log capture closes before the base fixture it was opened
    // on top of.
    void TearDown() override {
        dropMap();
        ObjectMgr::destroyInstance();
        log.reset();
        GuiTest::TearDown();
    }

    // Tests set one field per call, as in player().gameModel followed by player().zyCopyType, so
    // they rely on createPlayer() handing back the same player each time.
    static Player& player() { return *EntityMgr::instance()->createPlayer(); }
    // Dereferences the list unchecked, so it must not be called once a test has cleared the object
    // list.
    static ObjectList& list() { return *ObjectMgr::instance()->getObjectList(); }

    // The level table holds the seeded chapter 9; the player plays its level `level`.
    static void playSeededLevel(int level) {
        // The configuration hands out its table as const; the cast lets the test parse over it in
        // place. Parse replaces the whole document, so the data set's own level rows are gone and
        // values taken from the old table must not be used afterwards. A failed ASSERT here leaves
        // this helper, not the calling test.
        auto& table = const_cast<rapidjson::Document&>(ConfigDataCenter::instance()->tblGameLevel());
        table.Parse(kSeededLevels);
        ASSERT_FALSE(table.HasParseError());
        // Chapter and level together pick the row: 9 matches MapID and `level` matches LevelID, so
        // a level that is not seeded, such as 99, finds no row.
        player().getBattle()->saveCurrGameChapter(9);
        player().nextLevelId = level;
    }

    // A map on the running scene; `mapDraw` is the lrand48 value that chooses its map line.
    MapControl* makeMap(long mapDraw = kFirstMap) {
        // Queued before create(), because the map draws its line while it is being built.
        engine::sys::queueLrand48({mapDraw});
        map_ = MapControl::create();
        EXPECT_NE(map_, nullptr);
        // The test's own reference keeps map_ valid whatever the scene does; dropMap() gives it
        // back. A second makeMap() overwrites the pointer, so a test that builds several maps
        // calls dropMap() between them.
        map_->retain();
        scene()->addChild(map_);
        return map_;
    }

    // Can be called repeatedly: map_ is null after the first call, so TearDown() may run it again
    // after a test has already dropped its map.
    void dropMap() {
        if (map_ != nullptr) {
            map_->removeFromParent();
            map_->release();
            map_ = nullptr;
        }
        // The reference create() left in the autorelease pool could otherwise keep the map alive
        // until a later frame. Draining ends it here, so a test can check right away what the
        // map's end unloads and takes off the list.
        engine::AutoreleasePool::current().drain();
    }

    // Counts the level ends logged since the capture was last cleared, which tells one end from a
    // repeated one where isLevelEnded() cannot.
    int levelEnds() const {
        int n = 0;
        for (const testsupport::LogCapture::Line& line : log->lines()) {
            n += line.text.find(kLevelEndLine) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Removes the listed monsters one by one; the level must not end before the last removal.
    void removeEveryMonster() {
        // A copy, because each removal changes the list and the last one may put the next wave on
        // it within the same call. The copy limits the loop to the wave that was there at the
        // start.
        const std::vector<MonsterBase*> monsters = list().getMonsterList();
        const int counter = map_->getWaveCounter();
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            list().removeHitMonster(monsters[i]);
            // Checked after each removal but the last: with three monsters, after the first and
            // the second. The third is the one allowed to start a wave or end the level.
            if (i + 1 < monsters.size()) {
                EXPECT_EQ(map_->getWaveCounter(), counter) << "a wave started before the last monster left";
                EXPECT_FALSE(map_->isLevelEnded());
            }
        }
    }

    std::unique_ptr<testsupport::LogCapture> log;
    // Held by the retain in makeMap(); null while there is no map.
    MapControl* map_ = nullptr;
};

// --- waves ------------------------------------------------------------------------------------

TEST_F(MapControlTest, EachSeededLevelPlacesItsWavesAndEndsOnceAtTheLastRemoval) {
    struct LevelCase {
        const char* name;
        int level;
        std::vector<std::size_t> waveSizes;  // monsters of each wave that appears
        const char* logged = nullptr;        // a line the map must log about the row
    };
    // How the rows give these sizes: level 3 has "101||103" with counts "1|2|1", so its middle
    // wave has a count but no monster and is skipped, leaving {1, 1}. Level 5 declares three waves
    // but lists one, so waves 2 and 3 are skipped. Level 6 has counts "0|2", so the first wave
    // seen has 2 monsters. An empty list of sizes means the level is already over when makeMap()
    // returns.
    const std::vector<LevelCase> cases = {
        {"two waves", 1, {2, 3}},
        {"WaveSum 0 ends as the map is built", 2, {}},
        {"an empty wave is passed over", 3, {1, 1}},
        {"a wave whose monsters cannot be built is passed over", 4, {1}},
        {"waves missing from the lists are passed over", 5, {1}},
        {"a wave of 0 monsters is passed over", 6, {2}},
        {"a negative WaveSum has no waves", 7, {}},
        {"an unreadable spawn range still places", 8, {1, 1}},
        {"a huge WaveSum is cut, and its empty waves are passed over", 10, {1}, "wave count 2147483647 cut to 100"},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        playSeededLevel(c.level);
        // Cleared before the map is built, because levels 2 and 7 end during creation and their
        // one end line must still be counted.
        log->clear();
        makeMap();
        std::vector<std::size_t> sizes;
        // The size limit lets one wave more than expected through, at most three for {2, 3}. A
        // surplus wave then shows up as a mismatch in `sizes`, and a level that fails to end
        // cannot keep the loop running.
        while (!map_->isLevelEnded() && sizes.size() <= c.waveSizes.size()) {
            // A level that has not ended needs a listed monster, as it is the removal of the last
            // one that moves the waves on.
            ASSERT_GT(list().monsterCount(), 0u) << "the level stalls with no monster";
            sizes.push_back(list().monsterCount());
            removeEveryMonster();
        }
        EXPECT_EQ(sizes, c.waveSizes);
        EXPECT_TRUE(map_->isLevelEnded());
        EXPECT_EQ(levelEnds(), 1);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log->contains(c.logged)) << c.logged;
        }
        // Nothing more moves once the level ended.
        const int counter = map_->getWaveCounter();
        // Tries both ways to ask for a wave on an ended level: a null removal on the empty list,
        // which otherwise starts the next wave, and the direct call.
        list().removeHitMonster(nullptr);
        map_->addMonstersToLayer();
        EXPECT_EQ(map_->getWaveCounter(), counter);
        EXPECT_EQ(levelEnds(), 1);
        EXPECT_EQ(list().monsterCount(), 0u);
        dropMap();
    }
}

TEST_F(MapControlTest, AWaveAskedForWhileAWaveIsPlacedIsIgnored) {
    // Level 9's first wave is an elite, whose creation raises the strong-enemy banner: a wave
    // asked for from there, before the elite is listed, must not place the second wave too.
    playSeededLevel(9);
    // The observer has to be registered before makeMap(), as the banner event is posted while the
    // map is being built.
    NotificationObservers nested;
    int asked = 0;
    nested.observe(NOTIFY_QIANGDILAIXI, [&] {
        ++asked;
        // The list is still empty at this moment, which is the state in which a null removal
        // normally starts the next wave. The direct call below makes the same request without
        // going through the list.
        list().removeHitMonster(nullptr);
        ASSERT_NE(list().getWaveMap(), nullptr);  // the map being built
        list().getWaveMap()->addMonstersToLayer();
    });
    makeMap();
    EXPECT_EQ(asked, 1);
    // The counter holds the number of the next wave to place, so 2 means that just one was placed.
    // If either nested request had been served it would stand at 3.
    EXPECT_EQ(map_->getWaveCounter(), 2);
    ASSERT_EQ(list().monsterCount(), 1u);
    // Type 1 is the elite of the first wave, which shows that the single monster listed did not
    // come from the second.
    EXPECT_EQ(list().getMonsterList()[0]->getMonsterType(), 1);
}

// The map never settles a level that is not there; the battle screen leaves it as a give-up (its
// own test), and with no battle screen the map only says so.
TEST_F(MapControlTest, ALevelWithoutItsRowPlacesNothingAndNeverSettles) {
    // The seeded table stops at level 10, so no row matches. Unlike a row with WaveSum 0, which
    // ends the level at once, a lacking row leaves it unsettled.
    playSeededLevel(99);
    log->clear();
    makeMap();
    EXPECT_EQ(list().monsterCount(), 0u);
    list().removeHitMonster(nullptr);
    map_->addMonstersToLayer();
    EXPECT_FALSE(map_->isLevelEnded());
    EXPECT_EQ(levelEnds(), 0);
    EXPECT_GT(log->errorCount(), 0);
    EXPECT_TRUE(log->contains("no battle screen to leave"));
}

TEST_F(MapControlTest, PlacedMonstersStandInTheRoleLayerWithinTheSpawnRange) {
    makeMap();
    // Level 1-1 of the data set: two monsters of 101 in its first wave.
    ASSERT_EQ(map_->getWaveCount(), 2);
    // The counter starts at 1 and moves past each wave as it is placed, so it is 2 with the first
    // wave on the map.
    EXPECT_EQ(map_->getWaveCounter(), 2);
    const std::vector<MonsterBase*> monsters = list().getMonsterList();
    ASSERT_EQ(monsters.size(), 2u);
    for (MonsterBase* const monster : monsters) {
        EXPECT_EQ(monster->getParent(), map_->getRoleLayer());
        // The role layer still stands at x 0 here, so the positions inside it equal screen
        // positions and can be compared with 520-900 directly.
        EXPECT_GE(monster->getPositionX(), 520.f);
        EXPECT_LE(monster->getPositionX(), 900.f);
        EXPECT_FLOAT_EQ(monster->getPositionY(), 450.f * QEL_SCALE_Y);
        EXPECT_FLOAT_EQ(monster->getScale(), 0.8f);
        EXPECT_TRUE(monster->isVisible());
    }
    // The list keeps the order of placing, so its last entry is the monster placed last.
    EXPECT_FLOAT_EQ(map_->getLastSpawnX(), monsters.back()->getPositionX());

    // After the hero ran on, a new wave still appears at screen x 520-900.
    map_->setMapSpeed(true, 1000.f);
    // Removing the last monster of wave 1 places wave 2 in the same call, with the role layer
    // already scrolled.
    removeEveryMonster();
    ASSERT_EQ(list().monsterCount(), 3u);
    for (MonsterBase* const monster : list().getMonsterList()) {
        // The layer stands at -1000 after the step, so a monster must have a layer x of 1520 to
        // 1900 to appear at 520 to 900. Without that shift the new wave would appear behind the
        // left edge.
        const float screenX = monster->getPositionX() + map_->getRoleLayer()->getPositionX();
        EXPECT_GE(screenX, 520.f);
        EXPECT_LE(screenX, 900.f);
    }
}

TEST_F(MapControlTest, OnlyARealRemovalMovesTheWavesOn) {
    makeMap();
    // Copied so that the pointers can be passed in again after the list has dropped them.
    std::vector<MonsterBase*> first = list().getMonsterList();
    ASSERT_EQ(first.size(), 2u);

    list().removeHitMonster(first[0]);
    list().removeHitMonster(first[0]);  // already gone
    // Null asks for the next wave only when the list is empty; with first[1] still listed it does
    // nothing.
    list().removeHitMonster(nullptr);   // one is still listed
    EXPECT_EQ(map_->getWaveCounter(), 2);
    EXPECT_EQ(list().monsterCount(), 1u);

    list().removeHitMonster(first[1]);  // the last one: wave 2 at once
    EXPECT_EQ(map_->getWaveCounter(), 3);
    EXPECT_EQ(list().monsterCount(), 3u);
    list().removeHitMonster(first[1]);  // the same removal again changes nothing
    EXPECT_EQ(map_->getWaveCounter(), 3);
    EXPECT_EQ(list().monsterCount(), 3u);

    // Emptied without wave logic, the list waits; a null removal on the empty list moves on,
    // and past the last wave that is the level end.
    const std::vector<MonsterBase*> second = list().getMonsterList();
    // Clears the list without telling the map, unlike removeHitMonster(), which moves the waves on
    // when the last monster leaves.
    list().removeAllMonsters();
    EXPECT_FALSE(map_->isLevelEnded());
    // An unlisted pointer is ignored even with an empty list; only null counts as a request to
    // move on.
    list().removeHitMonster(second[0]);  // no longer listed: the empty list still waits
    EXPECT_FALSE(map_->isLevelEnded());
    // Both waves were placed and the counter is at 3 of 2, so this request finds no wave left and
    // ends the level.
    list().removeHitMonster(nullptr);
    EXPECT_TRUE(map_->isLevelEnded());
    EXPECT_EQ(levelEnds(), 1);
}

TEST_F(MapControlTest, ANullRemovalOnAnEmptyListStartsTheNextWave) {
    makeMap();
    list().removeAllMonsters();
    EXPECT_EQ(map_->getWaveCounter(), 2);
    list().removeHitMonster(nullptr);
    EXPECT_EQ(map_->getWaveCounter(), 3);
    EXPECT_EQ(list().monsterCount(), 3u);
}

TEST_F(MapControlTest, RefreshStartsAgainFromTheFirstWave) {
    makeMap();
    removeEveryMonster();
    ASSERT_EQ(map_->getWaveCounter(), 3);
    // Wave 2 put three monsters on the list. Taking them off with removeHitMonster() would end the
    // level, and leaving them would add them to the two of the restarted first wave.
    list().removeAllMonsters();
    map_->refreshMonsterWave();
    EXPECT_EQ(map_->getWaveCounter(), 2);
    EXPECT_EQ(list().monsterCount(), 2u);
}

// The counter moves past the first wave, but the failure is not handled like an empty wave: the
// map does not run on through the remaining waves to the level end.
TEST_F(MapControlTest, WithoutAnObjectListNoMonsterIsPlaced) {
    ObjectMgr::instance()->clearObjectList();
    log->clear();
    makeMap();
    EXPECT_EQ(map_->getWaveCounter(), 2);
    EXPECT_FALSE(map_->isLevelEnded());
    EXPECT_GT(log->errorCount(), 0);
}

TEST_F(MapControlTest, TheLevelsMonsterSkeletonsArePreloadedAndUnloadedWithTheMap) {
    const std::vector<std::string> skeletons = {"res/spine/monster_bandit.json", "res/spine/monster_wolf.json"};
    for (const std::string& json : skeletons) {
        // Drops what may have been cached before, so that a hit below can only come from this
        // map's preloading.
        SpineCache::instance()->RemoveData(json);
    }
    makeMap();
    for (const std::string& json : skeletons) {
        EXPECT_TRUE(SpineCache::instance()->IsPreLoad(json)) << json;
    }
    dropMap();
    for (const std::string& json : skeletons) {
        EXPECT_FALSE(SpineCache::instance()->IsPreLoad(json)) << json;
    }
}

// --- scene and layers -----------------------------------------------------------------------------

TEST_F(MapControlTest, TheMapLineChoosesTheLayoutItsEffectAndItsForeground) {
    // Each case names the draw, the map index it must give, and what the scene has besides the
    // parts common to both maps. A map without a foreground keeps its foreground pair, with no
    // images and width 0.
    struct SceneCase {
        long draw;
        int mapIndex;
        bool particles;
        std::size_t foregroundImages;
        float foregroundWidth;
    };
    const std::vector<SceneCase> cases = {
        {kFirstMap, 0, false, 0, 0.f},
        {kLastMap, 1, true, 2, 1280.f},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.mapIndex);
        makeMap(c.draw);
        EXPECT_EQ(map_->getMapIndex(), c.mapIndex);
        ASSERT_NE(map_->getMapRoot(), nullptr);
        bool particles = false;
        // The effect is found by its type among the map's direct children; the flag records its
        // absence too, which the first map requires.
        for (engine::Node* const child : map_->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
                particles = true;
                EXPECT_EQ(child->getLocalZOrder(), 100);
                EXPECT_FLOAT_EQ(child->getPositionX(), 320.f);
                EXPECT_FLOAT_EQ(child->getPositionY(), 1136.f);
            }
        }
        EXPECT_EQ(particles, c.particles);
        // The order is fixed: 0 to 3 are the parallax layers from far to near, 4 is the ground and
        // 5 the foreground. The z values place the roles (10) in front of the ground (3), the
        // foreground (20) over the roles and the effect (100) over everything checked here.
        const std::vector<MapControl::ScrollPair> pairs = map_->scrollPairs();
        ASSERT_EQ(pairs.size(), 6u);
        const MapControl::ScrollPair& ground = pairs[4];
        const MapControl::ScrollPair& foreground = pairs[5];
        EXPECT_EQ(ground.node->getChildrenCount(), 2u);
        EXPECT_EQ(ground.copy->getChildrenCount(), 2u);
        EXPECT_FLOAT_EQ(map_->getGroundWidth(), 1280.f * QEL_SCALE_X);
        EXPECT_EQ(ground.node->getLocalZOrder(), 3);
        EXPECT_EQ(ground.copy->getLocalZOrder(), 3);
        EXPECT_EQ(foreground.node->getChildrenCount(), c.foregroundImages);
        EXPECT_EQ(foreground.copy->getChildrenCount(), c.foregroundImages);
        EXPECT_FLOAT_EQ(map_->getForegroundWidth(), c.foregroundWidth);
        EXPECT_EQ(foreground.node->getLocalZOrder(), 20);
        EXPECT_EQ(map_->getRoleLayer()->getLocalZOrder(), 10);
        EXPECT_FLOAT_EQ(map_->getRoleLayer()->getContentSize().width, 3000.f);
        // Each parallax layer has its copy one width to its right, both at the layer's z.
        for (int i = 0; i < 4; ++i) {
            // The layers scale with the screen width, so the distance between a layer and its copy
            // is the scaled width, not a plain 1280.
            EXPECT_FLOAT_EQ(pairs[i].width, 1280.f * QEL_SCALE_X);
            EXPECT_FLOAT_EQ(pairs[i].copy->getPositionX() - pairs[i].node->getPositionX(), pairs[i].width);
            EXPECT_EQ(pairs[i].node->getLocalZOrder(), i);
            EXPECT_EQ(pairs[i].copy->getLocalZOrder(), i);
            EXPECT_EQ(pairs[i].copy->getChildrenCount(), pairs[i].node->getChildrenCount());
        }
        dropMap();
    }
}

TEST_F(MapControlTest, ScrollingWrapsEachPairAndKnockBackScrollsBackWithoutWrapping) {
    // Positions (node x, copy x) of the near layer (0.8), the ground (1.0) and the role layer's x
    // after the hero's steps; every width is 1280.
    struct ScrollCase {
        // A node wraps once its x has reached minus its width, and then moves two widths to the
        // right, behind its copy. After 13 steps of 100 the ground node would be at -1300 and goes
        // to -1300 + 2560 = 1260, with its copy at -20. The near layer moves 80 a step and reaches
        // exactly -1280 after 16, so it goes to 1280 with its copy at 0.
        const char* name;
        std::vector<float> steps;
        float nearNode, nearCopy;
        float groundNode, groundCopy;
        float roleLayer;
    };
    // The knock-back case appends -50 to the same 16 steps: the ground pair goes from 960 and -320
    // to 1010 and -270, and the near pair moves by 0.8 * 50 = 40. The role layer does not wrap, so
    // it simply adds up to -1600 and then -1550.
    std::vector<float> sixteen(16, 100.f);
    std::vector<float> sixteenThenBack = sixteen;
    sixteenThenBack.push_back(-50.f);
    std::vector<float> thirteen(13, 100.f);
    const std::vector<ScrollCase> cases = {
        {"one step", {100.f}, -80.f, 1200.f, -100.f, 1180.f, -100.f},
        {"the ground wraps first", thirteen, -1040.f, 240.f, 1260.f, -20.f, -1300.f},
        {"the near layer wraps at its width", sixteen, 1280.f, 0.f, 960.f, -320.f, -1600.f},
        {"knock-back after a wrap", sixteenThenBack, 1320.f, 40.f, 1010.f, -270.f, -1550.f},
        {"knock-back at the start", {-50.f}, 40.f, 1320.f, 50.f, 1330.f, 50.f},
        {"a long knock-back", {-2000.f}, 1600.f, 2880.f, 2000.f, 3280.f, 2000.f},
    };
    // The table is worked out for widths of 1280 and holds only at scale 1.
    ASSERT_FLOAT_EQ(QEL_SCALE_X, 1.f);
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last map line has a foreground, so the sixth pair also has a width and images to
        // scroll.
        makeMap(kLastMap);
        for (const float dx : c.steps) {
            map_->setMapSpeed(true, dx);
        }
        const std::vector<MapControl::ScrollPair> pairs = map_->scrollPairs();
        EXPECT_NEAR(pairs[3].node->getPositionX(), c.nearNode, 0.01f);
        EXPECT_NEAR(pairs[3].copy->getPositionX(), c.nearCopy, 0.01f);
        EXPECT_NEAR(pairs[4].node->getPositionX(), c.groundNode, 0.01f);
        EXPECT_NEAR(pairs[4].copy->getPositionX(), c.groundCopy, 0.01f);
        EXPECT_NEAR(map_->getRoleLayer()->getPositionX(), c.roleLayer, 0.01f);
        // Forward only, every pair stays one width apart with no gap on the left.
        for (const MapControl::ScrollPair& pair : pairs) {
            // The distance is taken without its sign because a wrap swaps the sides: with the
            // ground at 1260 and -20 the copy is on the left, still 1280 away. Knock-back moves
            // both by the same amount and keeps it too.
            EXPECT_NEAR(std::abs(pair.copy->getPositionX() - pair.node->getPositionX()), pair.width, 0.05f);
        }
        dropMap();
    }
}

TEST_F(MapControlTest, EveryPairKeepsItsFactorOverALongRun) {
    makeMap(kLastMap);
    // In the order of scrollPairs(), so index i below means the same pair in both. The
    // foreground's 1.2 makes it pass faster than the ground.
    const float factors[] = {0.04f, 0.28f, 0.4f, 0.8f, 1.0f, 1.2f};
    // Taken once before the run: each pair holds pointers to its nodes, so the positions read
    // after the loop are the current ones.
    const std::vector<MapControl::ScrollPair> pairs = map_->scrollPairs();
    for (int frame = 0; frame < 2000; ++frame) {
        map_->setMapSpeed(true, 7.f);
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(i);
        // Either half can be the left one, depending on how many times the pair has wrapped. Its x
        // must lie above minus its width and not above 0, or the left edge of the screen would be
        // uncovered.
        const float left = std::min(pairs[i].node->getPositionX(), pairs[i].copy->getPositionX());
        EXPECT_GT(left, -pairs[i].width);
        EXPECT_LE(left, 0.f);
        // The distance scrolled, taken modulo the width, is where the left one stands.
        const float scrolled = factors[i] * 7.f * 2000.f;
        // For the ground, 1.0 * 7 * 2000 = 14000, and 14000 modulo 1280 is 1200, so the left half
        // stands at -1200. The near layer gives 11200 modulo 1280 = 960, hence -960. The tolerance
        // of 0.5 allows for rounding over 2000 float additions.
        const float expected = -std::fmod(scrolled, pairs[i].width);
        EXPECT_NEAR(left, expected, 0.5f);
    }
}

TEST_F(MapControlTest, WithoutAMapLayoutNothingScrolls) {
    // In this game model the scene row is looked up by zyCopyType, so an unknown value leaves the
    // map without a layout. The map is still created and keeps its role layer, which must then
    // stay at x 0.
    player().gameModel = 2;
    player().zyCopyType = 999;  // no scene row
    log->clear();
    makeMap();
    EXPECT_EQ(map_->getMapRoot(), nullptr);
    map_->setMapSpeed(true, 100.f);
    EXPECT_FLOAT_EQ(map_->getRoleLayer()->getPositionX(), 0.f);
    EXPECT_GT(log->errorCount(), 0);
}

TEST_F(MapControlTest, CopyNodeRebuildsLayoutsAndClonesWidgetsOnly) {
    engine::ui::Layout* const source = engine::ui::Layout::create();
    engine::ui::Layout* const inner = engine::ui::Layout::create();
    inner->setName("Panel_inner");
    inner->setContentSize(engine::Size(200, 100));
    inner->setPosition(30.f, 40.f);
    engine::ui::ImageView* const image = engine::ui::ImageView::create("res/map/ground_1_a.png");
    image->setName("Image_ground");
    image->setPosition(5.f, 6.f);
    inner->addChild(image);
    source->addChild(inner);
    source->addChild(engine::Node::create());  // not a widget: not copied

    engine::ui::Layout* const target = engine::ui::Layout::create();
    // The target comes first. The source's children are copied into it, not the source itself, and
    // inner layouts are followed down to their own children.
    MapControl::copyNode(target, source);
    ASSERT_EQ(target->getChildrenCount(), 1u);
    auto* const copied = dynamic_cast<engine::ui::Layout*>(target->getChildren()[0]);
    ASSERT_NE(copied, nullptr);
    // The copy must be a new object: a node has one parent, so reusing `inner` would mean taking
    // it out of the source.
    EXPECT_NE(copied, inner);
    EXPECT_EQ(copied->getName(), "Panel_inner");
    EXPECT_FLOAT_EQ(copied->getContentSize().width, 200.f);
    EXPECT_FLOAT_EQ(copied->getPositionX(), 30.f);
    EXPECT_FLOAT_EQ(copied->getPositionY(), 40.f);
    ASSERT_EQ(copied->getChildrenCount(), 1u);
    auto* const copiedImage = dynamic_cast<engine::ui::ImageView*>(copied->getChildren()[0]);
    ASSERT_NE(copiedImage, nullptr);
    EXPECT_NE(copiedImage, image);
    EXPECT_EQ(copiedImage->getName(), "Image_ground");
    EXPECT_FLOAT_EQ(copiedImage->getPositionX(), 5.f);
}

TEST_F(MapControlTest, TheMapsEndTakesItsObjectsOffTheList) {
    makeMap();
    ASSERT_EQ(list().monsterCount(), 2u);
    dropMap();
    EXPECT_EQ(list().monsterCount(), 0u);
    // The list must also let go of the map, or a later removal would call into a destroyed one.
    EXPECT_EQ(list().getWaveMap(), nullptr);
}

TEST_F(MapControlTest, TheHeroJoinsTheRoleLayer) {
    makeMap();
    engine::Node* const hero = engine::Node::create();
    map_->addChildforRole(hero);
    EXPECT_EQ(hero->getParent(), map_->getRoleLayer());
    EXPECT_EQ(hero->getLocalZOrder(), 1);
}

// --- banners, popup and tips ----------------------------------------------------------------------

TEST_F(MapControlTest, BannersPlayOnceThenFadeAway) {
    struct BannerCase {
        const Notification<void>* event;
        const char* animation;
    };
    const std::vector<BannerCase> cases = {{&NOTIFY_QIANGDILAIXI, "qiangdilaixi"}, {&NOTIFY_EDILAIXI, "edilaixi"}};
    makeMap();
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.animation);
        // Children are counted before the event because the scene's own children differ by map;
        // one more afterwards is the banner, and the same number again means it has gone.
        const std::size_t before = map_->getChildrenCount();
        notify::post(*c.event);
        ASSERT_EQ(map_->getChildrenCount(), before + 1);
        mySpine* banner = nullptr;
        // The banner is recognised by its type. Monsters do not get in the way, as they are
        // children of the role layer and not of the map.
        for (engine::Node* const child : map_->getChildren()) {
            if (auto* const skeleton = dynamic_cast<mySpine*>(child)) {
                banner = skeleton;
            }
        }
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->getLocalZOrder(), 100);
        EXPECT_FLOAT_EQ(banner->getPositionX(), 320.f);
        EXPECT_FLOAT_EQ(banner->getPositionY(), 1136.f * 0.6f);
        // Long enough for the animation and the fade. The next case then starts without the
        // previous banner, which the search above could otherwise pick up.
        stepSeconds(10.f);
        EXPECT_EQ(map_->getChildrenCount(), before);
    }
}

TEST_F(MapControlTest, MissionProgressOfEachKind) {
    // For kind 1 the number after the comma is the count: "1,10" with progress 4 gives "4/10" and
    // 40 percent. The percentage is kept within 0 to 100 while the text shows the real numbers, so
    // 12 of 10 reads "12/10" at 100. A count of 0 gives 0 percent and a problem text rather than a
    // division.
    struct ProgressCase {
        const char* name;
        int type;
        const char* value;
        int progress;
        const char* text;
        float percent;
        bool problem;
    };
    const std::vector<ProgressCase> cases = {
        {"level mission not done", 0, "3", 0, "0/1", 0.f, false},
        {"level mission done", 0, "3", 1, "1/1", 100.f, false},
        {"kill mission under way", 1, "1,10", 4, "4/10", 40.f, false},
        {"kill mission past its count", 1, "1,10", 12, "12/10", 100.f, false},
        {"kill mission of count 0", 1, "1,0", 3, "3/0", 0.f, true},
        {"kill mission without a count", 1, "3", 3, "3/?", 0.f, true},
        {"negative progress", 1, "1,10", -5, "-5/10", 0.f, false},
        {"unknown kind", 7, "1,10", 2, "2", 0.f, true},
    };
    for (const ProgressCase& c : cases) {
        // The rule needs no map, so it is called directly; `problem` is only checked for being
        // empty or not, leaving its wording free.
        const play::MissionProgress out = play::missionProgress(c.type, c.value, c.progress);
        EXPECT_EQ(out.text, c.text) << c.name;
        EXPECT_FLOAT_EQ(out.percent, c.percent) << c.name;
        EXPECT_EQ(!out.problem.empty(), c.problem) << c.name;
    }
}

TEST_F(MapControlTest, TheMissionPopupShowsTheProgressThenGoes) {
    // Mission 1 takes the entry at index 1, so its progress is 4, which the popup must show as
    // "4/10".
    player().getMission()->initMissionItemValue({0, 4});
    makeMap();
    const std::size_t before = map_->getChildrenCount();
    notify::post(NOTIFY_SHOWMISSIONFINISHFORM, 1);  // "Bandit hunt": 1,10
    ASSERT_EQ(map_->getChildrenCount(), before + 1);
    engine::Node* popup = nullptr;
    for (engine::Node* const child : map_->getChildren()) {
        if (child->getName() == "Panel_missionfinish") {
            popup = child;
        }
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 100);
    EXPECT_EQ(formkit::textOf(formkit::findNode(popup, "Text_name", "test")), "Bandit hunt");
    EXPECT_EQ(formkit::textOf(formkit::findNode(popup, "Text_value", "test")), "4/10");
    auto* const bar = formkit::find<engine::ui::LoadingBar>(popup, "LoadingBar_var", "test");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40.f);
    // Together the two steps bracket the popup's life: still there after 1.9 seconds, gone after
    // 2.6.
    stepSeconds(1.9f);
    EXPECT_EQ(map_->getChildrenCount(), before + 1);
    stepSeconds(0.7f);
    EXPECT_EQ(map_->getChildrenCount(), before);

    // Clears earlier errors so that the count below can only come from the unknown mission 999,
    // which must add no popup.
    log->clear();
    notify::post(NOTIFY_SHOWMISSIONFINISHFORM, 999);
    EXPECT_EQ(map_->getChildrenCount(), before);
    EXPECT_GT(log->errorCount(), 0);
}

TEST_F(MapControlTest, LevelUpTipsShowForLevelsThatUnlockOneToThreeThings) {
    struct TipCase {
        int level;
        bool shown;
    };
    // The data set's rows: level 1 unlocks nothing, level 3 one thing; no row for level 100.
    const std::vector<TipCase> cases = {{1, false}, {3, true}, {100, false}};
    makeMap();
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.level);
        // The event carries no level, so the tip takes it from the player, and the level has to be
        // set before posting.
        player().level = c.level;
        notify::post(NOTIFY_SHOWUPLEVELTIPSFORM);
        EXPECT_EQ(open(WINDOW_UNLOCK_TIP) != nullptr, c.shown);
        // Closes the tip and runs a frame before the next case, so that level 100, which must show
        // nothing, does not find the tip of level 3 still open.
        if (Form* const tip = open(WINDOW_UNLOCK_TIP)) {
            tip->removeFromParent();
            step(1);
        }
    }
}
