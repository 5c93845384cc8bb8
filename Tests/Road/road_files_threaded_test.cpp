// Roads played in-process through the host's road player, as `scripts/run --road` plays them,
// against the local servers: the login roads of the data set reach their first scenes, the steps
// of a road act on the game and check it as a player would, and a step that fails names its file,
// line and step and tells why.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LocalServers.h"
#include "Logic/Battle.h"
#include "Road.h"
#include "Road/LedgerAgreement.h"
#include "Road/RoadFixture.h"
#include "RoadPlayer.h"
#include "Engine/Director.h"
#include "Engine/Scene.h"
#include "Engine/UIHelper.h"
#include "GUI/FormKit.h"
#include "GUI/Play/GoldBarForm.h"
#include "GUI/Town/RoleCtrl.h"
#include "GUI/UIFactory.h"
#include "GUI/Town/WushenjieForm.h"
#include "Spine/mySpine.h"

namespace {

// A wait limit of game time longer than any wait of the login road (the logo takes 5.4 s).
constexpr double kShortWait = 10;
// The battle road's way in, without playing its level out: enough for a step that checks the
// game once it is in the battle.
constexpr const char* kIntoTheBattle = "saved-state battle\nplay login.road\nwait scene SCENE_PLAY\n";

// A plain item stack as the login info carries it.
std::string plainStack(int index, int id, int count) {
    return std::to_string(index) + "|1|" + std::to_string(id) + "|" + std::to_string(count) + "|0|0|||";
}

class RoadFiles : public RoadFixture {
protected:
    void restart() {
        roadPlayer_.reset();
        roadLog_.clear();
        game_.resetMisbehaviour();
        restartClient();
    }
};

TEST_F(RoadFiles, TheLoginRoadsReachTheirFirstScenes) {
    const std::pair<const char*, ESceneID> roads[] = {
        {"town", SCENE_SELECT}, {"rest", SCENE_REST}, {"battle", SCENE_PLAY}, {"lobby", SCENE_WUSHENJIE}};
    for (const auto& [name, scene] : roads) {
        SCOPED_TRACE(name);
        playRoad(dataSetRoad(name));
        EXPECT_TRUE(roadPlayedThrough());
        EXPECT_EQ(sceneId(), scene);
        EXPECT_EQ(serverGot("req_login_info"), 1u);
        restart();
    }
}

// The lobby road: from the town's trial master into the lobby, whose street holds its walkers on
// their lanes, pages to its end, and shows the top three of the server's trial ranking in their
// worn equipment (the third rival wears none).
TEST_F(RoadFiles, TheLobbyRoadShowsItsWalkersAndTheTopThreeInTheirEquipment) {
    playRoad(dataSetRoad("lobby"));
    ASSERT_TRUE(roadPlayedThrough());
    WushenjieForm* const lobby = WushenjieForm::getInstance();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getPage(), 2) << "two swipes along the street";
    ASSERT_GE(lobby->getWalkers().size(), 20u);
    ASSERT_LE(lobby->getWalkers().size(), 34u);
    int walking = 0;
    for (const auto& walker : lobby->getWalkers()) {
        walking += walker->getStatus() != town::ROLE_IDLE;
        EXPECT_EQ(walker->getPositionY(), town::kLaneY[static_cast<std::size_t>(walker->getLocalZOrder())]);
    }
    EXPECT_GT(walking, 0) << "some walkers stroll";
    const auto maskOf = [lobby](int rank) {
        const mySpine* const figure = lobby->getTopFigure(rank);
        const engine::Texture2D* const mask = figure != nullptr ? figure->getSkinFile("mianju") : nullptr;
        return mask != nullptr ? mask->getPath() : std::string();
    };
    EXPECT_NE(maskOf(1).find("res/Avatar/mianju_5.png"), std::string::npos) << maskOf(1);
    EXPECT_NE(maskOf(2).find("res/Avatar/mianju_3.png"), std::string::npos) << maskOf(2);
    EXPECT_NE(maskOf(3).find("res/Avatar/mianju.png"), std::string::npos) << maskOf(3);
}

// The default road: chapter 1 played through by auto-battle (each level with skills, dishes and
// the ultimate tapped on the HUD), its results, chests and rest stops, to the chapter's end; then
// client and server agree on the balances and bags the levels, chests and rest stops changed.
TEST_F(RoadFiles, TheChapterRoadPlaysChapterOneThroughAndClientAndServerAgree) {
    playRoadPaced(dataSetRoad("chapter1"), 60L * 60 * 15);
    ASSERT_TRUE(roadPlayedThrough());
    EXPECT_EQ(roadLogCount("level end: "), 8) << testing::PrintToString(roadLog_);
    EXPECT_GE(roadLogCount("tap on HUD Button_aoyi"), 8) << "an ultimate in every level but the first";
    for (const std::string& line : roadLog_) {
        if (line.rfind("level end: ", 0) == 0) {
            EXPECT_EQ(line.find(" 0 skills"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(serverGot("req_battle_main_end"), 8u);
    EXPECT_EQ(player()->getBattle()->getGameChapterLevel(1), 8);
    ASSERT_TRUE(testsupport::pumpUntil([this] { return isGameNetworkSettled(); }));
    ledger::expectClientEqualsLedger(*player(), game_.state());
    EXPECT_GT(player()->gold, 5000) << "the levels' gold";
}

// The defeat road: one revive paid, the second fall given up, the town. The revive's 20 gouyu are
// gone on both sides and client and server agree on all the player owns; the town shows the
// currency bar with what is left, and its tap asked for the shop.
TEST_F(RoadFiles, TheDefeatRoadPaysOneReviveAndClientAndServerAgree) {
    playRoad(dataSetRoad("defeat"));
    ASSERT_TRUE(roadPlayedThrough());
    EXPECT_EQ(sceneId(), SCENE_SELECT);
    EXPECT_EQ(serverGot("req_role_battle_fuhuo"), 1u);
    EXPECT_EQ(serverGot("req_battle_giveup"), 1u);
    EXPECT_EQ(serverGot("req_battle_main_end"), 0u);
    EXPECT_EQ(player()->gouyu, 180);
    EXPECT_EQ(game_.state().gouyu(), 180);
    ledger::expectClientEqualsLedger(*player(), game_.state());

    engine::Node* bar = nullptr;
    for (engine::Node* const child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (dynamic_cast<GoldBarForm*>(child) != nullptr) bar = child;
    }
    ASSERT_NE(bar, nullptr) << "the town's scene holds the currency bar";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(formkit::textOf(engine::ui::seekNodeByName(bar, "Text_gouyu")), "180");
    const std::vector<int>& asked = UIFactory::instance()->pendingScreenRequests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), WINDOW_SHOP), 1);
}

// Balances and bag counts as the server's ledger has them, the back key's question and a tap on
// its answer.
TEST_F(RoadFiles, StepsActOnTheGameAndCheckItAsAPlayerWould) {
    game_.editState([](testserver::PlayerState& state) {
        state.setBagItem("common_bag", 0, plainStack(0, 17, 3));
        state.setBagItem("common_bag", 1, plainStack(1, 17, 4));
    });
    playRoad(roadOf("play battle.road\n"
                "expect balance gold 5000\n"
                "expect balance gouyu 200\n"
                "expect balance daibi 100\n"
                "expect bag 17 7   # two stacks\n"
                "expect bag 18 0\n"
                "wait 2 seconds\n"
                "back\n"
                "wait screen WINDOW_EXIT_DIALOG\n"
                "tap WINDOW_EXIT_DIALOG Button_no\n"
                "wait 30 frames\n"));
    EXPECT_TRUE(roadPlayedThrough());
    EXPECT_EQ(open(WINDOW_EXIT_DIALOG), nullptr) << "the question was answered";
    EXPECT_EQ(sceneId(), SCENE_PLAY);
    for (const std::string line : {"press back", "tap on log-out question Button_no at ("}) {
        EXPECT_EQ(roadLogCount(line), 1) << line << "\n" << testing::PrintToString(roadLog_);
    }
}

TEST_F(RoadFiles, AStepThatFailsNamesItsStepAndWhy) {
    struct Case {
        const char* name;
        std::function<void(testserver::GameServer&)> server;
        std::string road;
        const char* failure;
    };
    const Case cases[] = {
        {"a balance", nullptr, std::string(kIntoTheBattle) + "expect balance gold 1\n",
         "test.road:4: expect balance gold 1: gold is 5000"},
        {"a bag count",
         [](testserver::GameServer& game) {
             game.editState([](testserver::PlayerState& state) {
                 state.setBagItem("common_bag", 0, plainStack(0, 17, 3));
             });
         },
         std::string(kIntoTheBattle) + "\n# the stack of three\nexpect bag 17 2\n",
         "test.road:6: expect bag 17 2: the bag holds 3 of item 17"},
        {"a screen", nullptr, std::string(kIntoTheBattle) + "expect screen WINDOW_BAG\n",
         "test.road:4: expect screen WINDOW_BAG: WINDOW_BAG is not open"},
        {"a widget", nullptr, "wait screen WINDOW_HOME\ntap WINDOW_HOME Button_none\n",
         "test.road:2: tap WINDOW_HOME Button_none: not within 10 s of game time: WINDOW_HOME has no node Button_none"},
        {"a text", nullptr, "wait scene SCENE_HOME\nwait text \"no such words\"\n",
         "test.road:2: wait text \"no such words\": not within 10 s of game time: no text shown holds \"no such "
         "words\""},
        {"a message box", [](testserver::GameServer& game) { game.setResult("req_login_server", 1); },
         "play battle.road\n",
         "battle.road:5: wait scene SCENE_PLAY: a message box stopped the road: \"Could not reach the server. "
         "Try again?\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.server) c.server(game_);
        playRoad(roadOf(c.road), nullptr, kShortWait);
        EXPECT_TRUE(roadPlayer_->hasFailed());
        EXPECT_EQ(roadPlayer_->failure(), c.failure);
        const std::string where = std::string(c.failure).substr(0, std::string(c.failure).find(": "));
        EXPECT_EQ(roadLog_.back().rfind("step " + where + " failed: ", 0), 0u) << roadLog_.back();
        restart();
    }
}

}  // namespace
