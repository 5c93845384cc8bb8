// The battle pause's owners over a real battle screen, beyond their own close buttons: an owner
// torn down without closing (a window sweep) gives its hold back, a battle that goes with its
// owners still open drops their holds without touching anything, and the exit window holds the
// battle like any other owner, so no screen closing under it sets the battle running. The back
// key's log-out question and the lost connection are two owners: neither lets the battle run
// while the other still holds it, and a question that goes unanswered takes its pause with it.
#include <optional>
#include <string>
#include <vector>

#include "EndScreenFixture.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/Scheduler.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/PauseForm.h"
#include "GUI/Play/PlayForm.h"

namespace {

class PauseHoldTest : public EndScreenTest {
protected:
    void SetUp() override {
        EndScreenTest::SetUp();
        form_ = openBattleScreen();
        ASSERT_NE(form_, nullptr);
    }

    bool mapPaused() const {
        return engine::Director::getInstance()->getScheduler()->isTargetPaused(form_->getMapControl());
    }
    // Closes the pause screen through its resume button's handler (a box over it takes the taps).
    static void closePauseScreen() {
        auto* const pause = dynamic_cast<PauseForm*>(open(WINDOW_PAUSE));
        ASSERT_NE(pause, nullptr);
        pause->onResumeButtonClicked();
        step(30);
        ASSERT_EQ(open(WINDOW_PAUSE), nullptr);
    }
    // Takes the screen out of the scene as a sweep does, without its close.
    static void sweep(int windowId) {
        Form* const form = open(windowId);
        ASSERT_NE(form, nullptr);
        form->removeFromParent();
        ASSERT_EQ(open(windowId), nullptr) << "the screen is gone";
    }

    // Cases of steps, each checked for the battle paused or running after it (a frame later); a
    // case ends with no hold left, having paused and resumed the battle once, and the next one
    // starts on a fresh battle, the boxes left open gone with the scene.
    struct Step {
        const char* what;
        void (*act)();
        bool pausedAfter;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    void playCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            PostRecorder recorder({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
            for (const Step& s : c.steps) {
                SCOPED_TRACE(s.what);
                s.act();
                step(1);
                EXPECT_EQ(mapPaused(), s.pausedAfter);
                EXPECT_EQ(battle().playPaused, s.pausedAfter);
            }
            EXPECT_EQ(BattlePauseHold::holdCount(), 0);
            EXPECT_EQ(recorder.posts, (std::vector<std::string>{"NOTIFY_STOPUPDATE", "NOTIFY_STARTUPDATE"}));
            freshBattle();
        }
    }
    // Leaves the battle scene and opens a new battle: what was left open goes with the scene.
    void freshBattle() {
        enterScene(SCENE_SELECT);
        enterScene(SCENE_PLAY);
        form_ = openBattleScreen();
        ASSERT_NE(form_, nullptr);
    }

    PlayForm* form_ = nullptr;
};

TEST_F(PauseHoldTest, AnOwnerTornDownWithoutClosingGivesItsHoldBack) {
    const auto openPause = [] { UIFactory::instance()->showPauseForm(); };
    const auto openGuide = [] { UIFactory::instance()->showGameGuideForm(2); };
    const auto sweepPause = [] { sweep(WINDOW_PAUSE); };
    const auto sweepGuide = [] { sweep(WINDOW_GAME_GUIDE); };
    const std::vector<Case> cases = {
        {"the pause screen swept away", {{"pause screen", openPause, true}, {"swept", sweepPause, false}}},
        {"the guide swept away", {{"guide", openGuide, true}, {"swept", sweepGuide, false}}},
        {"the pause screen swept away under the guide",
         {{"pause screen", openPause, true},
          {"guide", openGuide, true},
          {"pause screen swept", sweepPause, true},
          {"guide swept", sweepGuide, false}}},
        {"the guide swept away, the pause screen closed",
         {{"guide", openGuide, true},
          {"pause screen", openPause, true},
          {"guide swept", sweepGuide, true},
          {"pause screen closed", closePauseScreen, false}}},
    };
    playCases(cases);
}

// The battle scene goes while the pause screen, the guide and a late owner hold the pause: their
// holds go with the battle, and nothing of the gone battle is resumed or told to resume, neither
// while the scene is torn down nor when the late owner lets go afterwards.
TEST_F(PauseHoldTest, ABattleThatGoesDropsItsHoldsWithoutTouchingIt) {
    ASSERT_NE(UIFactory::instance()->showPauseForm(), nullptr);
    UIFactory::instance()->showGameGuideForm(2);
    ASSERT_NE(open(WINDOW_GAME_GUIDE), nullptr);
    std::optional<BattlePauseHold> late(std::in_place);
    late->take();
    ASSERT_EQ(BattlePauseHold::holdCount(), 3);
    ASSERT_TRUE(mapPaused());

    PostRecorder recorder({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
    enterScene(SCENE_SELECT);
    step(2);
    ASSERT_EQ(PlayForm::getInstance(), nullptr);
    EXPECT_EQ(open(WINDOW_PAUSE), nullptr);
    EXPECT_EQ(open(WINDOW_GAME_GUIDE), nullptr);
    EXPECT_EQ(BattlePauseHold::holdCount(), 0);
    EXPECT_FALSE(late->holds());
    late.reset();
    EXPECT_TRUE(recorder.posts.empty());
}

// The exit window's answer ends the application, so the battle stays paused under it whichever
// other owner opens or closes around it; it pauses the battle once.
TEST_F(PauseHoldTest, TheExitWindowKeepsTheBattlePausedUnderOtherOwners) {
    struct Case {
        const char* what;
        bool exitWindowFirst;
    };
    const std::vector<Case> cases = {
        {"exit window over the pause screen", false},
        {"pause screen over the exit window", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostRecorder recorder({NOTIFY_STOPUPDATE, NOTIFY_STARTUPDATE});
        const auto showExitWindow = [] {
            UIFactory::instance()->showExitWindow("Dialog24");
            ASSERT_NE(open(WINDOW_SYSTEM_DIALOG), nullptr);
        };
        if (c.exitWindowFirst) {
            showExitWindow();
        }
        ASSERT_NE(UIFactory::instance()->showPauseForm(), nullptr);
        step(30);
        if (!c.exitWindowFirst) {
            showExitWindow();
        }
        closePauseScreen();
        step(2);
        EXPECT_TRUE(mapPaused());
        EXPECT_TRUE(battle().playPaused);
        EXPECT_EQ(recorder.posts, (std::vector<std::string>{"NOTIFY_STOPUPDATE"}));

        // A fresh battle for the next case: the exit window goes with the scene.
        freshBattle();
    }
}

// The back key's question and the lost connection pause the battle each for itself, over a screen's
// pause too: answering the question, closing it with the back key or taking it away unanswered
// lets go of the question's pause only, the reconnect lets go of the connection's only, and the
// battle runs again once no owner holds. It pauses and resumes once whatever the order.
TEST_F(PauseHoldTest, TheBackKeyQuestionAndTheLostConnectionHoldThePauseApart) {
    const auto backKey = [] {
        engine::Director::getInstance()->getEventDispatcher()->releaseKey(engine::EventKeyboard::KeyCode::Back);
    };
    const auto answerNo = [] {
        auto* const question = dynamic_cast<DialogBase*>(open(WINDOW_EXIT_DIALOG));
        ASSERT_NE(question, nullptr);
        question->answerNo();
    };
    const auto tearDownQuestion = [] { sweep(WINDOW_EXIT_DIALOG); };
    const auto lose = [] { UIFactory::instance()->showNetTipsForm(); };
    const auto reconnect = [] { notify::post(NOTIFY_NETWORK_OK); };
    const auto wait = [] { step(30); };
    const std::vector<Case> cases = {
        {"lost, back key, answered no, reconnect",
         {{"lost", lose, true},
          {"back key", backKey, true},
          {"answered no", answerNo, true},
          {"question gone", wait, true},
          {"reconnect", reconnect, false}}},
        {"back key, lost, back key closes the question, reconnect",
         {{"back key", backKey, true},
          {"lost", lose, true},
          {"back key again", backKey, true},
          {"reconnect", reconnect, false}}},
        {"back key, lost, reconnect under the question, answered no",
         {{"back key", backKey, true},
          {"lost", lose, true},
          {"reconnect", reconnect, true},
          {"answered no", answerNo, false}}},
        {"lost twice, one reconnect",
         {{"lost", [] { notify::post(NOTIFY_NETWORK_FAIL); }, true},
          {"lost again", [] { notify::post(NOTIFY_NETWORK_FAIL); }, true},
          {"reconnect", reconnect, false}}},
        {"the question torn down unanswered", {{"back key", backKey, true}, {"torn down", tearDownQuestion, false}}},
        {"the question torn down unanswered while lost",
         {{"lost", lose, true},
          {"back key", backKey, true},
          {"torn down", tearDownQuestion, true},
          {"reconnect", reconnect, false}}},
        {"the question torn down unanswered over the pause screen",
         {{"pause screen", [] { UIFactory::instance()->showPauseForm(); }, true},
          {"back key", backKey, true},
          {"torn down", tearDownQuestion, true},
          {"pause screen closed", closePauseScreen, false}}},
        {"lost under the pause screen",
         {{"pause screen", [] { UIFactory::instance()->showPauseForm(); }, true},
          {"lost", lose, true},
          {"pause screen closed", closePauseScreen, true},
          {"reconnect", reconnect, false}}},
    };
    playCases(cases);
}

}  // namespace
