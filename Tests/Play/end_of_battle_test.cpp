// The end of a real battle through its screens: a death opens the revive screen, each paid revive
// brings the hero back, the death after the third gives the run up and the defeat screen sends
// the hero out; a given-up revive does the same at once; a won chapter end opens the result
// screen, whose chest leads through the chest screen to the rest stop. A last wave that falls as
// the hero falls ends the level only if the hero comes back; a level without its row is left as a
// give-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/FileUtils.h"
#include "Engine/UIHelper.h"
#include "Engine/UIWidget.h"
#include "GUI/Play/Bullet/BulletGeneral.h"
#include "GUI/Play/GameOverForm.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Rules/RevivePrice.h"
#include "GUI/UIManager.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Player.h"
#include "Net/INetPacket.h"
#include "SceneManager.h"

namespace {

constexpr long kWaitFrames = 60 * 20;

class EndOfBattle : public ::testing::Test {
protected:
    void TearDown() override { game_.leave(); }

    bool enter(int level) {
        if (!game_.enter(harness_, LevelChoice{1, level, true})) {
            return false;
        }
        return waitForHero();
    }
    // Level 1-1 as one wave of one monster, every request sent recorded.
    bool enterOneMonsterLevel() {
        game_.launch(harness_, LevelChoice{1, 1, true});
        if (!StandaloneBattle::rewriteLevel(1, 1, {"101", "1", 1}) || !game_.enterBattle(harness_)) {
            return false;
        }
        recordSends();
        return waitForHero();
    }
    bool waitForHero() {
        return stepUntil([] { return PlayForm::getInstance() != nullptr && PlayForm::getInstance()->getRoleControl() != nullptr; });
    }
    void recordSends() {
        logic::netPort().send = [this](INetPacket& message, bool) { sent_.push_back(message.PacketName()); };
    }
    int sentCount(const std::string& name) const {
        int count = 0;
        for (const std::string& message : sent_) {
            count += message == name ? 1 : 0;
        }
        return count;
    }

    // Steps until `done` holds (checked after each frame); false at the frame limit.
    bool stepUntil(const std::function<bool()>& done, long frames = kWaitFrames) {
        for (long i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            harness_.stepFrame();
        }
        return done();
    }
    void stepSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            harness_.stepFrame();
        }
    }

    static Player& player() { return *EntityMgr::instance()->getPlayer(); }
    static RoleControl* hero() { return PlayForm::getInstance()->getRoleControl(); }
    static bool isOpen(int id) { return UIManager::instance()->findForm(id) != nullptr; }
    static bool defeatShown() {
        const auto* const screen = dynamic_cast<const GameOverForm*>(UIManager::instance()->findForm(WINDOW_GAME_OVER));
        return screen != nullptr && !screen->isWin();
    }
    static bool levelEnded() { return PlayForm::getInstance() != nullptr && PlayForm::getInstance()->hasLevelEnded(); }
    static bool heroAlive() {
        return PlayForm::getInstance() != nullptr && hero() != nullptr && !hero()->isDead();
    }

    static bool tap(int windowId, const std::string& name) {
        Form* const form = UIManager::instance()->findForm(windowId);
        engine::Node* const node = form != nullptr ? engine::ui::seekNodeByName(form, name) : nullptr;
        if (node == nullptr || !node->isVisible()) {
            return false;
        }
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
        return engine::Director::getInstance()->getEventDispatcher()->tap(centre);
    }

    static void killHero() { hero()->hurtLogic(1, {100000000, 0, 0, 0, 0}, 2, false, 0); }
    static ObjectList& list() { return *ObjectMgr::instance()->getObjectList(); }
    // The last monster falls (it fades before it leaves the list).
    static MonsterBase* killLastMonster() {
        const std::vector<MonsterBase*> monsters = list().getMonsterList();
        if (monsters.size() != 1) {
            return nullptr;
        }
        monsters.front()->onHitComplete({100000000.f, 0.f, 0.f, 0.f, 0.f}, 2, false);
        return monsters.front()->isDead() ? monsters.front() : nullptr;
    }

    StandaloneBattle game_{QEL_SOURCE_DIR "/Data"};
    BattleHarness harness_;
    std::vector<std::string> sent_;
};

}  // namespace

TEST_F(EndOfBattle, ThreePaidRevivesThenTheDefeatScreen) {
    ASSERT_TRUE(enter(1));
    player().gouyu = 1000;
    for (int revive = 1; revive <= play::kMaxPaidRevives; ++revive) {
        SCOPED_TRACE(revive);
        killHero();
        ASSERT_TRUE(hero()->isDead());
        ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_FUHUO); }));
        EXPECT_TRUE(player().getBattle()->playPaused) << "the revive screen pauses the battle";
        stepSeconds(0.5f);
        ASSERT_TRUE(tap(WINDOW_FUHUO, "Button_fuhuo"));
        ASSERT_TRUE(stepUntil([] { return !isOpen(WINDOW_FUHUO); }));
        harness_.stepFrame();
        EXPECT_FALSE(hero()->isDead());
        EXPECT_EQ(hero()->getHP(), static_cast<int>(hero()->getMaxHP()));
        EXPECT_EQ(player().getBattle()->revivesUsed, revive);
        EXPECT_FALSE(player().getBattle()->playPaused);
    }
    killHero();
    ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_GAME_OVER); }));
    EXPECT_FALSE(isOpen(WINDOW_FUHUO));
    stepSeconds(0.5f);
    ASSERT_TRUE(tap(WINDOW_GAME_OVER, "Panel_geceng"));
    EXPECT_TRUE(stepUntil([] { return !isOpen(WINDOW_GAME_OVER); }));
}

TEST_F(EndOfBattle, GivingUpOnTheReviveScreen) {
    ASSERT_TRUE(enter(1));
    player().getBattle()->setInChapterSaveLevelId(1, 1);
    killHero();
    ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_FUHUO); }));
    stepSeconds(0.5f);
    ASSERT_TRUE(tap(WINDOW_FUHUO, "Button_giveup"));
    ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_GAME_OVER); }));
    EXPECT_FALSE(isOpen(WINDOW_FUHUO));
    EXPECT_EQ(player().getBattle()->getInChapterSaveLevelId(1), -1);
    EXPECT_FALSE(player().getBattle()->playPaused);
    EXPECT_EQ(player().getBattle()->revivesUsed, 0);
}

// The chapter's last part names no rest level: its chest leads to the town, not to a rest stop
// with nothing to show.
TEST_F(EndOfBattle, AWonChapterEndLeadsThroughTheChestToTheTown) {
    ASSERT_TRUE(enter(8));
    PlayForm::getInstance()->killAllMonster();
    ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_GAME_OVER); }));
    stepSeconds(0.5f);
    ASSERT_TRUE(tap(WINDOW_GAME_OVER, "Panel_2"));
    ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_OPEN_BOX); }));
    EXPECT_TRUE(player().getBattle()->chestChosen);
    ASSERT_TRUE(stepUntil([] { return SceneManager::instance()->getCurrentSceneId() == SCENE_SELECT; }));
    EXPECT_EQ(player().restLevelId, -1);
    EXPECT_TRUE(player().getBattle()->pendingRewards.empty());
}

// The last monster and the hero fall in one frame, and the monster's fade ends (the level's end)
// while the hero lies dying: the level is won only if the hero comes back (a paid or free revive),
// and the victory then follows the revive; a give-up, or a death with every revive used, ends the
// run with the defeat screen and no victory after it. Never a revive screen over a victory.
TEST_F(EndOfBattle, ALevelEndWhileTheHeroIsDownWaitsForTheRevive) {
    enum Choice { kGiveUp, kPaidRevive, kFreeRevive, kNoReviveLeft };
    struct Case {
        const char* name;
        Choice choice;
        bool won;
    };
    const Case cases[] = {
        {"give up", kGiveUp, false},
        {"paid revive", kPaidRevive, true},
        {"free revive", kFreeRevive, true},
        {"every revive used", kNoReviveLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(enterOneMonsterLevel());
        player().gouyu = 1000;
        if (c.choice == kFreeRevive) {
            player().setBonusProperty.assign(22, 0.f);
            player().setBonusProperty[13] = 30.f;
        }
        if (c.choice == kNoReviveLeft) player().getBattle()->revivesUsed = play::kMaxPaidRevives;
        const int nextLevel = player().nextLevelId;
        MonsterBase* const last = killLastMonster();
        ASSERT_NE(last, nullptr);
        killHero();
        list().removeHitMonster(last);  // its fade is over
        EXPECT_EQ(sentCount("req_battle_main_end"), 0) << "no victory while the hero is down";
        EXPECT_FALSE(levelEnded());
        EXPECT_TRUE(PlayForm::getInstance()->isLevelEndWaiting());

        if (c.choice == kGiveUp || c.choice == kPaidRevive) {
            ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_FUHUO); }));
            EXPECT_EQ(sentCount("req_battle_main_end"), 0);
            stepSeconds(0.5f);
            ASSERT_TRUE(tap(WINDOW_FUHUO, c.choice == kGiveUp ? "Button_giveup" : "Button_fuhuo"));
        }
        if (c.won) {
            ASSERT_TRUE(stepUntil(heroAlive));
            EXPECT_EQ(sentCount("req_battle_main_end"), 1);
            EXPECT_TRUE(levelEnded());
            EXPECT_NE(player().nextLevelId, nextLevel);
            EXPECT_EQ(sentCount("req_battle_giveup"), 0);
        } else {
            ASSERT_TRUE(stepUntil(defeatShown));
            stepSeconds(2.0f);
            EXPECT_TRUE(defeatShown());
            EXPECT_EQ(sentCount("req_battle_giveup"), 1);
            EXPECT_EQ(sentCount("req_battle_main_end"), 0);
            EXPECT_EQ(player().nextLevelId, nextLevel);
            EXPECT_FALSE(levelEnded());
            EXPECT_TRUE(PlayForm::getInstance()->isGivenUp()) << "no victory can follow";
        }
        EXPECT_FALSE(isOpen(WINDOW_FUHUO));
        sent_.clear();
    }
}

// The order seen in play: the hero's death opens the revive screen before the last monster's fade
// is over; the player gives up, the battle runs on under the defeat screen and the fade ends. No
// victory follows the give-up.
TEST_F(EndOfBattle, TheLastMonsterLeavingAfterAGiveUpWinsNothing) {
    ASSERT_TRUE(enterOneMonsterLevel());
    const int nextLevel = player().nextLevelId;
    ASSERT_NE(killLastMonster(), nullptr);
    killHero();
    ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_FUHUO); }));
    ASSERT_EQ(list().monsterCount(), 1u) << "the monster is still fading";
    stepSeconds(0.5f);
    ASSERT_TRUE(tap(WINDOW_FUHUO, "Button_giveup"));
    ASSERT_TRUE(stepUntil([] { return list().monsterCount() == 0; }));
    stepSeconds(2.0f);
    EXPECT_EQ(sentCount("req_battle_giveup"), 1);
    EXPECT_EQ(sentCount("req_battle_main_end"), 0);
    EXPECT_EQ(player().nextLevelId, nextLevel);
    EXPECT_TRUE(defeatShown());
    EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_PLAY);
}

// A revive screen that cannot be built (a broken layout) leaves no hero lying dead in a running
// battle: the run ends as with every revive used.
TEST_F(EndOfBattle, AReviveScreenThatCannotOpenEndsTheRun) {
    ASSERT_TRUE(enterOneMonsterLevel());
    testsupport::TempDir shadow;
    shadow.write("ui/uifuhuo.json", "{");
    const std::string data = QEL_SOURCE_DIR "/Data";
    engine::FileUtils::getInstance()->setResourceRoot(shadow.path());
    engine::FileUtils::getInstance()->setSearchPaths({data, data + "/res", data + "/Config", data + "/Sound"});
    testsupport::LogCapture log;
    killHero();
    ASSERT_TRUE(stepUntil(defeatShown));
    EXPECT_TRUE(log.contains("the revive screen could not be opened"));
    EXPECT_EQ(sentCount("req_battle_giveup"), 1);
    EXPECT_TRUE(PlayForm::getInstance()->isGivenUp());
}

// A give-up asked for once the level was won (the pause screen's question answered while the
// victory's result screen is on its way) is refused: the win stands and nothing is given up.
TEST_F(EndOfBattle, AWonLevelIsNotGivenUpBehindItsSettlement) {
    ASSERT_TRUE(enterOneMonsterLevel());
    MonsterBase* const last = killLastMonster();
    ASSERT_NE(last, nullptr);
    list().removeHitMonster(last);
    ASSERT_TRUE(levelEnded());
    testsupport::LogCapture log;
    EXPECT_FALSE(PlayForm::giveUpLevel(player()));
    EXPECT_TRUE(log.contains("the level was won; it is not given up"));
    EXPECT_FALSE(PlayForm::getInstance()->isGivenUp());
    stepSeconds(2.0f);
    EXPECT_EQ(sentCount("req_battle_giveup"), 0);
    EXPECT_EQ(sentCount("req_battle_main_end"), 1);
}

// Once the level has ended the hero takes no more harm: a lethal shot still in flight neither kills
// it nor opens the revive screen over the victory.
TEST_F(EndOfBattle, NoDeathAfterTheLevelEnded) {
    ASSERT_TRUE(enterOneMonsterLevel());
    MonsterBase* const last = killLastMonster();
    ASSERT_NE(last, nullptr);
    list().removeHitMonster(last);
    ASSERT_TRUE(levelEnded());
    // Skin 2 is a ranged skin; the shot is fired from just left of the hero.
    BulletGeneral* const bullet = new BulletGeneral(nullptr, 2, {100000000, 0, 0, 0, 0}, false, 0);
    ASSERT_TRUE(bullet->init());
    bullet->autorelease();
    bullet->setPosition(hero()->getPosition() - engine::Vec2(100, 0));
    hero()->getParent()->addChild(bullet, BulletBase::kBulletZOrder);
    list().addBulletWidget(bullet);
    const engine::RefPtr<BulletGeneral> watched(bullet);
    stepSeconds(2.0f);
    EXPECT_TRUE(bullet->isRemoved());
    EXPECT_FALSE(hero()->isDead());
    EXPECT_FALSE(isOpen(WINDOW_FUHUO));
    EXPECT_EQ(sentCount("req_battle_main_end"), 1);
}
