// Roads through the real town hub against the local servers, played in-process by the host's road
// player as `scripts/run --state town` plays them: the town road walks the town (both turns, a
// tap on the mission board, whose screen stays closed), and a chapter run left unfinished at the
// login is offered at the town's entry, whose yes jumps the hero into the battle scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Road/RoadFixture.h"
#include "GUI/Town/SelectForm.h"

namespace {

class TownRoad : public RoadFixture {};

TEST_F(TownRoad, TheTownRoadWalksTheTown) {
    playRoad(roadOf("play town.road\n"));
    ASSERT_TRUE(roadPlayedThrough());
    EXPECT_EQ(sceneId(), SCENE_SELECT);
    ASSERT_NE(SelectForm::getInstance(), nullptr);
    EXPECT_EQ(SelectForm::getInstance()->getCurrentGroup(), 0) << "turned to the next group and back";
    EXPECT_EQ(UIFactory::instance()->pendingScreenRequests(), std::vector<int>{WINDOW_MISSION});
    EXPECT_EQ(serverGot("req_battle_giveup"), 1u) << "the login's run had no saved level";
}

TEST_F(TownRoad, ADragAcrossTheTownTurnsItToTheNextGroup) {
    playRoad(roadOf("saved-state town\n"
              "play login.road\n"
              "wait screen WINDOW_SELECT\n"
              "wait 2 seconds\n"
              "drag WINDOW_SELECT Panel_npc -300 0\n"
              "wait 1 seconds\n"));
    ASSERT_TRUE(roadPlayedThrough());
    ASSERT_NE(SelectForm::getInstance(), nullptr);
    EXPECT_EQ(SelectForm::getInstance()->getCurrentGroup(), 1);
    EXPECT_FALSE(SelectForm::getInstance()->isTurning());
}

TEST_F(TownRoad, TheOfferOfAnUnfinishedRunJumpsIntoTheBattle) {
    playRoad(roadOf("saved-state town\n"
              "play login.road\n"
              "wait text \"Continue Bamboo Village - Bamboo Village 1 at level 2/3?\"\n"
              "wait 2 seconds   # the transition's curtain takes every touch meanwhile\n"
              "tap WINDOW_DIALOG Button_yes\n"
              "wait 30 frames   # the box pops out before it answers\n"
              "wait scene SCENE_PLAY\n"),
         [](testserver::PlayerState& state) { state.loginInfo().setText("chapter_saved_levels", "{-1,2}"); });
    ASSERT_TRUE(roadPlayedThrough());
    EXPECT_EQ(sceneId(), SCENE_PLAY);
    EXPECT_EQ(player()->nextLevelId, 2);
    EXPECT_EQ(serverGot("req_battle_giveup"), 0u);
}

}  // namespace
