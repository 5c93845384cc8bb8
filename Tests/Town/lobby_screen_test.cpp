// The martial-trial lobby through its real screen: entering scene 7 opens it with its walkers on
// their lanes and the HUD; a walker decides on its first frame and every two seconds after on the
// lrand48 stream; the top three wear their profiles (fewer than three and bad profile data
// included); paging, the buttons and leaving.
#include <algorithm>
#include <set>

#include "LobbyFixture.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Town/LobbyWalkers.h"

namespace {

using town::ERoleStatus;

// The maximum blood is set to 800 and the current blood to 120 before entry, so the last check can
// only pass if opening the lobby itself filled the hero up. The walkers are placed by random
// draws, which is why they are checked by ranges and relations and not by exact positions.
TEST_F(LobbyTest, EnteringShowsTheWalkersOnTheirLanesAndTheHeroWalksIn) {
    player().totalProperty = {800.f, 40.f};
    player().curBlood = 120.f;
    WushenjieForm* const screen = enterLobby();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(WushenjieForm::getInstance(), screen);
    ASSERT_NE(screen->getMenuControl(), nullptr);
    // The scene manager must hand out the same HUD object the screen holds, not a second one.
    EXPECT_EQ(SceneManager::instance()->getMenuCtrl(), screen->getMenuControl());

    const auto& walkers = screen->getWalkers();
    ASSERT_GE(walkers.size(), static_cast<std::size_t>(town::kMinWalkers));
    ASSERT_LE(walkers.size(), static_cast<std::size_t>(town::kMaxWalkers));
    // Collects the pool rows in a set, where duplicates collapse: a size equal to the number of
    // walkers proves that each row was drawn once.
    std::set<int> rows;
    for (const auto& walker : walkers) {
        rows.insert(walker->getPoolRow());
        EXPECT_EQ(walker->getParent(), screen->getWalkerLayer());
        EXPECT_FLOAT_EQ(walker->getScale(), 0.8f);
        const int lane = walker->getLocalZOrder();
        // The z-order is used as an index into the lane table below, so these bounds have to stop
        // the test before a bad value reads past it.
        ASSERT_GE(lane, 0);
        ASSERT_LT(lane, town::kLaneCount);
        EXPECT_FLOAT_EQ(walker->getPositionY(), town::kLaneY[static_cast<std::size_t>(lane)]) << "z-order is the lane";
        // The street is three windows of 640 wide, 1920 in all. The extra 300 / 60 = 5 is one
        // frame's walk, so a walker placed at the right end may have taken one step by now and
        // still pass at 1925.
        EXPECT_LE(walker->getPositionX(), 3.f * 640.f + 300.f / 60.f);
    }
    EXPECT_EQ(rows.size(), walkers.size()) << "no pool row walks twice";

    EXPECT_TRUE(screen->isMoving());
    // The entrance is 0.5 s of waiting and 1 s of walking, so at 1.4 s the hero must still be
    // under way. The wait that follows goes well past the end.
    stepSeconds(1.4f);
    EXPECT_TRUE(screen->isMoving()) << "the entrance takes 1.5 s";
    letTheHeroArrive();
    EXPECT_FALSE(screen->isMoving());
    EXPECT_EQ(screen->getHeroHolder()->getPosition(), screen->getPagePosition(0));
    EXPECT_EQ(animationOf(screen->getHero()), "idle");
    EXPECT_FALSE(screen->getBackArrow()->isVisible());
    EXPECT_TRUE(screen->getNextArrow()->isVisible());
    EXPECT_FLOAT_EQ(player().curBlood, 800.f) << "the lobby heals the hero";
}

// Replaces the random stream by four known draws and follows one walker frame by frame. At 60
// frames a second two seconds are 120 frames, so decisions fall on frames 1, 121 and 241, and a
// walking frame moves it by 5.
TEST_F(LobbyTest, AWalkerDecidesOnItsFirstFrameAndEveryTwoSecondsAfter) {
    // Draws r = value / 2^31: the facing, then one per decision.
    engine::sys::queueLrand48({0, 1073741824 /* 0.5 */, 1503238554 /* 0.7 */, 429496730 /* 0.2 */});
    RoleCtrl* const walker = RoleCtrl::create(3);
    ASSERT_NE(walker, nullptr);
    // The walker joins the scene so that stepping frames drives it. Its x is set before the first
    // step, because the first decision and the first move already happen on that frame.
    scene()->addChild(walker);
    walker->setPositionX(10.f);
    EXPECT_FLOAT_EQ(walker->getSkeleton()->getScaleX(), -1.f) << "a draw below 0.5 mirrors it";

    // One stretch of the walk: how many frames to run after the previous row, then the state
    // expected at its end. A skeleton scale of 1 goes with walking left and -1 with walking right.
    struct Step {
        int frames;
        ERoleStatus status;
        float x;
        float skeletonScaleX;
        const char* animation;
    };
    // The x values follow from 5 a frame: 10 - 5 = 5, then 5 - 119 * 5 = -590. The decision on
    // frame 121 turns it round to -585, and 119 more frames bring it back to 10, where it stops.
    // The draw of 0.7 belongs to that turn, which leaves 0.2 for the stop.
    const std::vector<Step> steps = {
        {1, town::ROLE_LEFT_2, 5.f, 1.f, "walk"},        // first frame: idle, 0.5 picks 2
        {119, town::ROLE_LEFT_2, -590.f, 1.f, "walk"},   // no decision before two seconds
        {1, town::ROLE_RIGHT_1, -585.f, -1.f, "walk"},   // left of the street: back to the right
        {119, town::ROLE_RIGHT_1, 10.f, -1.f, "walk"},
        {1, town::ROLE_IDLE, 10.f, -1.f, "idle"},        // walking, 0.2: it stops
        {60, town::ROLE_IDLE, 10.f, -1.f, "idle"},
    };
    int frame = 0;
    // The rows build on each other and can't be reordered or run alone. The running frame total
    // goes into the trace, so a failure names the absolute frame.
    for (const Step& s : steps) {
        step(s.frames);
        frame += s.frames;
        SCOPED_TRACE(frame);
        EXPECT_EQ(walker->getStatus(), s.status);
        EXPECT_NEAR(walker->getPositionX(), s.x, 0.01f);
        EXPECT_FLOAT_EQ(walker->getSkeleton()->getScaleX(), s.skeletonScaleX);
        EXPECT_EQ(animationOf(walker->getSkeleton()), s.animation);
    }
}

TEST_F(LobbyTest, WalkersWearTheirPoolRows) {
    // Expected looks of a pool row. An empty string means that the part is not checked for this
    // row, not that the walker lacks it.
    struct Case {
        int row;
        const char* mask;    // tail of the mask picture
        const char* weapon;  // tail of the weapon picture
        const char* skin;
    };
    // Rows of the data set: {1001,1201,1301}; {1002,1204,1313}; row 6 has no mask, row 8 no weapon.
    const std::vector<Case> cases = {
        {0, "res/Avatar/mianju_1.png", "res/Avatar/weapon_1.png", "chushiwumianju"},
        {1, "res/Avatar/mianju_2.png", "res/Avatar/weapon_4.png", "heiyi"},
        {6, "res/Avatar/mianju.png", "", ""},
        {8, "", "res/Avatar/weapon.png", ""},
    };
    // A row without a mask or weapon still gets a picture, the unnumbered default: row 6 shows
    // mianju.png and row 8 weapon.png, while equipment 1204 in row 1 gives weapon_4.png.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        RoleCtrl* const walker = RoleCtrl::create(c.row);
        ASSERT_NE(walker, nullptr);
        if (*c.mask != '\0') {
            EXPECT_TRUE(endsWith(skinFileOf(walker->getSkeleton(), "mianju"), c.mask));
        }
        if (*c.weapon != '\0') {
            EXPECT_TRUE(endsWith(skinFileOf(walker->getSkeleton(), "weapon"), c.weapon));
        }
        if (*c.skin != '\0') {
            EXPECT_EQ(skinOf(walker->getSkeleton()), c.skin);
        }
    }
    // The capture has to exist before the walker is created, since the missing row is logged
    // during creation.
    testsupport::LogCapture log;
    RoleCtrl* const outside = RoleCtrl::create(1000);
    ASSERT_NE(outside, nullptr) << "a row past the table wears the defaults";
    EXPECT_TRUE(endsWith(skinFileOf(outside->getSkeleton(), "mianju"), "res/Avatar/mianju.png"));
    EXPECT_EQ(skinOf(outside->getSkeleton()), "chushiwumianju");
    EXPECT_TRUE(log.contains("no role pool row 1000"));
}

TEST_F(LobbyTest, TheTopThreeWearTheirProfilesAndMissingPlacesAreHidden) {
    // Expected look of one top figure, with the mask's front and back pictures held apart because
    // they fill two separate slots of the skeleton.
    struct Figure {
        const char* mask;
        const char* maskBack;
        const char* weapon;
        const char* skin;
    };
    // Equipment 1003 in slot 0 gives both mask pictures, 1205 in slot 2 the weapon and 1305 in
    // slot 3 the skin. The plain figure is what a player without usable pieces wears.
    const Figure dressed{"res/Avatar/mianju_3.png", "res/Avatar/B_mianju_3.png", "res/Avatar/weapon_5.png", "jinyi"};
    const Figure plain{"res/Avatar/mianju.png", "res/Avatar/B_mianju.png", "res/Avatar/weapon.png", "chushiwumianju"};
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> profiles;  // of ranks 1, 2, 3; absent past the list
        std::vector<bool> shown;
        std::vector<Figure> figures;  // of the shown places
    };
    // The first case lists the third player's pieces in reverse and expects the same look, so the
    // slot number inside the string decides and not its place in the list. An empty equipment list
    // still shows a figure in the defaults, whereas a missing profile hides the place.
    const std::vector<Case> cases = {
        {"three ranked players",
         {{worn(0, 1003), worn(2, 1205), worn(3, 1305)}, {}, {worn(3, 1305), worn(2, 1205), worn(0, 1003)}},
         {true, true, true},
         {dressed, plain, dressed}},
        {"one ranked player", {{worn(0, 1003), worn(2, 1205), worn(3, 1305)}}, {true, false, false}, {dressed}},
        {"nobody ranked", {}, {false, false, false}, {}},
        {"bad profile data wears the defaults",
         {{"garbage", worn(0, 9999), worn(2, 9998), worn(3, 9997)},
          {worn(0, 1205), worn(2, 1101), worn(3, 1203)},  // a weapon as mask, armour without a picture, no such skin
          {worn(5, 1003), worn(1, 1205), worn(-1, 1305)}},  // pieces in slots that dress nothing
         {true, true, true},
         {plain, plain, plain}},
    };
    // The lobby is entered once and refreshed for each case. Places therefore go from shown to
    // hidden and back to shown, and figures left from the case before would be noticed.
    ASSERT_NE(enterLobby(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the ranks of the previous case. Without this the case with one player would still
        // find the old second and third.
        rank().removePlayerInfo();
        for (std::size_t i = 0; i < c.profiles.size(); ++i) {
            addProfile(static_cast<int>(i) + 1, c.profiles[i]);
        }
        lobby()->RefreshNPCData();
        // Advances for shown places only, because the expected figures leave out hidden ones. It
        // is separate from the position, which counts from 1.
        std::size_t figure = 0;
        for (int position = 1; position <= WushenjieForm::kTopPlayers; ++position) {
            SCOPED_TRACE(position);
            engine::Node* const place = lobby()->getTopPlace(position);
            ASSERT_NE(place, nullptr);
            const bool shown = c.shown[static_cast<std::size_t>(position - 1)];
            EXPECT_EQ(place->isVisible(), shown);
            // Counts the skeletons directly under the place, so a refresh that added a new figure
            // without removing the old one would give 2.
            int skeletons = 0;
            for (engine::Node* const child : place->getChildren()) {
                skeletons += dynamic_cast<mySpine*>(child) != nullptr;
            }
            EXPECT_EQ(skeletons, shown ? 1 : 0) << "a refresh draws each figure once";
            if (!shown) {
                EXPECT_EQ(lobby()->getTopFigure(position), nullptr);
                continue;
            }
            const Figure& expected = c.figures[figure++];
            const mySpine* const body = lobby()->getTopFigure(position);
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(endsWith(skinFileOf(body, "mianju"), expected.mask)) << skinFileOf(body, "mianju");
            EXPECT_TRUE(endsWith(skinFileOf(body, "B_mianju"), expected.maskBack));
            EXPECT_TRUE(endsWith(skinFileOf(body, "weapon"), expected.weapon)) << skinFileOf(body, "weapon");
            EXPECT_EQ(skinOf(body), expected.skin);
            EXPECT_EQ(animationOf(body), "idle");
            EXPECT_FLOAT_EQ(body->getScaleX(), -1.f);
            EXPECT_FLOAT_EQ(place->getScaleX(), 0.8f);
        }
    }
}

TEST_F(LobbyTest, PagingTurnsOnlyWhileTheHeroStandsAndStopsAtTheEnds) {
    WushenjieForm* const screen = enterLobby();
    ASSERT_NE(screen, nullptr);
    engine::Node* const street = screen->getRootNode();
    // This swipe is long enough to turn a page but comes during the entrance. It must be dropped,
    // not saved up: the first row below still expects page 0 after the hero has arrived.
    swipe(-300.f);
    stepSeconds(0.5f);
    EXPECT_EQ(screen->getPage(), 0) << "no paging during the entrance";
    letTheHeroArrive();

    // One attempt to turn, with the page and arrows expected afterwards. Dragging left, a negative
    // dx, leads to the next page and dragging right leads back.
    struct Turn {
        const char* what;
        float dx;  // a swipe, or 0 for the tutorial's notification to the next page
        int page;
        bool nextArrow;
        bool backArrow;
    };
    // Each row starts on the page the row before ended on. A drag of 150 is too short and one of
    // 300 is enough. Both ends are tried once more after being reached, to show that the page
    // stays within 0 to 2.
    const std::vector<Turn> turns = {
        {"a short drag does nothing", -150.f, 0, true, false},
        {"to page 1", -300.f, 1, true, true},
        {"the tutorial's next page", 0.f, 2, false, true},
        {"nothing past page 2", -300.f, 2, false, true},
        {"back to page 1", 300.f, 1, true, true},
        {"back to page 0", 300.f, 0, true, false},
        {"nothing before page 0", 300.f, 0, true, false},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.what);
        if (t.dx == 0.f) {
            notify::post(NOTIFY_TURNTORIGHTPAGE);
        } else {
            swipe(t.dx);
        }
        // The 1.6 s wait covers a page change of 1.3 s, so the next turn is not refused because
        // the hero is still walking.
        letTheHeroArrive();
        EXPECT_EQ(screen->getPage(), t.page);
        EXPECT_FALSE(screen->isMoving());
        // Page 2, for example, puts the street at -1280.
        EXPECT_FLOAT_EQ(street->getPositionX(), -640.f * static_cast<float>(t.page)) << "the street scrolls a window";
        EXPECT_EQ(screen->getHeroHolder()->getPosition(), screen->getPagePosition(t.page));
        EXPECT_EQ(screen->getNextArrow()->isVisible(), t.nextArrow);
        EXPECT_EQ(screen->getBackArrow()->isVisible(), t.backArrow);
    }
}

// Walks through the three pages in one visit, tapping the place that stands on each. Every turn is
// followed by a wait, since a turn is ignored while the hero moves.
TEST_F(LobbyTest, TheNpcsOpenTheTrialAndTheSheetAndTheTownOnce) {
    addProfile(1, {worn(0, 1001)});
    player().hintFlags.assign(9, 0);
    // Entry 8 of the hint flags drives the trial's hint. It is set before entry to test the first
    // display, then cleared and announced by notification to test the update.
    player().hintFlags[8] = 1;
    WushenjieForm* const screen = enterLobby();
    ASSERT_NE(screen, nullptr);
    letTheHeroArrive();
    EXPECT_TRUE(screen->getTrialHint()->isVisible()) << "trial plays are left";
    player().hintFlags[8] = 0;
    notify::post(NOTIFY_REFRESHTISHENGTIPS);
    EXPECT_FALSE(screen->getTrialHint()->isVisible());

    // A reference to the live request list, so later requests show up in it without fetching it
    // again.
    const std::vector<int>& asked = UIFactory::instance()->pendingScreenRequests();
    // TurnLeft raises the page number and TurnRight lowers it: the names follow the street's
    // movement, not the hero's.
    screen->TurnLeft();  // the top three stand on page 1
    letTheHeroArrive();
    ASSERT_TRUE(tapNode(screen->getTopPlace(1)));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), WINDOW_PLAYER_INFO);
    screen->TurnLeft();  // the trial stands on page 2
    letTheHeroArrive();
    ASSERT_TRUE(tapNode(engine::ui::seekNodeByName(screen->getRootNode(), "Panel_wulian")));
    EXPECT_EQ(asked.back(), WINDOW_WULIAN);

    screen->TurnRight();
    letTheHeroArrive();
    screen->TurnRight();
    letTheHeroArrive();
    RoleCtrl* const walker = screen->getWalkers().front().get();
    // The extra reference keeps the walker alive after the lobby is gone, so its parent can still
    // be read. The release at the end balances it.
    walker->retain();
    std::vector<int> switches;
    // Records each scene switch, so two taps on the way home can be shown to cause a single one.
    SceneManager::instance()->setSceneObserver([&switches](int id) { switches.push_back(id); });
    engine::Node* const home = engine::ui::seekNodeByName(screen->getRootNode(), "Panel_huicheng");
    ASSERT_TRUE(tapNode(home));
    EXPECT_TRUE(tapNode(home)) << "a second tap before the switch";
    step(2);
    EXPECT_EQ(switches, std::vector<int>{SCENE_SELECT});
    EXPECT_EQ(WushenjieForm::getInstance(), nullptr);
    EXPECT_EQ(walker->getParent(), nullptr) << "the walkers leave with the lobby";
    walker->release();
}

TEST_F(LobbyTest, OnEntryTheTrialOpensAfterATrialBattleAndTheGuideGoesOn) {
    // One way of arriving at the lobby, and which of the two follow-ups it should start.
    struct Case {
        const char* what;
        int gameModel;
        std::vector<int> guideItems;  // done flags by item
        bool trialAsked;
        bool guideAsked;  // guide 11 at step 2 (the data set has no such guide: its lookup is logged)
    };
    // The flags are indexed by item, so 38 entries are needed to reach item 37. The guide goes on
    // only when 36 is done and 37 is not; the other two lists cover the states on either side.
    std::vector<int> before(38, 0);
    std::vector<int> between(38, 0);
    between[36] = 1;
    std::vector<int> after = between;
    after[37] = 1;
    const std::vector<Case> cases = {
        {"from the town", 0, before, false, false},
        {"back from a trial battle", WushenjieForm::kModelTrial, before, true, false},
        {"between guide items 36 and 37", 0, between, false, true},
        {"guide item 37 done", 0, after, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().gameModel = c.gameModel;
        player().initGameGuideItemStatus(c.guideItems);
        const std::vector<int>& asked = UIFactory::instance()->pendingScreenRequests();
        // Requests pile up over the loop, so the number before entry is taken as a baseline and
        // only the increase is judged.
        const auto trialAsks = std::count(asked.begin(), asked.end(), WINDOW_WULIAN);
        testsupport::LogCapture log;
        ASSERT_NE(enterLobby(), nullptr);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), WINDOW_WULIAN) - trialAsks, c.trialAsked ? 1 : 0);
        EXPECT_EQ(log.contains("TblGameGuide: no row 11"), c.guideAsked);
        // Leaves the lobby so that the next case goes through the entry again instead of finding
        // the screen already open.
        enterScene(SCENE_SELECT);
    }
}

// Starts with nothing in the weapon slot, puts on a weapon while the lobby is open and expects the
// standing hero to change without a new entry.
TEST_F(LobbyTest, TheHeroIsDressedAgainWhenTheBagChanges) {
    WushenjieForm* const screen = enterLobby();
    ASSERT_NE(screen, nullptr);
    letTheHeroArrive();
    EXPECT_TRUE(endsWith(skinFileOf(screen->getHero(), "weapon"), "res/Avatar/weapon.png"));
    logic::BagItemPtr weapon = player().getBag()->createBagItem(0, 1204, 1, 0, 0);
    // Index 2 is the weapon's slot, as in the profile strings. It must be set before the next line
    // moves the pointer into the bag.
    weapon->index = 2;
    player().getBag()->addBagItem(logic::kBagWornEquip, std::move(weapon));
    notify::post(NOTIFY_REFRESH_BAGFORM);
    EXPECT_TRUE(endsWith(skinFileOf(screen->getHero(), "weapon"), "res/Avatar/weapon_4.png"));
    // Dressing the hero again must leave the idle animation playing.
    EXPECT_EQ(animationOf(screen->getHero()), "idle");
}

}  // namespace
