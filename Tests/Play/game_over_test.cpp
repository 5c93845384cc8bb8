// The result screen (victory by mode, defeat) and the battle statistics screen it opens.
#include <string>
#include <vector>

#include "EndScreenFixture.h"
#include "Engine/UIImageView.h"
#include "GUI/Play/BattleInfoForm.h"
#include "GUI/Play/GameOverForm.h"
#include "GUI/Play/GoldBarForm.h"
#include "Logic/BattleResultInfo.h"

class GameOverTest : public EndScreenTest {
protected:
    // False for a widget that does not exist as well as for a hidden one, so a false result does
    // not prove that the layout has the widget.
    static bool shown(const char* name) {
        engine::ui::Widget* const node = widget(WINDOW_GAME_OVER, name);
        return node != nullptr && node->isVisible();
    }
};

// Mode 0 offers three chests and modes 1 to 4 offer one on the copy panel. A defeat looks the same
// in both modes tried: no chest, and the backdrop that is later tapped to leave.
TEST_F(GameOverTest, PanelsAndChestsByOutcomeAndMode) {
    struct Case {
        bool win;
        int model;
        const char* panel;
        int chests;
        bool backdrop;
    };
    const std::vector<Case> cases = {
        {true, 0, "Panel_success", 3, false},      {true, 1, "Panel_success_copy", 1, false},
        {true, 2, "Panel_success_copy", 1, false}, {true, 3, "Panel_success_copy", 1, false},
        {true, 4, "Panel_success_copy", 1, false}, {false, 0, "Panel_fail", 0, true},
        {false, 4, "Panel_fail", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " model " + std::to_string(c.model));
        // The mode has to be set before the form is made, since it decides the panel and the
        // chests checked right after the call.
        player().gameModel = c.model;
        GameOverForm* const form = UIFactory::instance()->showGameOverForm(c.win);
        ASSERT_NE(form, nullptr);
        // Checks all three panels each time, so a panel left visible beside the right one fails
        // too.
        for (const char* panel : {"Panel_success", "Panel_success_copy", "Panel_fail"}) {
            EXPECT_EQ(shown(panel), std::string(panel) == c.panel) << panel;
        }
        EXPECT_EQ(shown("Panel_geceng"), c.backdrop);
        EXPECT_EQ(form->chests().size(), static_cast<std::size_t>(c.chests));
        for (engine::ui::Widget* const chest : form->chests()) {
            EXPECT_TRUE(chest->isTouchEnabled());
            EXPECT_EQ(chest->getChildrenCount(), 1u);  // its chest skeleton
        }
        form->removeFromParent();
        step(1);
    }
}

// Two chests tapped while the screen closes open one chest screen; the main chapters note the
// choice for the rest stop's HUD, the dungeons do not.
TEST_F(GameOverTest, AChestPickOpensOneChestScreen) {
    for (const int model : {0, 1, 4}) {
        SCOPED_TRACE(model);
        enterScene(SCENE_PLAY);
        player().gameModel = model;
        // The mode 0 pass sets this flag, so it is cleared before each pass; otherwise mode 1
        // would find it already true.
        battle().chestChosen = false;
        GameOverForm* const form = UIFactory::instance()->showGameOverForm(true);
        ASSERT_NE(form, nullptr);
        step(30);
        const std::vector<engine::ui::Widget*> chests = form->chests();
        // The play count keeps adding up over the passes, so the test compares with the count
        // before the tap.
        const int boxSounds = effectPlays("sound_box1");
        ASSERT_TRUE(tapNode(chests.back()));
        // The first tap has to turn off all chests at once, not just the one tapped, because the
        // screen takes a while to close.
        for (engine::ui::Widget* const chest : chests) {
            EXPECT_FALSE(chest->isTouchEnabled());
        }
        EXPECT_EQ(battle().chestChosen, model == 0);
        // The result is ignored on purpose: the chest is already disabled and the tap may reach
        // nothing. In modes 1 and 4 front and back are the same chest, so this is a double tap.
        tapNode(chests.front());
        EXPECT_EQ(open(WINDOW_OPEN_BOX), nullptr);  // after the close
        int chestScreens = 0;
        // Counts openings, because open() can tell that a chest screen exists but not that two
        // were opened. The lambda refers to a local variable, so it must be taken off again before
        // the pass ends.
        UIManager::instance()->setFormObserver([&](int id, const Form*, bool opened) { chestScreens += id == WINDOW_OPEN_BOX && opened; });
        step(30);
        UIManager::instance()->setFormObserver(nullptr);
        EXPECT_EQ(chestScreens, 1);
        EXPECT_EQ(effectPlays("sound_box1"), boxSounds + 1);
        EXPECT_EQ(open(WINDOW_GAME_OVER), nullptr);
        ASSERT_NE(open(WINDOW_OPEN_BOX), nullptr);
        // Clears the way for the next mode, which expects no chest screen right after its taps.
        open(WINDOW_OPEN_BOX)->removeFromParent();
    }
}

TEST_F(GameOverTest, ClosingTheDefeatScreenSendsTheHeroOutOnce) {
    // Recording starts before the form is shown, so a post sent too early is caught as well;
    // comparing with a one-entry list below also rules out a second post.
    PostRecorder recorder({NOTIFY_HERODEADRETURN});
    ASSERT_NE(UIFactory::instance()->showGameOverForm(false), nullptr);
    step(30);
    engine::ui::Widget* const backdrop = widget(WINDOW_GAME_OVER, "Panel_geceng");
    ASSERT_TRUE(tapNode(backdrop));
    EXPECT_FALSE(backdrop->isTouchEnabled());
    EXPECT_TRUE(recorder.posts.empty());  // after the close animation
    step(30);
    EXPECT_EQ(recorder.posts, std::vector<std::string>{"NOTIFY_HERODEADRETURN"});
    EXPECT_EQ(open(WINDOW_GAME_OVER), nullptr);
}

TEST_F(GameOverTest, TheStatisticsButtonActsAtMostOnceASecond) {
    player().gameModel = 1;
    ASSERT_NE(UIFactory::instance()->showGameOverForm(true), nullptr);
    step(30);
    // Searched inside the panel that mode 1 shows, so the button found is the one the player can
    // see.
    engine::ui::Widget* const button =
        engine::ui::seekByName<engine::ui::Widget>(widget(WINDOW_GAME_OVER, "Panel_success_copy"), "Button_battleInfo");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(tapNode(button));
    ASSERT_NE(open(WINDOW_BATTLE_INFO), nullptr);
    // The statistics are closed again so that the next check can tell whether the second tap
    // opened them anew.
    open(WINDOW_BATTLE_INFO)->removeFromParent();
    step(1);
    EXPECT_FALSE(button->isEnabled());
    tapNode(button);
    EXPECT_EQ(open(WINDOW_BATTLE_INFO), nullptr);
    // Time is taken to just short of the block's end and then 0.2 s further, which brackets the
    // moment the button comes back.
    stepSeconds(GameOverForm::kBattleInfoBlockSeconds - 0.1f);
    EXPECT_FALSE(button->isEnabled());
    stepSeconds(0.2f);
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(tapNode(button));
    EXPECT_NE(open(WINDOW_BATTLE_INFO), nullptr);
    EXPECT_NE(open(WINDOW_GAME_OVER), nullptr);  // stays under the statistics
}

using BattleInfoTest = EndScreenTest;

// The fraction is cut toward zero, so -3.7 becomes -3 and 0.99 becomes 0. The value 3e9 is above
// 2147483647, the top of a 32-bit int, and must still print in full.
TEST_F(BattleInfoTest, DamageTextsAreTruncated) {
    struct Case {
        float value;
        const char* text;
    };
    const std::vector<Case> cases = {{0.f, "0"}, {1234.9f, "1234"}, {-3.7f, "-3"}, {0.99f, "0"}, {3e9f, "3000000000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(BattleInfoForm::damageText(c.value), c.text) << c.value;
    }
}

// The hero panel from the record; the boss panel only with a boss skin, else as the layout holds
// it; the banner by outcome, shown once the frame has opened; closing posts the hint refresh once.
TEST_F(BattleInfoTest, PanelsFromTheRecord) {
    player().nickname = "Hero";
    BattleResultInfo& record = *player().getBattleResultInfo();
    for (const bool withBoss : {false, true}) {
        SCOPED_TRACE(withBoss);
        record.initBattleResultInfo();
        // Almost every figure is different, so a text filled from the wrong array or index shows
        // up. 9.5 has to appear as 9, cut and not rounded.
        record.damageDealt = {1234.9f, 1.f, 2.f, 3.f, 4.f};
        record.damageTaken = {5.f, 6.f, 7.f, 8.f, 9.5f};
        record.damageTakenFromElites = {10.f, 0.f, 0.f, 0.f, 11.f};
        record.damageDealtToElites = {12.f, 0.f, 0.f, 13.f, 0.f};
        record.bossSkinId = withBoss ? 2 : -1;
        PostRecorder recorder({NOTIFY_REFRESHTISHENGTIPS});
        // withBoss also serves as the outcome here, so the boss pass expects the win banner and
        // the other pass the lose banner.
        ASSERT_NE(UIFactory::instance()->showBattleInfoForm(withBoss), nullptr);
        auto* const banner = dynamic_cast<engine::ui::ImageView*>(widget(WINDOW_BATTLE_INFO, "Image_result"));
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->isVisible());
        EXPECT_EQ(banner->getTextureFile(), withBoss ? BattleInfoForm::kWinBanner : BattleInfoForm::kLoseBanner);
        step(30);
        EXPECT_TRUE(banner->isVisible());

        engine::Node* const hero = widget(WINDOW_BATTLE_INFO, "Panel_hero");
        engine::Node* const boss = widget(WINDOW_BATTLE_INFO, "Panel_boss");
        // Looks up the sub-panel first, because the same Text_value names occur in Panel_hurt and
        // Panel_hurt_by. The index starts at 1, so 5 reads the array's last element.
        auto text = [](engine::Node* panel, const char* sub, int i) {
            engine::Node* const part = engine::ui::seekNodeByName(panel, sub);
            return formkit::textOf(engine::ui::seekNodeByName(part, "Text_value_" + std::to_string(i)));
        };
        EXPECT_EQ(formkit::textOf(engine::ui::seekNodeByName(hero, "Text_name")), "Hero");
        EXPECT_EQ(text(hero, "Panel_hurt", 1), "1234");
        EXPECT_EQ(text(hero, "Panel_hurt", 5), "4");
        EXPECT_EQ(text(hero, "Panel_hurt_by", 5), "9");
        EXPECT_EQ(formkit::textOf(engine::ui::seekNodeByName(boss, "Text_name")), withBoss ? "Archer" : "");
        // The boss's side mirrors the hero's record: what the hero took from elites is the boss's
        // damage dealt, and what he dealt to them is its damage taken. Without a boss the record
        // still holds 10, yet the layout's "0" must stay.
        EXPECT_EQ(text(boss, "Panel_hurt", 1), withBoss ? "10" : "0");
        EXPECT_EQ(text(boss, "Panel_hurt", 5), withBoss ? "11" : "0");
        EXPECT_EQ(text(boss, "Panel_hurt_by", 4), withBoss ? "13" : "0");

        ASSERT_TRUE(tap(WINDOW_BATTLE_INFO, "Panel_close"));
        EXPECT_TRUE(recorder.posts.empty());
        step(30);
        EXPECT_EQ(open(WINDOW_BATTLE_INFO), nullptr);
        // The refresh is checked one step after the screen has gone; right after the tap nothing
        // may have been posted.
        step(1);
        EXPECT_EQ(recorder.posts, std::vector<std::string>{"NOTIFY_REFRESHTISHENGTIPS"});
    }
}

// The currency bar shows the three balances and writes them again on every refresh.
TEST_F(GameOverTest, TheCurrencyBarFollowsTheBalances) {
    player().gouyu = 12;
    player().gold = 3400;
    player().daibi = 5;
    GoldBarForm* const bar = GoldBarForm::create();
    ASSERT_NE(bar, nullptr);
    scene()->addChild(bar);
    // Reads the widgets anew at each call, so the checks below compare what the bar shows at that
    // moment.
    auto texts = [bar] {
        std::vector<std::string> out;
        for (const char* name : {"Text_gouyu", "Text_jinbi", "Text_daibi"}) {
            out.push_back(formkit::textOf(engine::ui::seekNodeByName(bar, name)));
        }
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"12", "3400", "5"}));
    player().gold = 2147483647;
    player().daibi = 0;
    // Changing the balances alone must not alter the texts; the bar writes them when the refresh
    // notification comes. 2147483647 is the largest 32-bit int and has to show all its digits.
    EXPECT_EQ(texts(), (std::vector<std::string>{"12", "3400", "5"}));
    notify::post(NOTIFY_REFRESHGOLDCOUNT);
    EXPECT_EQ(texts(), (std::vector<std::string>{"12", "2147483647", "0"}));

    // A reference to the live list, so requests made by the taps appear in it; the size noted
    // before each tap shows that it added exactly one.
    const std::vector<int>& asked = UIFactory::instance()->pendingScreenRequests();
    for (const char* icon : {"Image_gouyu", "Image_jinbi", "Image_daibi"}) {
        SCOPED_TRACE(icon);
        const std::size_t before = asked.size();
        ASSERT_TRUE(tapNode(engine::ui::seekNodeByName(bar, icon)));
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_EQ(asked.back(), WINDOW_SHOP) << "a tap on a balance leads to the shop";
    }

    bar->removeFromParent();
    step(1);
    notify::post(NOTIFY_REFRESHGOLDCOUNT);  // no observer is left behind
}
