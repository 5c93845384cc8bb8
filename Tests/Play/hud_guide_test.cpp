// The tutorial guide over a running battle: its HUD steps (window 100) cut their hole over the HUD
// widget of the step's tag, a tap there reaches the widget and ends the step, and the guide holds
// the battle paused from its first step to its last; a battle already paused by another screen is
// left paused. Also the HUD in that battle: a pause stops the battle screen's rage tick, and
// removing the skill effects gives the dash's cards back and leaves the ultimate's off, and a
// death in the ultimate leaves none off after the revive.
#include <gtest/gtest.h>

#include "EndScreenFixture.h"
#include "Engine/EventDispatcher.h"
#include "Engine/UIImageView.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Start/GameGuideForm.h"
#include "Logic/Player.h"

namespace {

class HudGuideTest : public EndScreenTest {
protected:
    void SetUp() override {
        EndScreenTest::SetUp();
        Player& p = player();
        p.equippedSkills = {2, -1, -1, -1, -1};  // one skill: every card holds it
        p.rage = 0.f;
        form_ = openBattleScreen();
    }

    MenuControl* hud() const { return SceneManager::instance()->getMenuCtrl(); }
    static GameGuideForm* guide() { return static_cast<GameGuideForm*>(open(WINDOW_GAME_GUIDE)); }
    static bool tapAt(const engine::Vec2& point) { return engine::Director::getInstance()->getEventDispatcher()->tap(point); }
    static void tapDialogue() { tapAt(engine::Vec2(320.f, 100.f)); }
    // The centre of a widget in the guide's space (the scene's).
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    }

    PlayForm* form_ = nullptr;
};

TEST_F(HudGuideTest, AHudStepFindsItsCardAndTheBattleStaysPausedUntilTheLastStep) {
    ASSERT_NE(form_, nullptr);
    ASSERT_NE(hud(), nullptr);
    ASSERT_FALSE(battle().playPaused);
    ASSERT_FALSE(engine::ui::seekNodeByName(hud()->getRootNode(), "Panel_zhezhao")->isVisible());
    // Guide 1, item 1: a dialogue step, then a tap on the HUD's tag 1, the second card.
    SceneManager::instance()->showGameGuide(1, 0);
    ASSERT_NE(guide(), nullptr);
    EXPECT_TRUE(battle().playPaused);
    EXPECT_TRUE(hud()->isStopped());
    tapDialogue();
    step(1);
    ASSERT_EQ(guide()->getStepIndex(), 1);
    step(62);  // the dark second before the target shows

    engine::Node* const card = engine::ui::seekNodeByName(hud()->getRootNode(), "Image_2");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getTag(), 1);
    EXPECT_EQ(hud()->getNodeSize(1), card->getContentSize());
    const engine::Rect hole = guide()->getHoleRect();
    EXPECT_TRUE(hole.containsPoint(centreOf(card)));
    EXPECT_FLOAT_EQ(hole.size.width, card->getContentSize().width);

    // Outside the hole nothing moves on; inside, the step ends and item 1 chains to item 2, whose
    // tap is the pause button: the battle stays paused meanwhile.
    tapAt(engine::Vec2(20.f, 20.f));
    EXPECT_EQ(guide()->getItemId(), 1);
    ASSERT_TRUE(tapAt(centreOf(card)));
    step(1);
    ASSERT_NE(guide(), nullptr);
    EXPECT_EQ(guide()->getItemId(), 2);
    EXPECT_TRUE(battle().playPaused);
    tapDialogue();
    step(63);
    engine::Node* const pause = engine::ui::seekNodeByName(hud()->getRootNode(), "Button_pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(guide()->getHoleRect().containsPoint(centreOf(pause)));

    // The last step: the guide goes and the battle runs again (the pause screen it opened holds
    // its own pause).
    ASSERT_TRUE(tapAt(centreOf(pause)));
    step(1);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(player().getGameGuideItemStatus(1));
    EXPECT_TRUE(player().getGameGuideItemStatus(2));
    EXPECT_TRUE(player().getGameGuideStatus(1));
    ASSERT_NE(open(WINDOW_PAUSE), nullptr);
    EXPECT_TRUE(battle().playPaused);
}

TEST_F(HudGuideTest, AGuideOverABattlePausedByAnotherScreenLeavesThatPause) {
    ASSERT_NE(form_, nullptr);
    ASSERT_NE(UIFactory::instance()->showPauseForm(), nullptr);
    ASSERT_TRUE(battle().playPaused);
    UIFactory::instance()->showGameGuideForm(2);
    ASSERT_NE(guide(), nullptr);
    for (int i = 0; i < 10 && guide() != nullptr; ++i) {
        guide()->showNextSwitch();
        step(1);
    }
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(battle().playPaused);
    EXPECT_TRUE(hud()->isStopped());
}

TEST_F(HudGuideTest, RemovingTheSkillEffectsGivesTheCardsBack) {
    ASSERT_NE(hud(), nullptr);
    RoleControl* const hero = SceneManager::instance()->getGameRole();
    ASSERT_NE(hero, nullptr);
    player().skillLevels.assign(11, 1);
    hero->skillLogic(kSkillHuben);
    stepSeconds(0.35f);  // the dash is under way
    ASSERT_NE(hero->getSkillEffect(), nullptr);
    ASSERT_FALSE(hud()->isSkillsEnabled());
    hero->destroySkillEffect();  // the dash goes with every other effect (death, level end)
    EXPECT_EQ(hero->getSkillEffect(), nullptr);
    EXPECT_TRUE(hud()->isSkillsEnabled());
}

TEST_F(HudGuideTest, TheUltimateKeepsItsCardsOffWhenTheSkillEffectsAreRemoved) {
    ASSERT_NE(hud(), nullptr);
    RoleControl* const hero = SceneManager::instance()->getGameRole();
    ASSERT_NE(hero, nullptr);
    hud()->setSkillsEnabled(false);  // the ultimate's portrait took them
    hero->aoyiLogic(0);
    stepSeconds(0.45f);  // the ultimate's effect plays
    ASSERT_EQ(hero->getUltimateEffectPair().size(), 2u);
    hero->pauseMove();  // the level's end
    EXPECT_FALSE(hud()->isSkillsEnabled());
}

TEST_F(HudGuideTest, ADeathInTheUltimateLeavesNoCardsOffAfterTheFreeRevive) {
    ASSERT_NE(hud(), nullptr);
    RoleControl* const hero = SceneManager::instance()->getGameRole();
    ASSERT_NE(hero, nullptr);
    player().setBonusProperty.assign(22, 0.f);
    player().setBonusProperty[13] = 30.f;  // a free revive at every death
    hud()->setSkillsEnabled(false);        // the ultimate's portrait took them
    hero->aoyiLogic(0);
    stepSeconds(0.45f);  // its effect plays: its "end" would give them back, the death clears it first
    hero->hurtLogic(1, play::DamageInts{1000000, 0, 0, 0, 0}, 2, false, 0);
    ASSERT_TRUE(hero->isDead());
    stepSeconds(1.05f);  // the death animation
    ASSERT_FALSE(hero->isDead());
    EXPECT_TRUE(hud()->isSkillsEnabled());
}

TEST_F(HudGuideTest, APauseStopsTheRageTickAndTheCooldownsTogether) {
    ASSERT_NE(form_, nullptr);
    ASSERT_TRUE(form_->isRageTicking());
    player().rage = 0.f;
    ASSERT_NE(UIFactory::instance()->showPauseForm(), nullptr);
    EXPECT_TRUE(hud()->isStopped());
    EXPECT_FALSE(form_->isRageTicking());
    stepSeconds(3.f);
    EXPECT_FLOAT_EQ(player().rage, 0.f);
    notify::post(NOTIFY_STARTUPDATE);
    EXPECT_FALSE(hud()->isStopped());
    EXPECT_TRUE(form_->isRageTicking());
}

}  // namespace
