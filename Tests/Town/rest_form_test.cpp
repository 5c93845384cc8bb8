// The rest stop in its own scene, built from the data set: what a visit sets up and places, the
// paging (refused while the hero walks, held to the three pages), the taps on encounters and NPCs,
// the chest, the walk-off to the battle (once, however often it is asked for) and the death that
// leads to the town.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Play/EndScreenFixture.h"
#include "Config/TextIds.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/System.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Town/RestForm.h"
#include "Logic/Bag.h"
#include "Scenes/GameScenes.h"
#include "Spine/mySpine.h"

namespace {

// Drives a real rest stop through simulated time and watches what it asks of the rest of the game.
// SetUp registers the scene and opens the gates, a test then changes the player, and enterRest
// seeds the stream, enters and waits until the hero stands still. From there tests tap, swipe,
// call handlers or post notifications, and read the result from the nodes, the player, the pending
// screen requests and the recorded scene ids. Player data that shapes the visit has to be set
// before entering, since the plan is made on entry. Tests about the entrance itself enter the
// scene by hand.
class RestFormTest : public EndScreenTest {
protected:
    void SetUp() override {
        EndScreenTest::SetUp();
        // A scene whose init fails is released here and null is handed on. Both returns are cast
        // to the base pointer because a lambda with a deduced return type needs the same type from
        // each return.
        SceneManager::instance()->registerSceneFactory(SCENE_REST, [] {
            RestScene* const scene = new RestScene();
            if (!scene->init()) {
                scene->release();
                return static_cast<SceneBase*>(nullptr);
            }
            return static_cast<SceneBase*>(scene);
        });
        SceneManager::instance()->setSceneObserver([this](int id) { scenes.push_back(id); });
        // Level 99 opens the NPCs' level gates for the tests; the locked blacksmith's check
        // replaces this with 0.
        guiServices().chapterLevelReached = [](int) { return 99; };
        guiServices().isSocketConnected = [] { return true; };
        // Rest level 1 has a row in the data and is no tutorial level. Next level 3 is the value
        // the walk-off tests expect to find unchanged after leaving.
        player().restLevelId = 1;
        player().nextLevelId = 3;
    }

    // Enters the rest stop on a seeded stream and lets the hero walk in.
    RestForm* enterRest(long seed = 1) {
        // The seed has to precede the entry, because the mini-game roll and the encounters are
        // drawn while the stop is set up.
        engine::sys::seedRandom01(seed);
        enterScene(SCENE_REST);
        // The extra 0.1 seconds carries the clock past the end of the walk-in, after which the
        // stop is no longer moving and accepts swipes.
        stepSeconds(RestForm::kEntranceDelay + RestForm::kWalkSeconds + 0.1f);
        // Entering leaves its own traces; with both lists emptied, a test sees only what happened
        // after the hero arrived, and an empty scene list means he has not left.
        sent.clear();
        scenes.clear();
        return RestForm::getInstance();
    }

    // Searches the current stop by node name on each call, so it still works after the scene was
    // left and entered again. A stop must be open, as the instance is dereferenced.
    static engine::Node* place(const std::string& name) {
        return engine::ui::seekNodeByName(RestForm::getInstance()->getRootNode(), name);
    }
    // A drag across the sky, clear of the encounters and of the HUD's buttons.
    static void swipe(float dx) {
        // The drag is centred on x 320: a dx of -300 runs from 470 to 170, and 300 runs the other
        // way.
        const engine::Vec2 from(320.f - dx / 2.f, 900.f);
        engine::Director::getInstance()->getEventDispatcher()->drag(from, engine::Vec2(from.x + dx, from.y), 8);
    }
    // This is a reference to the live list, so a test that compares lengths later has to copy the
    // size first.
    static const std::vector<int>& pendingRequests() { return UIFactory::instance()->pendingScreenRequests(); }

    // Ids reported by the scene observer in order of entry, since the last clear.
    std::vector<int> scenes;
};

TEST_F(RestFormTest, AVisitSetsUpItsFlagsRollAndPlacesThePlannedEncounters) {
    // Each value is the opposite of what a fresh visit should hold, so a reset that was left out
    // shows up below.
    player().diceGameWon = 1;
    player().riddlesDone = 1;
    player().scoutAppeased = true;
    player().dealerRefreshFlag = false;
    player().soulOfferTypes = {1, 2};
    RestForm* const rest = enterRest(5);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(SceneManager::instance()->getMenuCtrl(), rest->getMenuControl());
    ASSERT_NE(rest->getMenuControl(), nullptr);
    EXPECT_GE(player().restMiniGame, 1);
    EXPECT_LE(player().restMiniGame, 3);
    // Only game 3 grants a slingshot play, so the expected number depends on what the seed rolled.
    EXPECT_EQ(player().slingshotPlaysLeft, player().restMiniGame == 3 ? 1 : 0);
    EXPECT_EQ(player().diceGameWon, 0);
    EXPECT_EQ(player().riddlesDone, 0);
    EXPECT_FALSE(player().scoutAppeased);
    EXPECT_TRUE(player().dealerRefreshFlag);
    EXPECT_TRUE(player().soulOfferTypes.empty());
    EXPECT_TRUE(player().restGuideFlag);
    EXPECT_EQ(player().hintFlags.at(logic::kTipChihou), 1) << "the row's scout wants items";

    const town::EncounterPlan& plan = rest->getPlan();
    // Places count from 0 and panel names from 1, so place 0 is Panel_pos_1. Going through all
    // places, not just the planned ones, also catches a panel left visible without a reward.
    for (int p = 0; p < town::kRewardPlaces; ++p) {
        bool planned = false;
        for (const town::RewardPlacement& reward : plan.rewards) {
            planned = planned || reward.place == p;
        }
        engine::Node* const slot = place("Panel_pos_" + std::to_string(p + 1));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->isVisible(), planned) << "reward place " << p + 1;
    }
    EXPECT_EQ(plan.randomEvents.size(), 2u);
    for (std::size_t k = 0; k < rest->getPlacedNpcs().size(); ++k) {
        engine::Node* const npc = place("Panel_npc" + std::to_string(k + 1));
        EXPECT_TRUE(npc->isVisible());
        // The tag carries the NPC's id, and the panels are filled in the order of the placed list.
        EXPECT_EQ(npc->getTag(), rest->getPlacedNpcs()[k]);
    }
    EXPECT_EQ(rest->getPlacedNpcs().size(), 3u);
    EXPECT_TRUE(place("Panel_chihou")->isVisible());
    // A badge's tag is the base plus the NPC's id, here 13; the badge handler takes the same sum.
    EXPECT_NE(place("Panel_chihou")->getChildByTag(RestForm::kBadgeTagBase + 13), nullptr) << "the scout's badge";
    EXPECT_TRUE(place("Panel_chuan")->isVisible());
    // A negative hiddenEvent means that the visit has none.
    EXPECT_EQ(place("Panel_wuding")->isVisible(), plan.hiddenEvent >= 0);
    EXPECT_EQ(player().wandererState, 0);
}

TEST_F(RestFormTest, ARestLevelWithoutARowOpensAnEmptyStop) {
    player().restLevelId = 77;
    // The capture has to exist before the stop is entered, because the message is logged during
    // the entry.
    testsupport::LogCapture log;
    RestForm* const rest = enterRest();
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(rest->getPlacedNpcs().empty());
    EXPECT_TRUE(rest->getPlan().rewards.empty());
    EXPECT_FALSE(place("Panel_chihou")->isVisible());
    EXPECT_TRUE(log.contains("no row for rest level 77"));
}

TEST_F(RestFormTest, TheTutorialLevelsForceTheirGameNpcsAndHelp) {
    struct Case {
        int restLevel;
        bool itemsDone;
        int miniGame;                 // 0: whatever the roll gave
        std::vector<int> npcs;        // empty: the drawn pool
        bool petHelpSaved;
    };
    // Level 12 forces its game and NPCs only while the guide items are open; once they are done
    // the visit keeps what was drawn, so that case checks just the pet help.
    const Case cases[] = {
        {12, false, 1, {16, 21, 18}, false},
        {12, true, 0, {}, false},
        {21, false, 0, {16, 22, 18, 21}, false},
        {1004, false, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rest level " << c.restLevel << (c.itemsDone ? " done" : ""));
        // All fifty statuses are alike, so the answer doesn't depend on which item the stop asks
        // about.
        player().initGameGuideItemStatus(std::vector<int>(50, c.itemsDone ? 1 : 0));
        // Cleared for each case, so that a saved flag can only come from this visit.
        player().saveAutoShowPetHelp(false);
        player().restLevelId = c.restLevel;
        RestForm* const rest = enterRest(9);
        ASSERT_NE(rest, nullptr);
        if (c.miniGame != 0) {
            EXPECT_EQ(player().restMiniGame, c.miniGame);
        }
        if (!c.npcs.empty()) {
            EXPECT_EQ(rest->getPlacedNpcs(), c.npcs);
            for (std::size_t k = 0; k < c.npcs.size(); ++k) {
                EXPECT_EQ(place("Panel_npc" + std::to_string(k + 1))->getTag(), c.npcs[k]);
            }
        }
        EXPECT_EQ(player().getAutoShowPetHelp(), c.petHelpSaved);
        // Leaving for another scene lets the next case build a new stop from its own rest level.
        enterScene(SCENE_SELECT);
    }
}

// At the first stop of the game the pet's chest lifts the HUD's mask; elsewhere it only wakes the
// chest.
TEST_F(RestFormTest, OnlyTheFirstStopsChestLiftsTheHudsMask) {
    struct Case {
        int chapter;
        int restLevel;
        bool lifted;
    };
    // The second and third case each change one of the two zeros, showing that chapter and rest
    // level must both be 0.
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " rest " << c.restLevel);
        player().getBattle()->saveCurrGameChapter(c.chapter);
        player().restLevelId = c.restLevel;
        player().commonBoxInfo = {"{2,50,0}"};
        // Made before the entry and anew for each case, so it counts this visit's posts from zero.
        PostRecorder posts({NOTIFY_HIDEZHEZHAOLAYOUT});
        ASSERT_NE(enterRest(), nullptr);
        stepSeconds(1.5f);  // the pet's drop and its "baohe" event
        EXPECT_EQ(posts.posts.size(), c.lifted ? 1u : 0u);
        EXPECT_TRUE(RestForm::getInstance()->getChestPanel()->isTouchEnabled());
        enterScene(SCENE_SELECT);
    }
}

TEST_F(RestFormTest, PagingWaitsForTheHeroAndStaysWithinThreePages) {
    // enterRest would wait out the walk-in, and the first swipe has to fall inside it.
    engine::sys::seedRandom01(1);
    enterScene(SCENE_REST);
    RestForm* const rest = RestForm::getInstance();
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(rest->isMoving());
    swipe(-300.f);
    EXPECT_EQ(rest->getPage(), 0) << "a swipe during the walk-in does nothing";
    stepSeconds(RestForm::kEntranceDelay + RestForm::kWalkSeconds + 0.1f);
    EXPECT_FALSE(rest->isMoving());
    EXPECT_FALSE(rest->getBackArrow()->isVisible());

    struct Step {
        float dx;
        int page;
        bool next;
        bool back;
    };
    // The steps build on each other: the pages run 0, 1, 2, 2, 1, 0, 0. A drag of 150 doesn't turn
    // the page while one of 300 does.
    const Step steps[] = {
        {-150.f, 0, true, false},  // not far enough
        {-300.f, 1, true, true},   {-300.f, 2, false, true},
        {-300.f, 2, false, true},  // nothing after the last page
        {300.f, 1, true, true},    {300.f, 0, true, false},
        {300.f, 0, true, false},   // nothing before the first
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "swipe " << s.dx << " to page " << s.page);
        swipe(s.dx);
        // Repeated only when the first swipe started a page change. If the repeat counted, the
        // first drag of -300 would end on page 2 instead of 1.
        if (rest->isMoving()) {
            swipe(s.dx);  // a second swipe during the page change does nothing
        }
        stepSeconds(RestForm::kPageScrollSeconds + RestForm::kWalkSeconds + 0.1f);
        EXPECT_EQ(rest->getPage(), s.page);
        EXPECT_FALSE(rest->isMoving());
        // The street moves left by 640 a page, so page 2 stands at -1280, and the hero has to end
        // at that page's own position.
        EXPECT_FLOAT_EQ(rest->getRootNode()->getPosition().x, -640.f * static_cast<float>(s.page));
        EXPECT_FLOAT_EQ(rest->getHeroHolder()->getPosition().x, rest->pagePosition(s.page).x);
        EXPECT_EQ(rest->getNextArrow()->isVisible(), s.next);
        EXPECT_EQ(rest->getBackArrow()->isVisible(), s.back);
    }
}

TEST_F(RestFormTest, TappedEncountersOpenTheirDialogAndAUsedOneHides) {
    RestForm* const rest = enterRest(5);
    ASSERT_NE(rest, nullptr);
    ASSERT_FALSE(rest->getPlan().rewards.empty());
    const town::RewardPlacement reward = rest->getPlan().rewards.front();
    engine::Node* const icon = place("Panel_pos_" + std::to_string(reward.place + 1))->getChildByName("Image_reward");
    ASSERT_NE(icon, nullptr);
    rest->onRewardItemBtnClick(icon);
    // The slot stored for the dialog is the reward's index in the row, not the place where it
    // stands.
    EXPECT_EQ(player().restTappedSlot, reward.index);
    EXPECT_EQ(rest->getTappedNode(), icon);
    EXPECT_EQ(pendingRequests().back(), WINDOW_REST_DIALOG);
    // The notification names no node: it hides the one remembered by the tap and forgets it, so a
    // second one has nothing to hide.
    notify::post(NOTIFY_SETCLICKNODEHIDE);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(rest->getTappedNode(), nullptr);

    // The hidden event stays after its dialog.
    engine::Node* const hidden = place("Panel_wuding");
    // The handler reads the slot from the node's tag, so the tag is set by hand to a known 1.
    hidden->setTag(1);
    rest->onHideEventBtnClick(hidden);
    EXPECT_EQ(player().restTappedSlot, 1);
    EXPECT_EQ(rest->getTappedNode(), nullptr);
    notify::post(NOTIFY_SETCLICKNODEHIDE);
    // The hidden event's tap remembers no node, so the notification leaves its panel as the plan
    // set it.
    EXPECT_EQ(hidden->isVisible(), rest->getPlan().hiddenEvent >= 0);
}

TEST_F(RestFormTest, EachNpcOpensItsScreenOnceItsGateIsOpen) {
    struct Case {
        int npc;
        int window;
    };
    const Case cases[] = {
        {13, WINDOW_CHIHOU},   {14, WINDOW_HUICHENG}, {16, WINDOW_BLACKSMITH},     {17, WINDOW_DEALER},
        {18, WINDOW_JIAOYISUO}, {19, WINDOW_ALTAR},    {20, WINDOW_CAIDENGMI},      {21, WINDOW_SHENMIREN},
        {22, WINDOW_LAOHUNSHI},
    };
    RestForm* const rest = enterRest();
    ASSERT_NE(rest, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npc);
        rest->onNPCBtnClick(c.npc);
        EXPECT_EQ(pendingRequests().back(), c.window);
    }
    // Copied as a number, since the list behind the reference grows with the next request.
    const std::size_t asked = pendingRequests().size();
    rest->onNPCBtnClick(5);
    EXPECT_EQ(pendingRequests().size(), asked) << "an id without a screen opens nothing";
    // The handler takes the base off the tag and goes on with NPC 18. This adds one request, which
    // is why the locked case below expects one more than was counted.
    rest->onNPCTipSelectBtnClick(RestForm::kBadgeTagBase + 18);
    EXPECT_EQ(pendingRequests().back(), WINDOW_JIAOYISUO);

    // The gate is asked at the time of the tap, so swapping the service changes the answer for a
    // stop that is already open.
    guiServices().chapterLevelReached = [](int) { return 0; };
    rest->onNPCBtnClick(16);
    EXPECT_EQ(pendingRequests().size(), asked + 1) << "a locked blacksmith shows its lock text instead";
    EXPECT_NE(open(WINDOW_DIALOG), nullptr);
}

TEST_F(RestFormTest, TheChestAwakesWithThePetsDropAndOpensTheChestScreen) {
    // The single entry is what the counter shows as 1 of 10, and it has to be there before the
    // entry for the pet to bring a chest.
    player().commonBoxInfo = {"{2,0,100}"};
    RestForm* const rest = enterRest();
    ASSERT_NE(rest, nullptr);
    stepSeconds(1.5f);  // the pet's "drop" and its "baohe" event
    ASSERT_TRUE(rest->getChestPanel()->isTouchEnabled());
    ASSERT_NE(rest->getChest()->getCurrent(0), nullptr);
    EXPECT_EQ(formkit::textOf(engine::ui::seekNodeByName(rest->getChestPanel(), "Text_boxcount")), "1/10");

    // Enough items to leave the common bag without room. Each gets its index before the move,
    // which gives the pointer up to the bag.
    for (int i = 0; i < 150; ++i) {
        logic::BagItemPtr item = player().getBag()->createBagItem(logic::kItemEquip, 1001, 1, 0, 0);
        item->index = i;
        player().getBag()->addBagItem(logic::kBagCommon, std::move(item));
    }
    rest->onBoxButtonClicked();
    EXPECT_EQ(open(WINDOW_OPEN_BOX), nullptr);
    EXPECT_NE(open(WINDOW_DIALOG), nullptr) << "a full bag refuses the chest";
}

TEST_F(RestFormTest, TapsOnTheStreetDoNothingOnceTheHeroIsLeaving) {
    player().commonBoxInfo = {"{2,0,100}"};
    RestForm* const rest = enterRest(5);
    ASSERT_NE(rest, nullptr);
    stepSeconds(1.5f);  // the chest takes touches after the pet's drop
    // These make sure that the visit has something to tap in each group; with an empty plan the
    // loop below would prove nothing.
    ASSERT_FALSE(rest->getPlan().rewards.empty());
    ASSERT_FALSE(rest->getPlacedNpcs().empty());
    ASSERT_FALSE(rest->getPlan().randomEvents.empty());
    const town::RewardPlacement reward = rest->getPlan().rewards.front();
    engine::Node* const icon = place("Panel_pos_" + std::to_string(reward.place + 1))->getChildByName("Image_reward");
    std::vector<std::pair<std::string, engine::Node*>> targets = {
        {"reward item", icon},
        {"placed NPC", place("Panel_npc1")},
        {"scout", place("Panel_chihou")},
        {"chest", rest->getChestPanel()},
    };
    // Only the random events this visit shows can be tapped, so the hidden children are left out.
    for (engine::Node* const event : place("Panel_suiji")->getChildren()) {
        if (event->isVisible()) {
            targets.emplace_back("random event " + event->getName(), event);
        }
    }
    // Shows that a tap does reach the icon while the hero stays. Its one request is the count that
    // must not rise once he leaves.
    ASSERT_TRUE(tapNode(icon));
    ASSERT_EQ(pendingRequests().size(), 1u) << "a tap while staying opens the reward's dialog";

    notify::post(NOTIFY_PLAYWALKACTION);
    ASSERT_TRUE(rest->isLeaving());
    for (const auto& [what, node] : targets) {
        SCOPED_TRACE(what);
        ASSERT_NE(node, nullptr);
        // The result is ignored, because a tap may be refused or may land without effect; what
        // counts is that no request follows.
        tapNode(node);
        EXPECT_EQ(pendingRequests().size(), 1u);
        EXPECT_EQ(open(WINDOW_OPEN_BOX), nullptr);
    }
}

TEST_F(RestFormTest, TheWalkOffLeadsToTheBattleOnceHoweverOftenItIsAsked) {
    RestForm* const rest = enterRest();
    ASSERT_NE(rest, nullptr);
    notify::post(NOTIFY_PLAYWALKACTION);
    notify::post(NOTIFY_PLAYWALKACTION);
    EXPECT_TRUE(rest->isLeaving());
    swipe(-300.f);
    EXPECT_EQ(rest->getPage(), 0) << "no paging while leaving";
    stepSeconds(RestForm::kWalkOffSeconds + 0.1f);
    notify::post(NOTIFY_PLAYWALKACTION);  // a second go during the transition
    stepSeconds(RestForm::kWalkOffSeconds + 0.05f);
    // Each running transition adds a child at this z-order, so a second one started by a repeated
    // request would be counted here.
    int transitions = 0;
    for (const auto& child : scene()->getChildren()) {
        transitions += child->getLocalZOrder() == SceneManager::kTransitionSkeletonOutZ ? 1 : 0;
    }
    EXPECT_EQ(transitions, 1) << "one transition over the rest stop";
    EXPECT_TRUE(scenes.empty());
    // The waits now add up to the walk-off plus the switch delay less 0.1 seconds, so the scene
    // must not have changed; the 0.2 seconds that follow pass that moment by 0.1.
    stepSeconds(RestForm::kSceneSwitchDelay - RestForm::kWalkOffSeconds - 0.25f);
    EXPECT_TRUE(scenes.empty());
    stepSeconds(0.2f);
    EXPECT_EQ(scenes, std::vector<int>{SCENE_PLAY});
    EXPECT_EQ(player().nextLevelId, 3) << "the battle starts the level the stop was entered for";
    // Long enough for a second scene change to show if one of the repeated requests had been kept.
    stepSeconds(2.f);
    EXPECT_EQ(scenes, std::vector<int>{SCENE_PLAY});
}

TEST_F(RestFormTest, AWalkOffAskedForWhileThePageScrollsStillLeads) {
    RestForm* const rest = enterRest();
    ASSERT_NE(rest, nullptr);
    swipe(-300.f);
    ASSERT_TRUE(rest->isMoving()) << "the street scrolls";
    notify::post(NOTIFY_PLAYWALKACTION);
    // The wait adds the scroll to the walk-off and the delay, as the request came while the street
    // still moved.
    stepSeconds(RestForm::kPageScrollSeconds + RestForm::kWalkOffSeconds + RestForm::kSceneSwitchDelay + 0.1f);
    EXPECT_EQ(scenes, std::vector<int>{SCENE_PLAY});
}

TEST_F(RestFormTest, TheHudsBackButtonLeavesForTheNextLevel) {
    player().getBattle()->chestChosen = false;
    RestForm* const rest = enterRest();
    ASSERT_NE(rest, nullptr);
    engine::Node* const back = engine::ui::seekNodeByName(rest->getMenuControl(), "Button_back");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    ASSERT_TRUE(tapNode(back));
    tapNode(back);  // the second tap finds the button off
    stepSeconds(RestForm::kWalkOffSeconds + RestForm::kSceneSwitchDelay + 0.1f);
    EXPECT_EQ(scenes, std::vector<int>{SCENE_PLAY});
    // Leaving clears the rest level but keeps the next level, which the battle needs.
    EXPECT_EQ(player().restLevelId, -1);
    EXPECT_EQ(player().nextLevelId, 3);
}

// The stop that ends a part has no next level: the hero walks back to the town, where the next
// part is chosen, and never into a battle of no level. A dungeon's fight leaves for its battle
// whatever the chapter run holds.
TEST_F(RestFormTest, WithoutANextLevelTheWalkOffLeadsToTheTown) {
    struct Case {
        const char* what;
        int model;
        int scene;
    };
    const std::vector<Case> cases = {
        {"the main chapters: the town", 0, SCENE_SELECT},
        {"a dungeon: its battle", 1, SCENE_PLAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the setup again, since the walk-off of the one before set the rest level
        // to -1.
        SetUp();
        player().getBattle()->chestChosen = false;
        // Set after SetUp, which puts the next level back to 3.
        player().nextLevelId = -1;
        player().gameModel = c.model;
        RestForm* const rest = enterRest();
        ASSERT_NE(rest, nullptr);
        engine::Node* const back = engine::ui::seekNodeByName(rest->getMenuControl(), "Button_back");
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(tapNode(back));
        stepSeconds(RestForm::kWalkOffSeconds + RestForm::kSceneSwitchDelay + 0.1f);
        EXPECT_EQ(scenes, std::vector<int>{c.scene});
        EXPECT_EQ(player().restLevelId, -1);
        TearDown();
    }
}

TEST_F(RestFormTest, AnEventThatEmptiesTheBloodKillsTheHeroAndLeadsToTheTown) {
    RestForm* const rest = enterRest();
    ASSERT_NE(rest, nullptr);
    // A check with blood left comes first, to show that the notification alone doesn't kill the
    // hero.
    player().curBlood = 10.f;
    notify::post(NOTIFY_CHECKHEROBLOODSTATUS);
    EXPECT_FALSE(rest->isLeaving()) << "blood left: nothing happens";
    player().curBlood = 0.f;
    notify::post(NOTIFY_CHECKHEROBLOODSTATUS);
    EXPECT_TRUE(rest->isLeaving());
    // The death plays on a track of its own, and the pointer is checked before the animation's
    // name is read.
    ASSERT_NE(rest->getHero()->getCurrent(RestForm::kDeathTrack), nullptr);
    EXPECT_EQ(rest->getHero()->getCurrent(RestForm::kDeathTrack)->getAnimationName(), "dead");
    notify::post(NOTIFY_PLAYWALKACTION);  // a walk-off asked for now is ignored
    // Outlasts the death and the scene change. Had the ignored walk-off counted, the list would
    // hold the battle's scene.
    stepSeconds(8.f);
    EXPECT_EQ(scenes, std::vector<int>{SCENE_SELECT});
}

TEST_F(RestFormTest, AHeroDyingDuringHisEntranceTakesNoMoreTurns) {
    engine::sys::seedRandom01(1);
    enterScene(SCENE_REST);
    RestForm* const rest = RestForm::getInstance();
    ASSERT_NE(rest, nullptr);
    // Cleared by hand, as entering directly leaves the rest stop's own id in the list.
    scenes.clear();
    // Stops 0.2 seconds before the walk-in ends; the later 0.3 seconds passes that end by 0.1,
    // with the hero already dying.
    stepSeconds(RestForm::kEntranceDelay + RestForm::kWalkSeconds - 0.2f);
    player().curBlood = 0.f;
    notify::post(NOTIFY_CHECKHEROBLOODSTATUS);
    stepSeconds(0.3f);  // he has walked in
    ASSERT_TRUE(scenes.empty()) << "still dying";
    // The end of the walk-in normally ends the moving state. For a dying hero it must stay on, or
    // the swipe below would turn the page.
    EXPECT_TRUE(rest->isMoving());
    swipe(-300.f);
    stepSeconds(RestForm::kPageScrollSeconds + 0.05f);
    EXPECT_EQ(rest->getPage(), 0) << "no paging while he dies";
    EXPECT_FLOAT_EQ(rest->getRootNode()->getPosition().x, 0.f);
    stepSeconds(8.f);
    EXPECT_EQ(scenes, std::vector<int>{SCENE_SELECT});
}

}  // namespace
