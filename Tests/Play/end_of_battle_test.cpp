// The end of a real battle through its screens: a death opens the revive screen, each paid revive
// brings the hero back, the death after the third gives the run up and the defeat screen sends
// the hero out; a given-up revive does the same at once; a won chapter end opens the result
// screen, whose chest leads through the chest screen to the rest stop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BattleHarness.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/UIHelper.h"
#include "Engine/UIWidget.h"
#include "GUI/Play/GameOverForm.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Rules/RevivePrice.h"
#include "GUI/UIManager.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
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
        return stepUntil([] { return PlayForm::getInstance() != nullptr && PlayForm::getInstance()->getRoleControl() != nullptr; });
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

    StandaloneBattle game_{QEL_SOURCE_DIR "/Data"};
    BattleHarness harness_;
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

TEST_F(EndOfBattle, AWonChapterEndLeadsThroughTheChestToTheRestStop) {
    ASSERT_TRUE(enter(8));
    PlayForm::getInstance()->killAllMonster();
    ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_GAME_OVER); }));
    stepSeconds(0.5f);
    ASSERT_TRUE(tap(WINDOW_GAME_OVER, "Panel_2"));
    ASSERT_TRUE(stepUntil([] { return isOpen(WINDOW_OPEN_BOX); }));
    EXPECT_TRUE(player().getBattle()->chestChosen);
    ASSERT_TRUE(stepUntil([] { return SceneManager::instance()->getCurrentSceneId() == SCENE_REST; }));
    EXPECT_TRUE(player().getBattle()->pendingRewards.empty());
}
