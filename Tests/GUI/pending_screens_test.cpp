// The show operations of screens that are not built yet: the window's gate still decides (a locked
// screen shows its lock text and is not asked for), an unlocked one is asked for and logged, and
// no screen opens either way.
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "GUI/Dialogs.h"

namespace {

class PendingScreensTest : public GuiTest {};

TEST_F(PendingScreensTest, AGatedPendingScreenIsAskedForOnlyOnceUnlocked) {
    struct Case {
        const char* what;
        int reached;          // the player's level in chapter 1
        bool asked;           // the request passed the gate
        const char* lockTip;  // the one-button box shown instead, or null
    };
    const std::vector<Case> cases = {
        {"below the cook's level 1-3", 2, false, "The cook opens after level 1-3."},
        {"at the cook's level", 3, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guiServices().chapterLevelReached = [&c](int) { return c.reached; };
        UIFactory* const factory = UIFactory::instance();
        const std::size_t before = factory->pendingScreenRequests().size();
        EXPECT_EQ(factory->showCookForm(), nullptr);
        EXPECT_EQ(open(WINDOW_COOK), nullptr);
        EXPECT_EQ(factory->pendingScreenRequests().size(), before + (c.asked ? 1 : 0));
        auto* const tip = dynamic_cast<DialogBase*>(open(WINDOW_DIALOG));
        if (c.lockTip == nullptr) {
            EXPECT_EQ(tip, nullptr);
            EXPECT_EQ(factory->pendingScreenRequests().back(), WINDOW_COOK);
        } else {
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->getContent(), c.lockTip);
            tip->removeFromParent();
        }
        step(1);
    }
}

TEST_F(PendingScreensTest, AnUngatedPendingScreenIsAlwaysAskedFor) {
    guiServices().chapterLevelReached = [](int) { return 0; };
    testsupport::LogCapture log;
    EXPECT_EQ(UIFactory::instance()->showMissionForm(), nullptr);
    EXPECT_EQ(UIFactory::instance()->pendingScreenRequests(), std::vector<int>{WINDOW_MISSION});
    EXPECT_EQ(open(WINDOW_DIALOG), nullptr);
    EXPECT_TRUE(log.contains("missions (window 16) is not part of this build"));
}

}  // namespace
