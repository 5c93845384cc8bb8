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

// The data set's round trip: the offer of an unfinished run at the town's entry jumps into its last
// level, played by auto-battle; the part ends on the result screen, whose chest leads to the part's
// rest stop, and the HUD's give-up there takes the hero back to the town.
TEST_F(RestRoad, ARunGoesFromTheTownThroughABattleAndTheRestStopBackToTheTown) {
    playRoad(dataSetRoad("roundtrip"));
    ASSERT_TRUE(roadPlayedThrough());
    EXPECT_EQ(sceneId(), SCENE_SELECT);
    EXPECT_EQ(serverGot("req_battle_main_end"), 1u);
    EXPECT_EQ(serverGot("req_battle_giveup"), 1u) << "the run given up at the rest stop";
    EXPECT_EQ(player()->getBattle()->getInChapterSaveLevelId(1), -1);
}

}  // namespace
