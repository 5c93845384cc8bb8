// The tutorial guide on tables of the test's own: dialogue steps advanced by taps, the highlight
// hole of a tap step (only the target hears a touch inside it), swipe steps, grants at a step's
// start through the bag (all or nothing), the statuses kept when an item ends, chaining, the
// launcher's checks, and bad rows that end in a logged, defined outcome.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "Engine/ClippingNode.h"
#include "Engine/DrawNode.h"
#include "Engine/Sprite.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayout.h"
#include "Engine/UIText.h"
#include "Engine/support/ServiceTestSupport.h"
#include "GUI/FormKit.h"
#include "GUI/Start/GameGuideForm.h"
#include "GUI/ModalBackdrop.h"
#include "GUI/Notifications.h"
#include "GuiFixture.h"
#include "Logic/Bag.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Player.h"
#include "Net/Messages.h"

namespace {

// Has to equal the second number in the "{7,77}" positions of the guide rows below, since a tap
// step finds its target by window and tag. Change one and the rows stop resolving.
constexpr int kTargetTag = 77;
// With the 100 x 60 size and a centred anchor the target covers x 150 to 250 and y 270 to 330. The
// hole rectangle and the near-edge taps in the tests are worked out from these bounds.
const engine::Vec2 kTargetCentre(200.f, 300.f);
const engine::Vec2 kFarAway(500.f, 900.f);

// A screen in window 7 whose root holds one touchable widget (100 x 60, centred at 200, 300,
// tagged 77) that counts its clicks.
class TargetForm : public Form {
public:
    // The first number of "{7,77}" in the guide rows refers to this window, so the form must be
    // open before a tap step looks for its target.
    static constexpr int kWindowId = WINDOW_BAG;
    TargetForm() : Form(kWindowId) {}
    bool init() override {
        if (!Form::init()) {
            return false;
        }
        engine::Node* const root = engine::Node::create();
        engine::ui::Layout* const button = engine::ui::Layout::create();
        addChild(root);
        setRootNode(root);
        button->setContentSize(engine::Size(100.f, 60.f));
        // The anchor makes setPosition place the middle of the button; with a corner anchor the
        // target would no longer lie under the rectangle 150, 270, 100, 60 that the tests expect.
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(kTargetCentre);
        button->setTag(kTargetTag);
        root->addChild(button);
        // The lambda captures this form, which is also the parent of the root holding the button,
        // so the counter lives in the same tree as the widget that raises it.
        formkit::bindButton(button, [this] { ++clicks; });
        return true;
    }
    int clicks = 0;
};

// Row keys are the item ids that the tests pass to showGuide. "Position" is read by step kind:
// "{window,tag}" for a tap, "[x,y]|[x,y]" for a swipe, "NA" where neither is needed. In the tests
// "HoleType" 0 cuts no hole, 1 an ellipse and 2 a rectangle. Rows 8, 9, 12, 13 and 14 are broken
// on purpose, and row 10 has no steps at all.
const char* const kGuideItems = R"({
 "1.0": {"GameGuideId": 1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{2}", "HoleType": "{0}",
         "Position": "NA", "DialogPos": "[320,420]", "Content": "1.0:Hello there.|2.0:Welcome, hero.", "PrepareItem": "NA"},
 "2.0": {"GameGuideId": 5, "NextID": -1, "LayerAlpha": 120, "SwitchCount": 1, "TypeList": "{0}", "HoleType": "{2}",
         "Position": "{7,77}", "DialogPos": "[0,0]", "Content": "", "PrepareItem": "NA"},
 "3.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{3}", "HoleType": "{1}",
         "Position": "{7,77}", "DialogPos": "[320,700]", "Content": "1.0:Tap it.", "PrepareItem": "NA"},
 "4.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{1}", "HoleType": "{0}",
         "Position": "[100,500]|[500,500]", "DialogPos": "[0,0]", "Content": "", "PrepareItem": "NA"},
 "5.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{2}", "HoleType": "{0}",
         "Position": "NA", "DialogPos": "[320,420]", "Content": "1.0:Take these.",
         "PrepareItem": "{1,5,3}|{2,200,0}|{3,50,0}|{5,7,0}"},
 "6.0": {"GameGuideId": 3, "NextID": 7, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{2}", "HoleType": "{0}",
         "Position": "NA", "DialogPos": "[320,420]", "Content": "1.0:One.", "PrepareItem": "NA"},
 "7.0": {"GameGuideId": 3, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{2}", "HoleType": "{0}",
         "Position": "NA", "DialogPos": "[320,420]", "Content": "2.0:Two.", "PrepareItem": "NA"},
 "8.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 3, "TypeList": "{2,2,2}", "HoleType": "{0,0}",
         "Position": "NA", "DialogPos": "[320,420]", "Content": "1.0:Only one.", "PrepareItem": "NA"},
 "9.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{0}", "HoleType": "{2}",
         "Position": "{7,999}", "DialogPos": "[0,0]", "Content": "", "PrepareItem": "NA"},
 "10.0": {"GameGuideId": 4, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 0, "TypeList": "", "HoleType": "",
          "Position": "", "DialogPos": "", "Content": "", "PrepareItem": ""},
 "11.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{4}", "HoleType": "{0}",
          "Position": "[500,500]|[100,500]", "DialogPos": "[320,800]", "Content": "2.0:Swipe now.", "PrepareItem": "NA"},
 "12.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{0}", "HoleType": "{2}",
          "Position": "{33,1}", "DialogPos": "[0,0]", "Content": "", "PrepareItem": "NA"},
 "13.0": {"GameGuideId": -1, "NextID": 99, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{2}", "HoleType": "{0}",
          "Position": "NA", "DialogPos": "[320,420]", "Content": "1.0:Then nothing.", "PrepareItem": "NA"},
 "14.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{1}", "HoleType": "{0}",
          "Position": "[100,500]", "DialogPos": "[0,0]", "Content": "", "PrepareItem": "NA"},
 "15.0": {"GameGuideId": -1, "NextID": -1, "LayerAlpha": 150, "SwitchCount": 1, "TypeList": "{0}", "HoleType": "{0}",
          "Position": "{7,77}", "DialogPos": "[0,0]", "Content": "", "PrepareItem": "NA"}
})";

// The launcher's step is a zero-based index into "GuideItem": guide 2 with step 0 gives item 6,
// with step 1 item 7. The guide marked as done comes instead from the item's own "GameGuideId", so
// items 6 and 7 mark guide 3 although guide 2 lists them.
const char* const kGuides = R"({"1.0": {"GuideItem": "{1}"}, "2.0": {"GuideItem": "{6,7}"}, "5.0": {"GuideItem": "{2}"}})";

// The text before the first colon of a dialogue line selects the row here: "2.0:Welcome, hero."
// uses row "2.0". "Position" 0 puts the portrait on the left and 2 on the right.
const char* const kPortraits = R"({
 "1.0": {"PicFile": "res/yindao/yingdao_shoushi_1.png", "Position": 0},
 "2.0": {"PicFile": "res/yindao/yingdao_shoushi_1.png", "Position": 2}
})";

// Fixture that swaps the tables, the stored user defaults and the network and message box ports
// for the test's own. A test opens a guide, drives it with touches and frames, then compares the
// player's statuses with what the ports recorded.
class GameGuideTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The guide tables of this test at the root; everything else from the data set.
        tables_.write("Config/TblGameGuideItem.json", kGuideItems);
        // These files shadow the tables of the same name in the data set because the resource root
        // is set to this directory, while the search paths lead to the real data.
        tables_.write("Config/TblGameGuide.json", kGuides);
        tables_.write("Config/TblGameStorySystemIcon.json", kPortraits);
        const std::string data = QEL_SOURCE_DIR "/Data";
        engine::FileUtils* const files = engine::FileUtils::getInstance();
        files->setResourceRoot(tables_.path());
        files->setSearchPaths({data, data + "/res", data + "/Config", data + "/Sound"});
        // Drops the tables loaded so far. It has to follow the change of root and paths, so that
        // the next instance reads the files written above and not an earlier test's data.
        ConfigDataCenter::destroyInstance();

        // The process id keeps test processes running side by side from sharing one store; the
        // remove that follows clears a file left behind under the same id.
        store_ = ::testing::TempDir() + "qel_guide_userdefault_" + std::to_string(::getpid()) + ".json";
        std::remove(store_.c_str());
        engine::UserDefault::getInstance()->reset();
        engine::UserDefault::getInstance()->setFilePath(store_);
        // Records instead of sending. Each message leaves its name in order, and a grant report is
        // also copied whole, because the reference belongs to the caller and the tests read its
        // fields later.
        logic::netPort().send = [this](INetPacket& message, bool) {
            sent.push_back(message.PacketName());
            if (auto* const prepare = dynamic_cast<req_basecfg_prepareitems*>(&message)) {
                prepared.push_back(*prepare);
            }
        };
        // Reports a live connection, so code that asks before sending does not hold back the
        // messages the tests count.
        logic::netPort().isConnected = [] { return true; };
        logic::screenPort().showMessageBox = [this](const char* id) { boxes.push_back(id); };
        // Joins id and argument as "id: argument", the form in which the full-bag test expects its
        // "Dialog52" entry.
        logic::screenPort().showMessageBoxWith = [this](const char* id, const std::string& arg) {
            boxes.push_back(std::string(id) + ": " + arg);
        };
        // Created after the tables and ports are in place, so anything the player reads or sends
        // while being built goes to the test's versions.
        player_ = EntityMgr::instance()->createPlayer();
        // Discards whatever creating the player sent, so sentCount starts from zero for the guide
        // under test.
        sent.clear();
    }

    // The port lambdas capture this fixture, so they must be reset before it is destroyed. The
    // entity manager goes first, while the ports can still be called.
    void TearDown() override {
        EntityMgr::destroyInstance();
        logic::resetPorts();
        GuiTest::TearDown();
        engine::UserDefault::getInstance()->reset();
        std::remove(store_.c_str());
    }

    // Opens an item directly, without the launcher's checks of guide and item status. Returns null
    // for an item that has no row.
    GameGuideForm* showGuide(int itemId) { return UIFactory::instance()->showGameGuideForm(itemId); }
    // Looks the guide up by window number, so it yields null once the guide has closed. The cast
    // is unchecked and relies on that window holding a GameGuideForm.
    static GameGuideForm* guide() { return static_cast<GameGuideForm*>(open(WINDOW_GAME_GUIDE)); }
    static bool tapAt(const engine::Vec2& point) { return engine::Director::getInstance()->getEventDispatcher()->tap(point); }
    // The point lies below the target's lower edge at y 270, so a tap here can advance a dialogue
    // but never counts as hitting the target.
    static void tapBackdrop() { tapAt(engine::Vec2(320.f, 100.f)); }
    static void drag(const engine::Vec2& from, const engine::Vec2& to) {
        engine::Director::getInstance()->getEventDispatcher()->drag(from, to, 10);
    }
    // Past the dark second before a tap target shows.
    static void waitForTapTarget() { step(62); }

    int sentCount(const std::string& name) const {
        int n = 0;
        for (const std::string& message : sent) {
            n += message == name ? 1 : 0;
        }
        return n;
    }

    Player& player() { return *player_; }
    std::vector<std::string> sent;
    std::vector<req_basecfg_prepareitems> prepared;
    std::vector<std::string> boxes;

private:
    // The resource root points into this directory, so it has to last for the whole test; as a
    // member it goes away with the fixture, after TearDown.
    testsupport::TempDir tables_;
    std::string store_;
    // A plain pointer to the player made by the entity manager; nothing here deletes it, and it
    // must not be used after TearDown destroys that manager.
    Player* player_ = nullptr;
};

// --- Step kinds -----------------------------------------------------------------------------

TEST(GameGuideStepKinds, OneTableForEveryType) {
    struct Case {
        int type;
        bool dialogue;
        GuideAction action;
    };
    // Types 0 to 4 are the defined combinations of dialogue and action. The values 9 and -1 pin
    // down the fallback: a type outside that range behaves like type 4, dialogue with a swipe.
    const Case cases[] = {{0, false, GuideAction::Tap},  {1, false, GuideAction::Swipe}, {2, true, GuideAction::None},
                          {3, true, GuideAction::Tap},   {4, true, GuideAction::Swipe},  {9, true, GuideAction::Swipe},
                          {-1, true, GuideAction::Swipe}};
    for (const Case& c : cases) {
        const GuideStepKind kind = guideStepKind(c.type);
        EXPECT_EQ(kind.dialogue, c.dialogue) << c.type;
        EXPECT_EQ(kind.action, c.action) << c.type;
    }
}

TEST(GameGuideTexts, GrantLinesReadTheAmountOfCurrenciesFromTheSecondNumber) {
    EXPECT_TRUE(readGuideGrants("NA").empty());
    EXPECT_TRUE(readGuideGrants("").empty());
    // Item grants read as type, id, count, so "{1,5,3}" is three of item 5. Types 2 and 3 take
    // their amount from the second number, which is why "{3,50}" is complete with two numbers and
    // yields 50.
    const std::vector<logic::Reward> rewards = readGuideGrants("{1,5,3}|{2,200,0}|{3,50}|{4}|{0,12,1}");
    ASSERT_EQ(rewards.size(), 4u);  // {4} is too short
    EXPECT_EQ(rewards[0].type, 1);
    EXPECT_EQ(rewards[0].id, 5);
    EXPECT_EQ(rewards[0].count, 3);
    EXPECT_EQ(rewards[1].count, 200);
    EXPECT_EQ(rewards[2].count, 50);
    EXPECT_EQ(rewards[3].id, 12);

    // The split is at the first colon alone, so the later colon in "Hi: you" stays in the text. A
    // line without a colon becomes text as a whole.
    const GuideDialogueLine line = readDialogueLine("2.0:Hi: you");
    EXPECT_EQ(line.portrait, "2.0");
    EXPECT_EQ(line.text, "Hi: you");
    EXPECT_EQ(readDialogueLine("no portrait").text, "no portrait");

    GuideTapTarget target;
    EXPECT_TRUE(readTapTarget("{100,12}", target));
    EXPECT_EQ(target.windowId, 100);
    EXPECT_EQ(target.tag, 12);
    // Square brackets mark a point, not a window and tag, so a swipe-style position is refused as
    // a tap target.
    EXPECT_FALSE(readTapTarget("[320,200]", target));
    engine::Vec2 start;
    engine::Vec2 end;
    EXPECT_TRUE(readSwipePath("[1,2]|[3,4]", start, end));
    EXPECT_EQ(end, engine::Vec2(3.f, 4.f));
    // A path needs both points; with one missing the reader reports failure, which the bad row 14
    // relies on.
    EXPECT_FALSE(readSwipePath("[1,2]", start, end));
}

// --- Dialogue -------------------------------------------------------------------------------

TEST_F(GameGuideTest, DialogueAdvancesByTapsAndPlacesPortraits) {
    GameGuideForm* const form = showGuide(1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getLocalZOrder(), GameGuideForm::kScreenZ);
    EXPECT_EQ(form->getBackdrop()->getLocalZOrder(), 150);  // "LayerAlpha"
    ASSERT_NE(form->getDialogueText(), nullptr);
    EXPECT_TRUE(form->getDialogueBox()->isVisible());
    EXPECT_EQ(form->getDialogueBox()->getPosition(), engine::Vec2(320.f, 420.f));
    EXPECT_EQ(form->getDialogueText()->getString(), "Hello there.");
    EXPECT_TRUE(form->getLeftPortrait()->isVisible());
    EXPECT_FALSE(form->getRightPortrait()->isVisible());
    // The text moves aside for the portrait, so its x changes with the side: one constant for a
    // left portrait, another for a right one, checked after the next tap.
    EXPECT_EQ(form->getDialogueText()->getPositionX(), GameGuideForm::kLeftPortraitTextX);
    ASSERT_NE(form->getTapHint(), nullptr);
    EXPECT_TRUE(form->getTapHint()->isVisible());
    EXPECT_EQ(form->getTapHint()->getLocalZOrder(), GameGuideForm::kHintZ);

    tapBackdrop();
    EXPECT_EQ(form->getDialogueText()->getString(), "Welcome, hero.");
    // Portrait "Position" 2 is on the right.
    EXPECT_FALSE(form->getLeftPortrait()->isVisible());
    EXPECT_TRUE(form->getRightPortrait()->isVisible());
    EXPECT_EQ(form->getDialogueText()->getPositionX(), GameGuideForm::kRightPortraitTextX);
    // The last line is on screen but the item is not done yet; it takes one more tap after that
    // line to end the step.
    EXPECT_FALSE(player().getGameGuideItemStatus(1));

    tapBackdrop();  // all lines shown: the step, and with it the item, ends
    // One frame passes before the window is looked up, so the test does not demand that the form
    // be gone within the tap itself.
    step(1);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(player().getGameGuideItemStatus(1));
    // Guide 1 is marked through "GameGuideId" in item 1's row. The counts below check that each
    // status is reported once.
    EXPECT_TRUE(player().getGameGuideStatus(1));
    EXPECT_EQ(sentCount("req_basecfg_GameGuideItemStatus"), 1);
    EXPECT_EQ(sentCount("req_basecfg_GameGuideStatus"), 1);
    EXPECT_EQ(sentCount("req_basecfg_prepareitems"), 0);  // "NA" grants nothing and sends nothing
}

// --- Tap steps ------------------------------------------------------------------------------

TEST_F(GameGuideTest, TapStepHoleLetsOnlyTheTargetsTouchThrough) {
    // Opened before the guide, because the step resolves its target among the open windows.
    TargetForm* const target = UIFactory::instance()->show<TargetForm>();
    ASSERT_NE(target, nullptr);
    GameGuideForm* const form = showGuide(2);
    ASSERT_NE(form, nullptr);

    // The dark second: every touch stops at the guide.
    tapAt(kTargetCentre);
    EXPECT_EQ(target->clicks, 0);
    EXPECT_EQ(form->getFinger(), nullptr);

    waitForTapTarget();
    ASSERT_NE(form->getFinger(), nullptr);
    EXPECT_EQ(form->getFinger()->getPosition(), kTargetCentre + engine::Vec2(30.f, -20.f));
    // The hole is exactly the target's box: 200 - 50 = 150 and 300 - 30 = 270, with the size
    // unchanged.
    EXPECT_EQ(form->getHoleRect(), engine::Rect(150.f, 270.f, 100.f, 60.f));
    ASSERT_NE(form->getHighlight(), nullptr);
    // An inverted clip draws everything except the stencil, so a point inside the hole counts as
    // not shown and one outside it as shown.
    EXPECT_TRUE(form->getHighlight()->isInverted());
    EXPECT_FALSE(form->getHighlight()->isPointShown(kTargetCentre));  // the hole
    EXPECT_TRUE(form->getHighlight()->isPointShown(kFarAway));        // dark around it

    // Outside the hole: swallowed, nothing happens.
    tapAt(kFarAway);
    tapAt(engine::Vec2(260.f, 300.f));  // just right of the target
    EXPECT_EQ(target->clicks, 0);
    EXPECT_EQ(form->getStepIndex(), 0);

    // Begun inside, lifted outside: neither the target nor the guide acts.
    engine::EventDispatcher* const touches = engine::Director::getInstance()->getEventDispatcher();
    // Begin and end are sent separately under one touch id, since tapAt would place both at the
    // same point.
    touches->touchBegan(5, kTargetCentre);
    touches->touchEnded(5, kFarAway);
    EXPECT_EQ(target->clicks, 0);
    EXPECT_EQ(form->getStepIndex(), 0);

    // Inside: the target hears it and the guide ends its last step.
    tapAt(kTargetCentre + engine::Vec2(45.f, 25.f));
    EXPECT_EQ(target->clicks, 1);
    step(1);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(player().getGameGuideItemStatus(2));
    EXPECT_TRUE(player().getGameGuideStatus(5));

    // With the guide gone the target works on its own.
    tapAt(kTargetCentre);
    EXPECT_EQ(target->clicks, 2);
}

// Type 3 shows its dialogue line and waits for the target in the same step, so one tap on the
// target ends the item.
TEST_F(GameGuideTest, DialogueThenTapCutsAnEllipticalHole) {
    TargetForm* const target = UIFactory::instance()->show<TargetForm>();
    GameGuideForm* const form = showGuide(3);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getDialogueText()->getString(), "Tap it.");
    waitForTapTarget();
    ASSERT_NE(form->getHighlight(), nullptr);
    const auto* const stencil = dynamic_cast<engine::DrawNode*>(form->getHighlight()->getStencil());
    ASSERT_NE(stencil, nullptr);
    ASSERT_EQ(stencil->getShapes().size(), 1u);
    // The ellipse is drawn as a single polygon of 200 points.
    EXPECT_EQ(stencil->getShapes()[0].points.size(), 200u);
    EXPECT_FALSE(form->getHighlight()->isPointShown(kTargetCentre));
    // Inside the target's box but not in an ellipse that fits it: (48/50)² + (28/30)² is about
    // 1.79, above 1. This tells the shape apart from a rectangular hole.
    EXPECT_TRUE(form->getHighlight()->isPointShown(engine::Vec2(152.f, 272.f)));  // a corner, outside the ellipse
    // The hint belongs to steps that go on at a tap anywhere; here the tap has to land on the
    // target.
    EXPECT_FALSE(form->getTapHint()->isVisible());
    tapAt(kTargetCentre);
    EXPECT_EQ(target->clicks, 1);
    step(1);
    EXPECT_EQ(guide(), nullptr);
}

// "HoleType" 0 removes the darkening but not the filter: the touch layer is still there, a far tap
// leaves the step index at 0, and a tap on the target both clicks it and ends the guide.
TEST_F(GameGuideTest, TapStepWithoutAHoleStillEndsOnTheTarget) {
    TargetForm* const target = UIFactory::instance()->show<TargetForm>();
    GameGuideForm* const form = showGuide(15);
    ASSERT_NE(form, nullptr);
    waitForTapTarget();
    EXPECT_EQ(form->getHighlight(), nullptr);  // no darkening
    ASSERT_NE(form->getTouchLayer(), nullptr);
    tapAt(kFarAway);
    EXPECT_EQ(form->getStepIndex(), 0);
    tapAt(kTargetCentre);
    EXPECT_EQ(target->clicks, 1);
    step(1);
    EXPECT_EQ(guide(), nullptr);
}

// --- Swipe steps ----------------------------------------------------------------------------

TEST_F(GameGuideTest, SwipeStepsAdvanceOnlyOnTwoHundredUnitsTheRightWay) {
    struct Case {
        int item;
        float dx;          // of the decisive swipe
        const char* turn;  // what it posts
    };
    // Item 4's path runs from x 100 to x 500 and is answered by a leftward drag, posting the turn
    // to the right page; item 11 reverses both. The 210 units sit just above the 200 a swipe
    // needs.
    const Case cases[] = {{4, -210.f, NOTIFY_TURNTORIGHTPAGE.name}, {11, 210.f, NOTIFY_TURNTOLEFTPAGE.name}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Made anew in each pass, so the check for exactly one post is not met by a post from the
        // previous item.
        PostRecorder posts({NOTIFY_TURNTORIGHTPAGE, NOTIFY_TURNTOLEFTPAGE});
        GameGuideForm* const form = showGuide(c.item);
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->getSwipeLayer(), nullptr);
        EXPECT_TRUE(form->getSwipeLayer()->isVisible());
        EXPECT_TRUE(form->isSwipeStep());
        EXPECT_NE(form->getFinger(), nullptr);
        const engine::Vec2 from(320.f, 500.f);
        // Keeps the decisive direction so both cases share the drags below. For item 4 they are
        // -150, then +300, then -210; the second is long enough and can fail through its direction
        // alone.
        const float sign = c.dx < 0 ? -1.f : 1.f;
        drag(from, from + engine::Vec2(sign * 150.f, 0.f));   // too short
        drag(from, from + engine::Vec2(-sign * 300.f, 0.f));  // the wrong way
        EXPECT_TRUE(posts.posts.empty());
        EXPECT_EQ(form->getStepIndex(), 0);
        drag(from, from + engine::Vec2(c.dx, 0.f));
        ASSERT_EQ(posts.posts.size(), 1u);
        EXPECT_EQ(posts.posts[0], c.turn);
        step(1);
        EXPECT_EQ(guide(), nullptr);
    }
}

// --- Grants ---------------------------------------------------------------------------------

TEST_F(GameGuideTest, GrantsEnterTheBagAtTheStepsStartAndMarkTheItemDone) {
    const int goldBefore = player().gold;
    Bag* const bag = player().getBag();
    // The item must be absent beforehand, so that the count of 3 checked later comes from the
    // grant alone.
    ASSERT_EQ(bag->getCommonBagItemByTypeAndId(1, 5), nullptr);
    GameGuideForm* const form = showGuide(5);
    ASSERT_NE(form, nullptr);

    const obj_bag_item* const granted = bag->getCommonBagItemByTypeAndId(1, 5);
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->count, 3);
    EXPECT_TRUE(player().getGameGuideItemStatus(5));  // at once, not at the end
    ASSERT_EQ(prepared.size(), 1u);
    // The currencies follow the row's types: "{2,200,0}" becomes gold_gain, "{3,50,0}" gouyu_gain
    // and "{5,7,0}" daibi_gain.
    EXPECT_EQ(prepared[0].gold_gain, 200);
    EXPECT_EQ(prepared[0].gouyu_gain, 50);
    EXPECT_EQ(prepared[0].daibi_gain, 7);
    ASSERT_EQ(prepared[0].common_changes.size(), 1u);
    // The report carries the bag's own text form of the item as it now lies in the bag, so the
    // server is told the same state the player holds.
    EXPECT_EQ(prepared[0].common_changes[0].value, Bag::changeBagItemToString(*granted));
    EXPECT_TRUE(prepared[0].star_changes.empty());
    EXPECT_EQ(player().gold, goldBefore);  // reported only; the answer brings the balance
}

// The report marks the item done for good, so a full bag still gets the currencies and the player
// is told which items were not kept; nothing is left for an item that never comes back.
TEST_F(GameGuideTest, GrantsOnAFullBagKeepTheCurrenciesAndNameWhatDidNotFit) {
    Bag* const bag = player().getBag();
    // Fills each slot with item 1 of type 1, a different item from the granted one, so there is
    // neither a free slot nor a stack of item 5 to join.
    for (int index = 0; index < logic::kBagSlots; ++index) {
        logic::BagItemPtr item = bag->createBagItem(1, 1, 1, 0, 0);
        item->index = index;
        // Ownership passes to the bag here, so the slot index has to be set beforehand.
        bag->addBagItem(logic::kBagCommon, std::move(item));
    }
    GameGuideForm* const form = showGuide(5);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(bag->getCommonBagItemByTypeAndId(1, 5), nullptr);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0].gold_gain, 200);
    EXPECT_EQ(prepared[0].gouyu_gain, 50);
    EXPECT_EQ(prepared[0].daibi_gain, 7);
    EXPECT_TRUE(prepared[0].common_changes.empty());
    EXPECT_EQ(boxes, std::vector<std::string>{"Dialog52: Forge crystal x3"});
    EXPECT_TRUE(player().getGameGuideItemStatus(5));
    EXPECT_EQ(form->getDialogueText()->getString(), "Take these.");  // the step goes on
}

// --- Chaining and the launcher --------------------------------------------------------------

TEST_F(GameGuideTest, TheLastStepChainsToTheNextItemInTheSameScreen) {
    SceneManager::instance()->showGameGuide(2, 0);
    GameGuideForm* const form = guide();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getItemId(), 6);
    tapBackdrop();
    // The same pointer, with no frame in between: the chain loads item 7 into the open form and
    // does not close and reopen it.
    EXPECT_EQ(guide(), form);
    EXPECT_EQ(form->getItemId(), 7);
    EXPECT_EQ(form->getDialogueText()->getString(), "Two.");
    EXPECT_TRUE(player().getGameGuideItemStatus(6));
    // Guide 3 is already marked when item 6 ends, although item 7, which carries the same guide
    // id, is still running.
    EXPECT_TRUE(player().getGameGuideStatus(3));
    tapBackdrop();
    step(1);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(player().getGameGuideItemStatus(7));
}

TEST_F(GameGuideTest, AChainPassesOverItemsAlreadyDone) {
    // The position in the list is the item id, so the eighth entry, index 7, marks item 7. That
    // item's own "NextID" is -1, so the chain finds nothing left to show and the guide closes.
    player().initGameGuideItemStatus({0, 0, 0, 0, 0, 0, 0, 1});  // item 7 done
    GameGuideForm* const form = showGuide(6);
    ASSERT_NE(form, nullptr);
    tapBackdrop();
    step(1);
    EXPECT_EQ(guide(), nullptr);
}

TEST_F(GameGuideTest, TheLauncherOpensNothingThatIsDoneOrNotListed) {
    struct Case {
        const char* what;
        std::vector<int> guideStatus;
        std::vector<int> itemStatus;
        int guide;
        int step;
        bool opens;
    };
    // In the status lists {0, 1} marks id 1 and an empty list marks nothing. "second item" opens
    // item 7 while item 6 is still undone: the launcher checks the item asked for, not those
    // before it.
    const Case cases[] = {
        {"open item", {}, {}, 1, 0, true},
        {"item done", {}, {0, 1}, 1, 0, false},
        {"guide done", {0, 1}, {}, 1, 0, false},
        {"step past the list", {}, {}, 1, 1, false},
        {"negative step", {}, {}, 1, -1, false},
        {"guide without a row", {}, {}, 9, 0, false},
        {"second item", {}, {}, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are set in each pass, so a status left by one case cannot decide the next.
        player().initGameGuideStatus(c.guideStatus);
        player().initGameGuideItemStatus(c.itemStatus);
        SceneManager::instance()->showGameGuide(c.guide, c.step);
        EXPECT_EQ(guide() != nullptr, c.opens);
        if (guide() != nullptr) {
            // A guide left open would make the next case see a window it did not open, so it is
            // removed and a frame run before going on.
            guide()->removeFromParent();
        }
        step(1);
    }
}

// --- Bad rows -------------------------------------------------------------------------------

TEST_F(GameGuideTest, BadRowsAreLoggedAndEndInADefinedWay) {
    // Keeps window 7 open so that item 9 fails on its missing tag, while item 12 fails on its
    // closed window.
    TargetForm* const target = UIFactory::instance()->show<TargetForm>();
    ASSERT_NE(target, nullptr);
    struct Case {
        int item;
        const char* logged;
        int taps;          // backdrop taps after the tap-target wait
        bool markedDone;   // the item ended through its last step
    };
    // Item 8 claims 3 steps, but its content has one line and "HoleType" two entries, so the
    // shortest list limits it to 1 step and one tap ends it. Item 13 ends normally at its tap, and
    // the log entry comes from the chain to row 99.
    const Case cases[] = {
        {8, "SwitchCount 3 but its step lists cover 1 steps", 1, true},
        {9, "has no node tagged 999", 0, true},
        {12, "window 33 is not open", 0, true},
        {14, "is not [x,y]|[x,y]", 0, true},
        {13, "TblGameGuideItem: no row 99", 1, true},
        {10, "", 0, true},  // no steps: ends at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A fresh capture for each row, so a message logged by an earlier row cannot satisfy this
        // one.
        testsupport::LogCapture log;
        showGuide(c.item);
        waitForTapTarget();
        for (int i = 0; i < c.taps; ++i) {
            tapBackdrop();
        }
        step(1);
        EXPECT_EQ(guide(), nullptr);
        // An empty expectation, as for item 10, means no particular message is required.
        EXPECT_TRUE(c.logged[0] == '\0' || log.contains(c.logged)) << c.logged;
        EXPECT_EQ(player().getGameGuideItemStatus(c.item), c.markedDone);
    }
    EXPECT_TRUE(player().getGameGuideStatus(4));  // item 10's guide
    EXPECT_EQ(target->clicks, 0);

    // An item without a row does not open.
    testsupport::LogCapture log;
    // The same missing row that only ends a chain after item 13 makes a direct open return null.
    EXPECT_EQ(showGuide(99), nullptr);
    step(1);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(log.contains("TblGameGuideItem: no row 99"));
}

}  // namespace
