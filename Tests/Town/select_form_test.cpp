// The real town hub: the scene opens it with its HUD; drags turn the carousel (the panel once per
// touch, the centre picture again after each redraw) and the slots then show the neighbour groups;
// taps on NPCs and hint icons open their screens through the show operations behind their gates
// and a hint moves the carousel to the NPC's group; the trial lobby by its NPC and its hint; the
// hint badges and arrows; the chest; the continue-or-give-up greeting and the jump into battle.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TownFixture.h"
#include "Config/TextIds.h"
#include "GUI/Dialogs.h"
#include "GUI/Town/TownScenery.h"
#include "Logic/Bag.h"
#include "Logic/Rank.h"

namespace {

constexpr float kTurn = SelectForm::kTurnSeconds + 0.05f;

TEST_F(TownTest, TheSceneOpensTheTownWithItsHudAndGroupZeroInTheCentre) {
    player().carriedDish = -1;
    enterScene(SCENE_SELECT);
    ASSERT_NE(town(), nullptr);
    EXPECT_EQ(open(WINDOW_SELECT), town());
    ASSERT_NE(town()->getMenuControl(), nullptr);
    EXPECT_EQ(SceneManager::instance()->getMenuCtrl(), town()->getMenuControl());
    EXPECT_EQ(town()->getCurrentGroup(), 0);
    EXPECT_EQ(shownTags(SelectForm::NPC_PREVIOUS), std::vector<int>{11});
    EXPECT_EQ(shownTags(SelectForm::NPC_CURRENT), (std::vector<int>{0, 1}));
    EXPECT_EQ(shownTags(SelectForm::NPC_NEXT), (std::vector<int>{2, 3}));
    EXPECT_FALSE(town()->slotImage(SelectForm::NPC_PREVIOUS)->isEnabled());
    EXPECT_FLOAT_EQ(town()->slotImage(SelectForm::NPC_NEXT)->getScale(), SelectForm::kSideScale);
    EXPECT_EQ(playing(town()->getHero()), "idle");
    EXPECT_EQ(player().carriedDish, 0) << "no dish carried: the first is put on";
    EXPECT_EQ(town()->getNpcNames().size(), 12u);
    EXPECT_EQ(town()->getNpcNames()[11], "Pet");
    town()->RefreshData();
    EXPECT_EQ(town()->getNpcNames().size(), 12u) << "a second load does not add a second set of names";
}

TEST_F(TownTest, TurningShowsTheNeighbourGroupsAndWraps) {
    struct Case {
        const char* what;
        int from;
        bool next;  // the drag goes left
        int centre;
        std::vector<int> centreTags;
        std::vector<int> leftTags;
    };
    const std::vector<Case> cases = {
        {"from 6 to 0", 6, true, 0, {0, 1}, {11}},
        {"from 0 back to 6", 0, false, 6, {11}, {10, 9}},
        {"from 2 to 3", 2, true, 3, {6, 8}, {4, 5}},
    };
    enterTown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        town()->TurnLeft(town::previousGroup(c.from));  // puts the carousel on the start group
        town()->RefreshNPCs();
        ASSERT_TRUE(dragFrom(panelPoint(), c.next ? -260.f : 260.f));
        EXPECT_TRUE(town()->isTurning());
        EXPECT_EQ(town()->getCurrentGroup(), c.centre);
        stepSeconds(kTurn);
        EXPECT_FALSE(town()->isTurning());
        EXPECT_EQ(shownTags(SelectForm::NPC_CURRENT), c.centreTags);
        EXPECT_EQ(shownTags(SelectForm::NPC_PREVIOUS), c.leftTags);
        EXPECT_EQ(town()->slotImage(SelectForm::NPC_CURRENT)->getPosition(),
                  engine::Vec2(320.f, 700.f)) << "each slot returns to its place";
    }
}

TEST_F(TownTest, DragsTurnByWhereTheyAreMade) {
    struct Case {
        const char* what;
        bool onPicture;
        float dx;
        int groupAfter;
    };
    const std::vector<Case> cases = {
        {"150 on the panel turns nothing", false, -150.f, 0},
        {"150 on the centre picture turns once", true, -150.f, 1},
        {"600 on the panel turns once", false, -600.f, 1},
        {"600 on the centre picture turns once within the turn", true, -600.f, 1},
        {"250 right on the panel shows the previous group", false, 250.f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterTown();
        ASSERT_TRUE(dragFrom(c.onPicture ? picturePoint() : panelPoint(), c.dx));
        EXPECT_EQ(town()->getCurrentGroup(), c.groupAfter);
        stepSeconds(kTurn);
        enterScene(SCENE_PLAY);
    }
}

TEST_F(TownTest, ATurnSwingsTheHeroAndTheSceneryAndTheHeroWalksBack) {
    enterTown();
    TownScenery* const scenery = town()->getScenery();
    ASSERT_NE(scenery->front(), nullptr);
    const float front = scenery->front()->getPositionX();
    const float far = scenery->layer(0)->getPositionX();
    town()->HandleArrowLeft();
    EXPECT_FALSE(scenery->isScrollingRight());
    stepSeconds(0.25f);
    EXPECT_LT(scenery->layer(0)->getPositionX(), far) << "the background scrolls left with a turn to the next group";
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(town()->getDial()->getRotation(), SelectForm::kDialDegrees);
    EXPECT_EQ(playing(town()->getHero()), "walk") << "the first redraw walks the hero back";
    // One screen left: the pair still covers the screen, one of them at the left edge, the other a
    // width beside it.
    const auto expectNoGap = [scenery] {
        const float a = scenery->front()->getPositionX();
        const float b = scenery->frontCopy()->getPositionX();
        EXPECT_NEAR(std::min(std::abs(a), std::abs(b)), 0.f, 0.01f) << a << " " << b;
        EXPECT_NEAR(std::abs(a - b), scenery->frontWidth(), 0.01f) << a << " " << b;
    };
    EXPECT_FLOAT_EQ(front, 0.f);
    expectNoGap();
    stepSeconds(SelectForm::kWalkBackSeconds + 0.05f);
    EXPECT_FLOAT_EQ(town()->getHeroHolder()->getRotation(), 0.f);
    EXPECT_EQ(playing(town()->getHero()), "idle");
    EXPECT_GT(scenery->getScrollTimer(), TownScenery::kScrollSeconds) << "the scroll stops after half a second";
    town()->HandleArrowLeft();
    stepSeconds(kTurn);
    expectNoGap();
    EXPECT_EQ(town()->getCurrentGroup(), 2);
}

// Taps on the centre group's NPCs through the event dispatcher: each opens its screen through its
// show operation, behind the screen's gate (the village chief opens at 1-2, missions always).
TEST_F(TownTest, TappingAnNpcOpensItsScreenBehindItsGate) {
    struct Case {
        const char* what;
        int group;
        int place;
        int reachedLevel;
        int window;           // the screen asked for, or -1
        const char* lockTip;  // the lock text shown instead, or null
    };
    const std::vector<Case> cases = {
        {"the chief below 1-2", 0, 1, 1, -1, "The healer opens after level 1-2."},
        {"the chief at 1-2", 0, 1, 2, WINDOW_TREATMENT, nullptr},
        {"missions always", 0, 2, 0, WINDOW_MISSION, nullptr},
        {"the cook", 1, 1, 3, WINDOW_COOK, nullptr},
        {"the pawnshop locked", 2, 2, 5, -1, "The pawnshop opens after level 1-6."},
        {"the market", 3, 1, 6, WINDOW_JIAOYISUO, nullptr},
        {"the altar", 4, 1, 6, WINDOW_ALTAR, nullptr},
        {"the XZ dungeon locked", 5, 2, 4, -1, "Star items open after level 2-5."},
        {"the pet", 6, 1, 1, WINDOW_PET, nullptr},
    };
    enterTown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reached = c.reachedLevel;
        town()->TurnLeft(town::previousGroup(c.group));
        town()->RefreshNPCs();
        const std::size_t before = requested().size();
        const int clicks = effectPlays("sound_click");
        ASSERT_TRUE(tapNode(place(c.place)));
        EXPECT_EQ(effectPlays("sound_click"), clicks + 1);
        EXPECT_EQ(requested().size(), before + (c.window >= 0 ? 1 : 0));
        if (c.window >= 0) {
            EXPECT_EQ(requested().back(), c.window);
        }
        auto* const tip = dynamic_cast<DialogBase*>(open(WINDOW_DIALOG));
        EXPECT_EQ(tip != nullptr, c.lockTip != nullptr);
        if (tip != nullptr) {
            EXPECT_EQ(tip->getContent(), c.lockTip != nullptr ? c.lockTip : "");
            tip->removeFromParent();
        }
        EXPECT_EQ(town()->getCurrentGroup(), c.group) << "an NPC tap leaves the carousel";
        step(1);
    }
}

// A hint icon opens its NPC's screen behind the same gate and moves the carousel to the NPC's
// group, even when the gate refuses.
TEST_F(TownTest, AHintIconOpensItsScreenAndMovesTheCarousel) {
    struct Case {
        int tag;
        int reachedLevel;
        int window;  // asked for, -1 none
        bool locked;
        int groupAfter;
    };
    const std::vector<Case> cases = {
        {10000, 2, WINDOW_TREATMENT, false, 0}, {10001, 0, -1, true, 6},  // the pet is locked
        {10002, 6, WINDOW_ALTAR, false, 4},     {10003, 3, WINDOW_COOK, false, 1},
        {10004, 0, -1, true, 1},                {10005, 6, WINDOW_JIAOYISUO, false, 3},
        {10006, 0, -1, true, 5},                {10007, 0, WINDOW_MISSION, false, 0},
        {10042, 0, -1, false, 3},  // no such hint: nothing, the carousel stays
    };
    enterTown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        reached = c.reachedLevel;
        town()->TurnLeft(2);  // group 3 in the centre
        town()->RefreshNPCs();
        const std::size_t before = requested().size();
        tapHint(c.tag);
        EXPECT_EQ(requested().size(), before + (c.window >= 0 ? 1 : 0));
        if (c.window >= 0) {
            EXPECT_EQ(requested().back(), c.window);
        }
        Form* const tip = open(WINDOW_DIALOG);
        EXPECT_EQ(tip != nullptr, c.locked);
        if (tip != nullptr) {
            tip->removeFromParent();
        }
        EXPECT_EQ(town()->getCurrentGroup(), c.groupAfter);
        EXPECT_EQ(shownTags(SelectForm::NPC_CURRENT).empty(), false) << "the carousel is redrawn";
        step(1);
    }
}

// The trial lobby: its NPC switches at once with the trial list loaded, or waits for it (the
// answer switches); its hint sets the trial mode and goes behind the transition, once.
TEST_F(TownTest, TheTrialLobbyByItsNpcAndByItsHint) {
    struct Case {
        const char* what;
        bool hint;
        bool loaded;
        int reachedLevel;
        bool leaves;      // the scene changes to the lobby (after the transition for the hint)
        bool waits;       // the waiting form shows and the trial list is asked for
        int gameModel;
    };
    const std::vector<Case> cases = {
        {"the NPC with the list", false, true, 1, true, false, 0},
        {"the NPC without it", false, false, 1, false, true, 0},
        {"the NPC while locked", false, true, 0, false, false, 0},
        {"the hint with the list", true, true, 1, true, false, 4},
        {"the hint without it: asked for, no waiting form", true, false, 1, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().gameModel = 0;
        player().getRank()->trialListLoaded = c.loaded;
        reached = c.reachedLevel;
        enterTown();
        if (c.hint) {
            tapHint(10008);
            tapHint(10008);  // a second tap during the transition
        } else {
            town()->TurnLeft(2);
            town()->RefreshNPCs();
            ASSERT_TRUE(tapNode(place(2)));  // the trial master
        }
        stepSeconds(SelectForm::kTransitionToScene + 0.1f);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId() == SCENE_WUSHENJIE, c.leaves);
        EXPECT_EQ(sentCount("req_wdsl"), (c.waits || (c.hint && !c.loaded)) ? 1 : 0);
        EXPECT_EQ(open(WINDOW_WAIT) != nullptr, c.waits);
        EXPECT_EQ(player().gameModel, c.gameModel);
        if (Form* const tip = open(WINDOW_DIALOG)) {
            tip->removeFromParent();
        }
        enterScene(SCENE_PLAY);
    }
}

TEST_F(TownTest, HintsShowOverTheirNpcsAndInTheArrowsWhileTheirFlagIsOne) {
    enterTown();
    player().hintFlags = {1, 1, 0, 1, 2, 0, 0, 1, 0, 0};  // 4 is set to 2: not shown
    town()->RefreshNPCs();
    engine::Node* const chief = place(1);
    EXPECT_NE(chief->getChildByTag(10000), nullptr);
    EXPECT_NE(place(2)->getChildByTag(10007), nullptr);
    // Group 0: the pet's hint on the left, the cook's (3) and the restaurant's (4) on the right.
    const auto shownIcons = [](engine::Node* panel) {
        std::vector<int> tags;
        for (int n = 1; n <= SelectForm::kArrowIcons; ++n) {
            engine::Node* const icon = engine::ui::seekNodeByName(panel, "Image_" + std::to_string(n));
            if (icon->isVisible()) {
                tags.push_back(icon->getTag());
            }
        }
        return tags;
    };
    EXPECT_EQ(shownIcons(town()->getArrowPanel(true)), std::vector<int>{10001});
    EXPECT_EQ(shownIcons(town()->getArrowPanel(false)), std::vector<int>{10003});
    player().hintFlags[0] = 0;
    player().hintFlags[4] = 1;
    notify::post(NOTIFY_REFRESHTISHENGTIPS);
    EXPECT_EQ(chief->getChildByTag(10000), nullptr);
    EXPECT_EQ(shownIcons(town()->getArrowPanel(false)), (std::vector<int>{10003, 10004}));
    ASSERT_TRUE(tapNode(engine::ui::seekNodeByName(town()->getArrowPanel(false), "Image_2")));
    EXPECT_EQ(town()->getCurrentGroup(), 1) << "the restaurant's hint moves to its group";
}

TEST_F(TownTest, TheChestIdlesWithoutBoxesAndOpensTheStoredBoxesUnlessTheBagIsFull) {
    enterTown();
    EXPECT_EQ(playing(chest()), "idle");
    EXPECT_FALSE(static_cast<engine::ui::Widget*>(centreBox())->isTouchEnabled());
    EXPECT_EQ(formkit::textOf(engine::ui::seekNodeByName(centreBox(), "Text_boxcount")), "0/10");
    player().commonBoxInfo = {"{1,5,1}", "{2,50,50}"};
    town()->RefreshNPCs();
    EXPECT_EQ(playing(chest()), "baohe1");
    stepSeconds(0.7f);
    EXPECT_EQ(playing(chest()), "baohe2");
    ASSERT_TRUE(static_cast<engine::ui::Widget*>(centreBox())->isTouchEnabled());
    for (int i = 0; i < logic::kBagSlots; ++i) {
        logic::BagItemPtr item = player().getBag()->createBagItem(logic::kItemEquip, 1001, 1, 0, 0);
        item->index = i;
        player().getBag()->addBagItem(logic::kBagCommon, std::move(item));
    }
    ASSERT_TRUE(tapNode(centreBox()));
    auto* const full = dynamic_cast<DialogBase*>(open(WINDOW_DIALOG));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getContent(), getMessageStringID(textid::Dialog39));
    full->removeFromParent();
    EXPECT_TRUE(static_cast<engine::ui::Widget*>(centreBox())->isTouchEnabled()) << "still touchable";
    EXPECT_EQ(open(WINDOW_OPEN_BOX), nullptr);
    player().getBag()->removeCommonBagItemByIdx(0);
    step(1);
    ASSERT_TRUE(tapNode(centreBox()));
    EXPECT_NE(open(WINDOW_OPEN_BOX), nullptr);
    EXPECT_FALSE(static_cast<engine::ui::Widget*>(centreBox())->isTouchEnabled());
    player().commonBoxInfo.clear();
    notify::post(NOTIFY_UPDATEBOXSTATUS);
    EXPECT_EQ(playing(chest()), "idle");
    EXPECT_EQ(formkit::textOf(engine::ui::seekNodeByName(centreBox(), "Text_boxcount")), "0/10");
}

}  // namespace

namespace {

// The pet hint is checked at the first tick after entering and then once 21 s have passed since
// the last check, on the wall clock.
TEST_F(TownTest, ThePetHintIsCheckedAtTheFirstTickAndEvery21Seconds) {
    constexpr int kUnchecked = 7;  // no check writes it
    engine::sys::setFixedTime(1700000000);
    enterTown();
    EXPECT_NE(player().hintFlags[logic::kTipPet], kUnchecked);
    struct Step {
        int seconds;  // wall clock moved before the next tick
        bool checked;
    };
    for (const Step s : {Step{20, false}, Step{1, true}, Step{5, false}, Step{16, true}}) {
        player().hintFlags[logic::kTipPet] = kUnchecked;
        engine::sys::advanceTime(s.seconds);
        stepSeconds(1.f);
        EXPECT_EQ(player().hintFlags[logic::kTipPet] != kUnchecked, s.checked) << s.seconds;
    }
}

}  // namespace
