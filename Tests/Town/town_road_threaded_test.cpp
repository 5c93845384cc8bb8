// Roads through the real town hub against the local servers, played in-process by the host's road
// player as `scripts/run --state town` plays them: the town road walks the town (both turns, a
// tap on the mission board, whose screen stays closed), and a chapter run left unfinished at the
// login is offered at the town's entry, whose yes jumps the hero into the battle scene.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LocalServers.h"
#include "Road.h"
#include "Road/RoadFixture.h"
#include "RoadPlayer.h"
#include "GUI/Town/SelectForm.h"

namespace {

const std::string kRoads = QEL_SOURCE_DIR "/Data/roads";

class TownRoad : public RoadFixture {
protected:
    // Starts the game as the host does for the road's settings, lets `edit` change the server's
    // saved progress after the saved state, and plays the road to its end.
    void play(const Road& road, const std::function<void(testserver::PlayerState&)>& edit = nullptr) {
        applySavedState(game_, road.settings.savedState);
        if (edit) {
            game_.editState(edit);
        }
        engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", true);
        launch();
        net::HttpProxy::instance()->setBaseUrls(web_.baseUrl(), web_.baseUrl() + "pay/");
        RoadHooks hooks;
        hooks.log = [this](const std::string& line) { log_.push_back(line); };
        player_ = std::make_unique<RoadPlayer>(road, std::move(hooks));
        double gameTime = 0;
        ASSERT_TRUE(testsupport::pumpUntil([this] { return player_->isFinished(); },
                                           [this, &gameTime] {
                                               testsupport::mainLoopFrame();
                                               gameTime += 1.0 / 60;
                                               player_->afterFrame(gameTime);
                                           }));
    }
    static Road load(const std::string& text) {
        const auto readFile = [](const std::string& path, std::string& contents) {
            std::ifstream in(path);
            std::stringstream read;
            read << in.rdbuf();
            contents = read.str();
            return static_cast<bool>(in);
        };
        const RoadLoad loaded = parseRoad(text, kRoads + "/test.road", "test.road", readFile);
        EXPECT_TRUE(loaded.ok) << loaded.error;
        return loaded.road;
    }

    std::unique_ptr<RoadPlayer> player_;
    std::vector<std::string> log_;
};

TEST_F(TownRoad, TheTownRoadWalksTheTown) {
    play(load("play town.road\n"));
    ASSERT_FALSE(player_->hasFailed()) << player_->failure() << "\n" << testing::PrintToString(log_);
    EXPECT_EQ(sceneId(), SCENE_SELECT);
    ASSERT_NE(SelectForm::getInstance(), nullptr);
    EXPECT_EQ(SelectForm::getInstance()->getCurrentGroup(), 0) << "turned to the next group and back";
    EXPECT_EQ(UIFactory::instance()->pendingScreenRequests(), std::vector<int>{WINDOW_MISSION});
    EXPECT_EQ(serverGot("req_battle_giveup"), 1u) << "the login's run had no saved level";
}

TEST_F(TownRoad, ADragAcrossTheTownTurnsItToTheNextGroup) {
    play(load("saved-state town\n"
              "play login.road\n"
              "wait screen WINDOW_SELECT\n"
              "wait 2 seconds\n"
              "drag WINDOW_SELECT Panel_npc -300 0\n"
              "wait 1 seconds\n"));
    ASSERT_FALSE(player_->hasFailed()) << player_->failure() << "\n" << testing::PrintToString(log_);
    ASSERT_NE(SelectForm::getInstance(), nullptr);
    EXPECT_EQ(SelectForm::getInstance()->getCurrentGroup(), 1);
    EXPECT_FALSE(SelectForm::getInstance()->isTurning());
}

TEST_F(TownRoad, TheOfferOfAnUnfinishedRunJumpsIntoTheBattle) {
    play(load("saved-state town\n"
              "play login.road\n"
              "wait text \"Continue Bamboo Village - Bamboo Village 1 at level 2/3?\"\n"
              "wait 2 seconds   # the transition's curtain takes every touch meanwhile\n"
              "tap WINDOW_DIALOG Button_yes\n"
              "wait 30 frames   # the box pops out before it answers\n"
              "wait scene SCENE_PLAY\n"),
         [](testserver::PlayerState& state) { state.loginInfo().setText("chapter_saved_levels", "{-1,2}"); });
    ASSERT_FALSE(player_->hasFailed()) << player_->failure() << "\n" << testing::PrintToString(log_);
    EXPECT_EQ(sceneId(), SCENE_PLAY);
    EXPECT_EQ(player()->nextLevelId, 2);
    EXPECT_EQ(serverGot("req_battle_giveup"), 0u);
}

}  // namespace
