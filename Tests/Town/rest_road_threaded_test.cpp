// Roads through the real rest stop against the local servers, played in-process by the host's
// road player: the rest road walks the tutorial's first stop (its chest, the pages, a locked NPC, a
// reward item) and the HUD's back button leaves it for the next level; a tutorial level ends at
// its stop, whose back button leads on to the next level; and a chapter run goes from the town
// into a battle, through the rest stop after its part and back to the town.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Road/RoadFixture.h"
#include "GUI/Town/RestForm.h"
#include "Logic/Battle.h"

namespace {

// The first guide (the battle's skill cards) and the guide item that masks the first rest stop
// behind the player, as in the rest road's saved state.
void passTheTutorialGuides(testserver::PlayerState& state) {
    state.loginInfo().setText("guide_status", "{0,1}");
    state.loginInfo().setText("guide_item_status", "{0,1,1,1}");
}

// Ten times the starting hero's blood and attack, so that basic attacks clear a part's last level.
void makeTheHeroSturdy(testserver::PlayerState& state) {
    state.loginInfo().setText("total_property",
                              "{6000.0,400.0,12.0,3.0,5.0,150.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0,2.0,0.0,0.8,100.0}");
    if (testserver::WireValue* const blood = state.loginInfo().find("blood")) {
        blood->real = 6000.f;
    }
}

class RestRoad : public RoadFixture {};

TEST_F(RestRoad, TheRestRoadWalksTheFirstStopAndLeavesForTheNextLevel) {
    playRoad(roadOf("play rest.road\n"
              "tap WINDOW_REST Button_back\n"
              "wait scene SCENE_PLAY\n"));
    ASSERT_TRUE(roadPlayedThrough());
    EXPECT_EQ(sceneId(), SCENE_PLAY);
    EXPECT_EQ(player()->nextLevelId, 2) << "the tutorial goes on with level 2";
    EXPECT_EQ(player()->restLevelId, -1);
    EXPECT_TRUE(player()->commonBoxInfo.empty()) << "the pet's chest was opened";
    EXPECT_EQ(serverGot("req_role_openbox"), 1u);
    const std::vector<int>& asked = UIFactory::instance()->pendingScreenRequests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), WINDOW_REST_DIALOG), asked.end()) << "the reward's dialog";
    EXPECT_TRUE(roadLogged("tap on message box Button_ok")) << "the locked NPC said so";
}

// A tutorial level ends at the rest stop its row names; the HUD's back button walks on to the next
// level of the chapter.
TEST_F(RestRoad, ABattleLeadsThroughTheRestStopToTheNextBattle) {
    playRoad(roadOf("saved-state battle\n"
              "play login.road\n"
              "wait scene SCENE_PLAY\n"
              "wait level-end\n"
              "wait scene SCENE_REST\n"
              "wait screen WINDOW_REST\n"
              "wait 3 seconds\n"
              "tap WINDOW_REST Button_back\n"
              "wait scene SCENE_PLAY\n"),
         [](testserver::PlayerState& state) {
             state.loginInfo().setText("chapter_saved_levels", "{1}");
             passTheTutorialGuides(state);
         });
    ASSERT_TRUE(roadPlayedThrough());
    EXPECT_EQ(sceneId(), SCENE_PLAY);
    EXPECT_EQ(player()->nextLevelId, 2);
    EXPECT_EQ(player()->getBattle()->getInChapterSaveLevelId(0), 2);
    EXPECT_EQ(serverGot("req_battle_main_start"), 2u) << "levels 1 and 2";
}

// The offer of an unfinished run at the town's entry jumps into its last level; the part ends on
// the result screen, whose chest leads to the part's rest stop, and the HUD's give-up there takes
// the hero back to the town.
TEST_F(RestRoad, ARunGoesFromTheTownThroughABattleAndTheRestStopBackToTheTown) {
    playRoad(roadOf("saved-state town\n"
              "play login.road\n"
              "wait text \"Continue Bamboo Village - Bamboo Village 2 at level 3/3?\"\n"
              "wait 2 seconds\n"
              "tap WINDOW_DIALOG Button_yes\n"
              "wait 30 frames\n"
              "wait scene SCENE_PLAY\n"
              "wait level-end\n"
              "wait screen WINDOW_GAME_OVER\n"
              "wait 1 seconds\n"
              "tap WINDOW_GAME_OVER Panel_2\n"
              "wait scene SCENE_REST\n"
              "wait screen WINDOW_REST\n"
              "wait 3 seconds\n"
              "tap WINDOW_REST Button_huicheng\n"
              "wait screen WINDOW_DIALOG\n"
              "wait 30 frames\n"
              "tap WINDOW_DIALOG Button_yes\n"
              "wait 30 frames   # the box pops out before it answers\n"
              "wait scene SCENE_SELECT\n"
              "wait screen WINDOW_SELECT\n"),
         [](testserver::PlayerState& state) {
             state.loginInfo().setText("chapter_saved_levels", "{-1,6}");
             makeTheHeroSturdy(state);
         });
    ASSERT_TRUE(roadPlayedThrough());
    EXPECT_EQ(sceneId(), SCENE_SELECT);
    EXPECT_EQ(serverGot("req_battle_main_end"), 1u);
    EXPECT_EQ(serverGot("req_battle_giveup"), 1u) << "the run given up at the rest stop";
    EXPECT_EQ(player()->getBattle()->getInChapterSaveLevelId(1), -1);
}

}  // namespace
