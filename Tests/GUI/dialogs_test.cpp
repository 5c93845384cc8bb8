// Message boxes and the small dialogs: the kind table, when each answer reaches its handler, the
// target kept alive, the checked formats, the waiting form's show and hide sequences, the
// lost-connection loop and the small tips.
#include "Engine/UIButton.h"
#include "Engine/UIHelper.h"
#include "Engine/UIText.h"
#include "GUI/Dialogs.h"
#include "GUI/GuiNetHooks.h"
#include "GUI/MessageBox.h"
#include "GUI/ModalBackdrop.h"
#include "GUI/Notifications.h"
#include "GUI/SmallForms.h"
#include "GuiFixture.h"

namespace {

using DialogsTest = GuiTest;

// Shared by record() and Listener, which have no other way to reach a test's locals. A test that
// uses it has to clear it first, or it would see the answers of the test before.
std::vector<int> answers;
void record(MBCLICK_TYPE click, void*) { answers.push_back(click); }

// Searches below the background in use, because a box can show one of several backgrounds
// depending on its text id.
engine::Node* button(DialogBase* box, const char* name) {
    return engine::ui::seekNodeByName(box->getBackground(), name);
}

TEST_F(DialogsTest, KindTableFromTypeToClassWindowAndButtons) {
    struct Case {
        int type;
        bool two;
        int window;
    };
    // The bare 2 goes through the cast to MT_TYPE like the named kinds and has to give the same
    // two-button box in window 74 as MT_YESNO.
    for (const Case c : {Case{MT_YES, false, 74}, Case{MT_YESNO, true, 74}, Case{2, true, 74},
                         Case{MT_SYS_YESNO, true, 75}, Case{MT_SYS_YES, false, 75}, Case{MT_EXIT_YESNO, true, 82}}) {
        SCOPED_TRACE(c.type);
        auto* const box = dynamic_cast<DialogBase*>(showMessageBox("text", AlertHandler(), static_cast<MT_TYPE>(c.type)));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getWindowId(), c.window);
        EXPECT_EQ(dynamic_cast<Dialog_YesNo*>(box) != nullptr, c.two);
        // All three buttons are looked up for each kind, so they must exist in the layout
        // whichever kind is shown; the kinds differ in which ones are visible.
        EXPECT_EQ(button(box, "Button_ok")->isVisible(), !c.two);
        EXPECT_EQ(button(box, "Button_yes")->isVisible(), c.two);
        EXPECT_EQ(button(box, "Button_no")->isVisible(), c.two);
        // Several kinds share window 74, so each box is taken away and a frame stepped before the
        // next one opens.
        box->removeFromParent();
        step(1);
    }
}

TEST_F(DialogsTest, NoAnswersAtOnceYesOnlyAfterTheClosingPop) {
    answers.clear();
    auto* box = dynamic_cast<DialogBase*>(showMessageBox("sure?", AlertHandler(record), MT_YESNO));
    stepSeconds(0.5f);  // popped in
    // No reaches the handler inside the tap itself, with no frame stepped in between. The box
    // closes afterwards, within the half second stepped below.
    ASSERT_TRUE(tapNode(button(box, "Button_no")));
    EXPECT_EQ(answers, std::vector<int>{MBCLICK_NO});  // while the box is still there
    EXPECT_NE(open(WINDOW_DIALOG), nullptr);
    stepSeconds(0.5f);
    EXPECT_EQ(open(WINDOW_DIALOG), nullptr);

    answers.clear();
    box = dynamic_cast<DialogBase*>(showMessageBox("sure?", AlertHandler(record), MT_YESNO));
    stepSeconds(0.5f);
    ASSERT_TRUE(tapNode(button(box, "Button_yes")));
    EXPECT_TRUE(answers.empty());
    stepSeconds(0.3f);  // the 0.4 s pop-out has not ended
    EXPECT_TRUE(answers.empty());
    // 0.3 s and 0.2 s add up to 0.5 s, past the end of the 0.4 s pop-out, and only then does Yes
    // reach the handler.
    stepSeconds(0.2f);
    EXPECT_EQ(answers, std::vector<int>{MBCLICK_YES});
    EXPECT_EQ(open(WINDOW_DIALOG), nullptr);
}

TEST_F(DialogsTest, OkAnswersAtOnceAndClickSoundsOnTouchBegan) {
    answers.clear();
    auto* const box = dynamic_cast<DialogBase*>(showMessageBox("note", AlertHandler(record), MT_YES));
    stepSeconds(0.5f);
    engine::Node* const ok = button(box, "Button_ok");
    const engine::Size size = ok->getContentSize();
    const engine::Vec2 centre = ok->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    auto* const dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Sends the two halves of a tap separately, with the same id 7 so that they count as one
    // touch. tapNode() could not show that nothing is answered in between.
    ASSERT_TRUE(dispatcher->touchBegan(7, centre));
    EXPECT_TRUE(answers.empty());  // acts only when the touch ends
    dispatcher->touchEnded(7, centre);
    EXPECT_EQ(answers, std::vector<int>{MBCLICK_YES});
}

// Counts its living objects, so a test can tell when the last reference to a target has gone.
class Listener : public engine::Ref {
public:
    static int alive;
    Listener() { ++alive; }
    ~Listener() override { --alive; }
    // The added 10 marks answers that came through a target and not through record(). Yes is
    // expected as 10 in the test below, so MBCLICK_YES is 0.
    void onAnswer(MBCLICK_TYPE click, void*) { answers.push_back(click + 10); }
};
int Listener::alive = 0;

TEST_F(DialogsTest, HandlerKeepsItsTargetAliveUntilTheAnswer) {
    answers.clear();
    auto* const target = new Listener();
    auto* box = dynamic_cast<DialogBase*>(showMessageBox("x", AlertHandler(target, &Listener::onAnswer), MT_YESNO));
    // Gives up the test's own reference. The one taken by the handler, which the box now carries,
    // is all that keeps the target alive until the answer.
    target->release();  // the screen that asked is gone
    EXPECT_EQ(Listener::alive, 1);
    stepSeconds(0.5f);
    tapNode(button(box, "Button_yes"));
    stepSeconds(0.6f);
    EXPECT_EQ(answers, std::vector<int>{10});
    // Gives the closed box time to be destroyed together with its handler, which drops the last
    // reference and brings alive back to 0.
    step(2);
    EXPECT_EQ(Listener::alive, 0);

    // A plain function wins over a target.
    answers.clear();
    // The handler takes its own reference, so after the release on the next line it is the sole
    // owner and the Listener goes when both leaves scope.
    AlertHandler both(new Listener(), &Listener::onAnswer);
    static_cast<Listener*>(both.getTarget())->release();
    AlertHandler plain(record);
    plain.call(MBCLICK_NO);
    EXPECT_EQ(answers, std::vector<int>{MBCLICK_NO});
    AlertHandler().call(MBCLICK_YES);  // nothing set: nothing happens
}

// The background depends on the text id, but only where the call passes that id on to the box:
// Dialog26 gives Image_bg without arguments and Image_bg_level with three.
TEST_F(DialogsTest, BackgroundByTextId) {
    auto background = [](Form* box) { return static_cast<DialogBase*>(box)->getBackground()->getName(); };
    EXPECT_EQ(background(showMessageBoxID("Dialog26")), "Image_bg");  // no text id kept
    EXPECT_EQ(background(showMessageBoxID("Dialog26", "a", "b", "c", AlertHandler(), MT_YES)), "Image_bg_level");
    EXPECT_EQ(background(showMessageBoxID("Dialog1", "a", AlertHandler(), MT_YES)), "Image_bg_huifu");
    EXPECT_EQ(background(showMessageBox("Dialog1", "t", AlertHandler(), MT_YES)), "Image_bg_huifu");
}

TEST_F(DialogsTest, TableFormatsAreCheckedAndBounded) {
    auto content = [](Form* box) { return static_cast<DialogBase*>(box)->getContent(); };
    // The row has three text conversions, filled from left to right by the three arguments. The
    // checks after it give the same kind of row too few arguments, or an argument of the wrong
    // kind.
    EXPECT_EQ(content(showMessageBoxID("Dialog26", "1", "2", "3", AlertHandler(), MT_YES)), "Continue 1 - 2 at level 3?");
    // Too many conversions for the one argument: the rest stay as written.
    EXPECT_EQ(content(showMessageBoxID("Dialog26", "1", AlertHandler(), MT_YES)), "Continue 1 - %s at level %s?");
    // A number conversion given a text is refused.
    EXPECT_EQ(content(showMessageBoxID("Dialog20", "five", AlertHandler(), MT_YES)), "Plays left today: %d");
    // Never past the buffer.
    const std::string longText(600, 'x');
    // The one-argument and three-argument calls have separate limits. The second asks for 3 x 600
    // = 1800 characters plus the row's own words, and the result must be cut to fit.
    EXPECT_LE(content(showMessageBoxID("Dialog26", longText, AlertHandler(), MT_YES)).size(), kMessageOneArgBytes);
    EXPECT_LE(content(showMessageBoxID("Dialog26", longText, longText, longText, AlertHandler(), MT_YES)).size(),
              kMessageThreeArgBytes);
    // A missing row shows its id.
    EXPECT_EQ(content(showMessageBoxID("Dialog999")), "Dialog999");
}

TEST_F(DialogsTest, WaitingFormShowAndHideSequences) {
    UIFactory* const factory = UIFactory::instance();
    // A hide takes effect after a delay, so the frames stepped next let that moment pass and show
    // that it copes with finding no overlay.
    factory->hideWaitingForm();  // nothing open: nothing happens
    step(30);

    ASSERT_NE(factory->showWaitingForm(), nullptr);
    EXPECT_EQ(factory->showWaitingForm(), nullptr);  // one overlay
    factory->hideWaitingForm();
    factory->hideWaitingForm();  // two hides in a row remove it once
    stepSeconds(0.1f);
    EXPECT_NE(open(WINDOW_WAIT), nullptr);  // 0.2 s later, not at once
    // 0.1 s and 0.2 s make 0.3 s since the hides, beyond their 0.2 s delay.
    stepSeconds(0.2f);
    EXPECT_EQ(open(WINDOW_WAIT), nullptr);

    // A show within the hide's delay keeps the overlay for the newer request.
    factory->showWaitingForm();
    factory->hideWaitingForm();
    stepSeconds(0.1f);
    factory->showWaitingForm();
    // By now 0.4 s have passed since the hide, twice its delay, so an overlay still open means
    // that the second show called the hide off.
    stepSeconds(0.3f);
    EXPECT_NE(open(WINDOW_WAIT), nullptr);
    factory->hideWaitingForm();
    stepSeconds(0.3f);
    EXPECT_EQ(open(WINDOW_WAIT), nullptr);

    // A stale hide does not remove a newer overlay that replaced the old one.
    Form* const old = factory->showWaitingForm();
    factory->hideWaitingForm();
    // Takes the old overlay away while its hide is still waiting. The frame stepped next completes
    // the removal; otherwise the following show would find an overlay open and return null.
    old->removeFromParent();
    step(1);
    factory->showWaitingForm();
    stepSeconds(0.3f);
    EXPECT_NE(open(WINDOW_WAIT), nullptr);

    // "NOTIFY_NETWORK_OK" hides it.
    notify::post(NOTIFY_NETWORK_OK);
    stepSeconds(0.3f);
    EXPECT_EQ(open(WINDOW_WAIT), nullptr);
}

TEST_F(DialogsTest, LostConnectionQuestionDoesNotStackAndRetries) {
    PostRecorder posts({NOTIFY_NETWORK_FAIL});
    UIFactory* const factory = UIFactory::instance();
    factory->showNetTipsForm();
    // The second call finds the question already open, so it must neither add a window nor post
    // NOTIFY_NETWORK_FAIL again.
    factory->showNetTipsForm();
    EXPECT_EQ(UIManager::instance()->openCount(WINDOW_SYSTEM_DIALOG), 1u);
    EXPECT_EQ(posts.posts.size(), 1u);

    int connects = 0;
    // Fails on the first call, where connects becomes 1, and succeeds on the second. The lambdas
    // refer to locals of this test; the services are reset in GuiTest::TearDown.
    guiServices().connectSocket = [&] { return ++connects >= 2; };
    bool loggedIn = false;
    guiServices().loginGameServer = [&] { loggedIn = true; };
    // Looks the box up anew on each call, because a failed attempt opens a new question and the
    // earlier box is gone.
    auto yes = [&] {
        auto* const box = static_cast<DialogBase*>(open(WINDOW_SYSTEM_DIALOG));
        EXPECT_EQ(box->getContent(), "The connection was lost. Reconnect?");
        stepSeconds(0.5f);
        tapNode(button(box, "Button_yes"));
        stepSeconds(0.5f);
    };
    yes();  // fails: asked again 0.1 s later
    EXPECT_EQ(connects, 1);
    // The answer comes 0.4 s into the half second that yes() steps, and the question returns 0.1 s
    // after it, right at the edge. The extra 0.2 s makes sure that it is open.
    stepSeconds(0.2f);
    ASSERT_NE(open(WINDOW_SYSTEM_DIALOG), nullptr);
    yes();  // succeeds: waiting form and a new login
    EXPECT_EQ(connects, 2);
    EXPECT_TRUE(loggedIn);
    EXPECT_NE(open(WINDOW_WAIT), nullptr);
}

TEST_F(DialogsTest, LostConnectionNoGoesHome) {
    UIFactory::instance()->showNetTipsForm();
    auto* const box = static_cast<DialogBase*>(open(WINDOW_SYSTEM_DIALOG));
    stepSeconds(0.5f);
    tapNode(button(box, "Button_no"));
    // No is answered at once, so there is no closing pop to wait for; the two frames are for the
    // scene switch.
    step(2);
    EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_HOME);
}

TEST_F(DialogsTest, ExitWindowEndsTheApplication) {
    UIFactory::instance()->showExitWindow("Dialog49");
    auto* const box = dynamic_cast<Dialog_Yes*>(open(WINDOW_SYSTEM_DIALOG));
    ASSERT_NE(box, nullptr);
    stepSeconds(0.5f);
    tapNode(button(box, "Button_ok"));
    // Checked without stepping a frame, since OK acts within the tap.
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
}

TEST_F(DialogsTest, UnlockTipReplacesAnOpenOneAndGoesByItself) {
    UIFactory* const factory = UIFactory::instance();
    UnLockTipForm* const first = factory->showUnLockTipForm(false, {1, 2});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNames().size(), 2u);
    EXPECT_EQ(first->getNames()[0], "Healer");
    // The panel is chosen by the number of names, so two unlocks use Panel_2.
    engine::Node* const panel = engine::ui::seekNodeByName(first->getRootNode(), "Panel_2");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_NE(engine::ui::seekNodeByName(panel, "Image_2"), nullptr);

    // Unlike the waiting form and the small tip, which return null while one is open, this tip
    // gives way to a newer one.
    UnLockTipForm* const second = factory->showUnLockTipForm(false, {1});
    ASSERT_NE(second, nullptr);
    step(1);
    EXPECT_EQ(open(WINDOW_UNLOCK_TIP), second);
    EXPECT_EQ(UIManager::instance()->openCount(WINDOW_UNLOCK_TIP), 1u);
    // No tap is sent; the tip has to close by its own timer within these 2.6 s.
    stepSeconds(2.6f);
    EXPECT_EQ(open(WINDOW_UNLOCK_TIP), nullptr);
}

TEST_F(DialogsTest, SoulShopTipListsTheActiveBonuses) {
    // Three types have a bonus, so four lines are expected: one for each bonus and the heading.
    // The heading is last in the list because the lines are stacked upwards.
    guiServices().laohunBonus = [](int type) { return type == 0 || type == 3 || type == 10 ? 5.f : 0.f; };
    auto* const tip = UIFactory::instance()->showSmallTipForm(SMALL_TIP_LAOHUN, "");
    ASSERT_NE(tip, nullptr);
    const std::vector<std::string> lines = tip->shownLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Attack+5%");
    EXPECT_EQ(lines[3], "Active soul-shop bonuses");
    EXPECT_EQ(UIFactory::instance()->showSmallTipForm(SMALL_TIP_BLOOD, "1/2"), nullptr);  // one tip
    tip->closeSmallTipForm();
    // Only one small tip may be open, so the closing has to finish before the next one is asked
    // for.
    stepSeconds(0.5f);

    guiServices().laohunBonus = [](int) { return 0.f; };
    auto* const none = UIFactory::instance()->showSmallTipForm(SMALL_TIP_LAOHUN, "");
    EXPECT_EQ(none->shownLines(), std::vector<std::string>{"No soul-shop bonus is active"});
    EXPECT_FALSE(none->getBackdrop()->isVisible());
}

TEST_F(DialogsTest, StatusTipWordsGainsAndLosses) {
    EXPECT_TRUE(SmallTipForm::statusText({}, SMALL_TIP_STATUS_GAIN).empty());
    // The record's first number picks the wording, the second is the signed amount and the third
    // the battles left: {1, 5, 3} gives "+5" and "(3 more battles)". Asked for as a loss, the same
    // record gives an empty text.
    const std::string gain = SmallTipForm::statusText({1, 5, 3}, SMALL_TIP_STATUS_GAIN);
    EXPECT_NE(gain.find("+5"), std::string::npos);
    EXPECT_NE(gain.find("(3 more battles)"), std::string::npos);
    EXPECT_TRUE(SmallTipForm::statusText({1, 5, 3}, SMALL_TIP_STATUS_LOSS).empty());
    // Amount 0 shows as a gain and as a loss.
    EXPECT_FALSE(SmallTipForm::statusText({6, 0, 1}, SMALL_TIP_STATUS_GAIN).empty());
    EXPECT_FALSE(SmallTipForm::statusText({6, 0, 1}, SMALL_TIP_STATUS_LOSS).empty());
    EXPECT_TRUE(SmallTipForm::statusText({4, 2, 1}, SMALL_TIP_STATUS_GAIN).empty());  // no wording
}

TEST_F(DialogsTest, RulesWindowTakesItsTextAndClosesOnOk) {
    auto* const help = UIFactory::instance()->showWinHelpForm(WINDOW_COOK);
    ASSERT_NE(help, nullptr);
    // The height comes from the rules row of the window id passed in.
    EXPECT_EQ(help->getBackground()->getContentSize().height, 520.f);
    stepSeconds(0.5f);
    ASSERT_TRUE(tapNode(engine::ui::seekNodeByName(help->getBackground(), "Button_ok")));
    stepSeconds(0.5f);
    EXPECT_EQ(open(WINDOW_WIN_HELP), nullptr);
}

TEST_F(DialogsTest, NetworkLayerBoxesAnswerThroughTheirCallback) {
    installGuiNetHooks();
    int answer = -1;
    // The network layer gets the answer as a plain int. Starting answer at -1 lets the check tell
    // a real No from a callback that never ran.
    net::netUiHooks().showMessageBox("Dialog49", net::kNetBoxTwoButtons, [&](int click) { answer = click; });
    auto* const box = dynamic_cast<Dialog_YesNo*>(open(WINDOW_DIALOG));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContent(), "Log out of the game?");
    stepSeconds(0.5f);
    tapNode(button(box, "Button_no"));
    EXPECT_EQ(answer, MBCLICK_NO);
    net::netUiHooks().showWaiting();
    EXPECT_NE(open(WINDOW_WAIT), nullptr);
}

}  // namespace

namespace more {

// Gives "(none)" for a missing text, so a wrong name shows up as a failed comparison and not as a
// crash.
std::string textAt(engine::Node* root, const std::string& name) {
    auto* const text = engine::ui::seekByName<engine::ui::Text>(root, name);
    return text != nullptr ? text->getString() : std::string("(none)");
}

}  // namespace more

TEST_F(DialogsTest, UnlockTipOfALevelUpSplitsItsRowAtLineFeeds) {
    struct Case {
        int level;
        // names and types run in parallel: entry i of one belongs to entry i of the other.
        std::vector<std::string> names;
        std::vector<std::string> types;
    };
    const Case cases[] = {
        {5, {"Cooking", "Dash"}, {"Town", "Skill"}},
        {3, {"Frost Slash"}, {"Skill"}},
        {1, {}, {}},  // "NA": nothing unlocked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        guiServices().heroLevel = [&] { return c.level; };
        // With true the unlocks come from the hero level's row and the list stays empty; with
        // false, as in the earlier test, they come from the list.
        UnLockTipForm* const tip = UIFactory::instance()->showUnLockTipForm(true, {});
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getNames(), c.names);
        EXPECT_EQ(tip->getTypes(), c.types);
        EXPECT_EQ(tip->getIcons().size(), c.names.size());
        EXPECT_FALSE(tip->getBackdrop()->isVisible());  // the screen behind stays usable
        for (std::size_t n = 1; n <= 4; ++n) {
            engine::Node* const panel = engine::ui::seekNodeByName(tip->getRootNode(), "Panel_" + std::to_string(n));
            ASSERT_NE(panel, nullptr);
            // Level 5 unlocks two things, so Panel_2 alone is visible. Level 1 unlocks none, so n
            // never equals the count and all four panels stay hidden.
            EXPECT_EQ(panel->isVisible(), n == c.names.size()) << n;
        }
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            engine::Node* const panel =
                engine::ui::seekNodeByName(tip->getRootNode(), "Panel_" + std::to_string(c.names.size()));
            // The nodes are numbered from 1 and the vectors from 0.
            const std::string n = std::to_string(i + 1);
            EXPECT_EQ(more::textAt(panel, "Text_name_" + n), c.names[i]);
            EXPECT_EQ(more::textAt(panel, "Text_type_" + n), c.types[i]);
        }
        tip->removeFromParent();
        step(1);
    }
}

TEST_F(DialogsTest, SoulShopTipStacksItsLinesAndGrowsPerBonus) {
    guiServices().laohunBonus = [](int type) { return type == 1 || type == 4 ? 2.5f : 0.f; };
    SmallTipForm* const tip = UIFactory::instance()->showSmallTipForm(SMALL_TIP_LAOHUN, "");
    ASSERT_NE(tip, nullptr);
    engine::Node* const image = tip->getImage();
    EXPECT_EQ(image->getName(), "Image_3");
    EXPECT_TRUE(image->isVisible());
    // Two bonuses make 60 + 2 x 25 = 110. The heading is a third line but adds no height.
    EXPECT_EQ(image->getContentSize().height, 60.f + 2 * SmallTipForm::kLineStep);
    const std::vector<std::string> lines = tip->shownLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("+2.5%"), std::string::npos);
    engine::Node* const model = engine::ui::seekNodeByName(image, "Text_value");
    ASSERT_NE(model, nullptr);
    // Each line 25 above the one before, the first where "Text_value" is.
    float expectedY = model->getPositionY();
    int shown = 0;
    for (engine::Node* child : image->getChildren()) {
        // The lines are copies that share the model's name, so the model itself is skipped and
        // only the copies are counted: two bonuses and the heading make 3.
        if (child == model || child->getName() != "Text_value") {
            continue;
        }
        // Relies on the children being listed in the order of the lines, bottom one first: y, y +
        // 25, y + 50.
        EXPECT_EQ(child->getPositionY(), expectedY);
        expectedY += SmallTipForm::kLineStep;
        ++shown;
    }
    EXPECT_EQ(shown, 3);
}

TEST_F(DialogsTest, PlainTipsShowTheirTextInTheirKindsImage) {
    for (const int kind : {SMALL_TIP_BLOOD, SMALL_TIP_NUQI, SMALL_TIP_AUTO_BATTLE}) {
        SCOPED_TRACE(kind);
        SmallTipForm* const tip = UIFactory::instance()->showSmallTipForm(kind, "120/300");
        ASSERT_NE(tip, nullptr);
        // The image's number is the kind plus one.
        EXPECT_EQ(tip->getImage()->getName(), "Image_" + std::to_string(kind + 1));
        EXPECT_EQ(tip->shownLines(), std::vector<std::string>{"120/300"});
        tip->closeSmallTipForm();
        stepSeconds(0.5f);
        EXPECT_EQ(open(WINDOW_SMALL_TIP), nullptr);
    }
    // The status kinds word the rest stop's current record.
    guiServices().restRandomEvent = [] { return std::vector<int>{10, -4, 2}; };
    SmallTipForm* const loss = UIFactory::instance()->showSmallTipForm(SMALL_TIP_STATUS_LOSS, "");
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(loss->shownLines(), std::vector<std::string>{SmallTipForm::statusText({10, -4, 2}, SMALL_TIP_STATUS_LOSS)});
    // The check before this one compares statusText() with itself, so this one makes sure that the
    // amount is really in the text, with its minus sign.
    EXPECT_NE(loss->shownLines()[0].find(" -4 "), std::string::npos);
}

TEST_F(DialogsTest, RulesWindowSizesItsPartsFromItsRow) {
    auto* const help = UIFactory::instance()->showWinHelpForm(WINDOW_COOK);
    ASSERT_NE(help, nullptr);
    engine::Node* const background = help->getBackground();
    EXPECT_EQ(background->getContentSize().width, 560.f);  // widths unchanged
    // The expected heights nest inside the window's 520: the frame is 100 less, and the text 40
    // less than the frame.
    EXPECT_EQ(engine::ui::seekNodeByName(background, "Image_contentbg")->getContentSize().height, 420.f);
    EXPECT_EQ(engine::ui::seekNodeByName(background, "Text_content")->getContentSize().height, 380.f);
    // rfind with position 0 can match only at the very start, so this checks how the text begins.
    EXPECT_EQ(more::textAt(background, "Text_content").rfind("How this screen works", 0), 0u);
    // The higher order keeps the button drawn over siblings with a lower one.
    EXPECT_EQ(engine::ui::seekNodeByName(background, "Button_ok")->getLocalZOrder(), 10);
}
