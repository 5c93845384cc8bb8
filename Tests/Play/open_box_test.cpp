// The chest screen: stored chests opened one after another, a full bag between and before chests,
// the gifts a chest draws, a level chest of more rewards than slots, the chest of a won level by
// mode, the way out when an end screen cannot be built, and a dungeon's rewards drawn on pinned
// draws.
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EndScreenFixture.h"
#include "Config/TextIds.h"
#include "Engine/System.h"
#include "Engine/UIText.h"
#include "GUI/Play/OpenBoxForm.h"
#include "GUI/Play/GameOverForm.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/VictoryScreens.h"
#include "Logic/Bag.h"
#include "Logic/HeroProperties.h"

namespace {

constexpr float kOpenSeconds = 0.8f;  // "open1" and "open2" of the chest skeleton

}  // namespace

class OpenBoxTest : public EndScreenTest {
protected:
    void SetUp() override {
        EndScreenTest::SetUp();
        enterScene(SCENE_SELECT);
        sent.clear();
    }

    OpenBoxForm* box() { return static_cast<OpenBoxForm*>(open(WINDOW_OPEN_BOX)); }
    std::string counter() { return textOfNode(WINDOW_OPEN_BOX, "Text_boxcount"); }
    // Past the chest's appearance: the first chest opens.
    void appear() { stepSeconds(OpenBoxForm::kAppearSeconds + 0.05f); }

    void fillCommonBag(int n) {
        for (int i = 0; i < n; ++i) {
            logic::BagItemPtr item = player().getBag()->createBagItem(logic::kItemEquip, 1001, 1, 0, 0);
            item->index = i;
            player().getBag()->addBagItem(logic::kBagCommon, std::move(item));
        }
    }

    // The texts of the labels of gift slot `i` (1-based) of the shown layout: {name, count}.
    std::vector<std::string> gift(int i) {
        engine::Node* const layout = box()->giftLayout(box()->giftsInOpening());
        engine::Node* const slot = engine::ui::seekNodeByName(layout, "Image_" + std::to_string(i));
        if (slot == nullptr) {
            return {};
        }
        return {formkit::textOf(slot->getChildByTag(OpenBoxForm::kNameTag)),
                formkit::textOf(slot->getChildByTag(OpenBoxForm::kCountTag))};
    }
    // The names of the layouts "Panel_n" shown now.
    std::vector<int> shownLayouts() {
        std::vector<int> shown;
        for (int n = 1; n <= OpenBoxForm::kGiftLayouts; ++n) {
            if (widget(WINDOW_OPEN_BOX, "Panel_" + std::to_string(n))->isVisible()) {
                shown.push_back(n);
            }
        }
        return shown;
    }
};

// Two good chests and a common one: the counter falls as each opening starts, the good chests
// open first from the back of their list, each opening is saved, and the screen goes 1.5 s after
// the last opening ends.
TEST_F(OpenBoxTest, StoredChestsOpenOneAfterAnother) {
    player().goodBoxInfo = {"{2,100,100}", "{1,1,2}|{2,50,50}"};
    player().commonBoxInfo = {"{1,5,1}"};
    PostRecorder recorder({NOTIFY_UPDATEBOXSTATUS});
    ASSERT_NE(UIFactory::instance()->showOpenBoxForm(false), nullptr);
    EXPECT_EQ(counter(), "3/10");
    appear();
    EXPECT_EQ(counter(), "2/10");
    EXPECT_EQ(player().goodBoxInfo, std::vector<std::string>{"{2,100,100}"});
    EXPECT_EQ(box()->giftsShown(), 2);
    EXPECT_EQ(gift(1), (std::vector<std::string>{"Copper ore", "2"}));
    EXPECT_EQ(gift(2), (std::vector<std::string>{getTabText(textid::item15), "50"}));
    EXPECT_EQ(sentCount("req_role_openbox"), 1);
    EXPECT_NE(sentText.back().find("{2,100,100}"), std::string::npos) << "the chests left are sent: " << sentText.back();

    stepSeconds(kOpenSeconds);
    EXPECT_EQ(counter(), "1/10");
    EXPECT_TRUE(player().goodBoxInfo.empty());
    EXPECT_EQ(player().commonBoxInfo.size(), 1u);
    stepSeconds(kOpenSeconds);
    EXPECT_EQ(counter(), "0/10");
    EXPECT_TRUE(player().commonBoxInfo.empty());
    EXPECT_EQ(gift(1), (std::vector<std::string>{"Forge crystal", "1"}));
    EXPECT_EQ(sentCount("req_role_openbox"), 3);
    EXPECT_TRUE(recorder.posts.empty());

    stepSeconds(kOpenSeconds);
    EXPECT_EQ(recorder.posts, std::vector<std::string>{"NOTIFY_UPDATEBOXSTATUS"});
    stepSeconds(OpenBoxForm::kCloseSeconds - 0.1f);
    EXPECT_NE(box(), nullptr);
    stepSeconds(0.2f);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(sentCount("req_role_openbox"), 3);
    EXPECT_EQ(player().getBag()->items(logic::kBagCommon).size(), 2u);
}

// The bag is looked at before every chest: full at the start, nothing opens; filled by a chest,
// the next stays stored. What a chest brings that does not fit is named and the rest, gold always,
// is granted and shown.
TEST_F(OpenBoxTest, AFullBagStopsTheChestsAndKeepsTheRestStored) {
    struct Case {
        const char* what;
        int filled;
        std::vector<std::string> good;
        int opened;
        std::size_t goodLeft;
        int giftsShown;
        std::size_t notStoredBoxes;
    };
    const std::vector<Case> cases = {
        {"full from the start", 150, {"{1,1,1}", "{2,10,10}"}, 0, 2, 0, 0},
        {"filled by the first chest", 149, {"{1,1,1}", "{0,1001,1}|{2,40,40}"}, 1, 1, 2, 0},
        {"more than fits", 149, {"{1,1,1}", "{0,1001,1}|{0,1002,1}|{2,40,40}"}, 1, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fillCommonBag(c.filled);
        player().goodBoxInfo = c.good;
        PostRecorder recorder({NOTIFY_UPDATEBOXSTATUS});
        ASSERT_NE(UIFactory::instance()->showOpenBoxForm(false), nullptr);
        appear();
        if (c.opened > 0) {
            EXPECT_EQ(box()->giftsShown(), c.giftsShown);
            stepSeconds(kOpenSeconds);
        }
        step(30);
        EXPECT_EQ(sentCount("req_role_openbox"), c.opened);
        EXPECT_EQ(player().goodBoxInfo.size(), c.goodLeft);
        EXPECT_EQ(boxText(), getMessageStringID(textid::Dialog39));
        EXPECT_EQ(boxes.size(), c.notStoredBoxes) << "the model names what did not fit";
        if (c.notStoredBoxes > 0) {
            EXPECT_EQ(boxes.front().rfind(textid::Dialog52, 0), 0u);
        }
        if (c.opened > 0) {
            EXPECT_NE(sentText.back().find("40"), std::string::npos) << "the gold is granted: " << sentText.back();
        }
        EXPECT_EQ(recorder.posts, std::vector<std::string>{"NOTIFY_UPDATEBOXSTATUS"});
        EXPECT_EQ(player().getBag()->items(logic::kBagCommon).size(), 150u);
        stepSeconds(OpenBoxForm::kCloseSeconds);
        EXPECT_EQ(box(), nullptr);
        open(WINDOW_DIALOG)->removeFromParent();
        TearDown();
    }
}

// A won level's chest of more rewards than the screen has slots: the settlement stores all of
// them (an id picked again), the chest screen grants what the bag takes, names the rest, and
// draws at most the twelve slots.
TEST_F(OpenBoxTest, ALevelChestOfMoreThanTwelveRewardsIsGrantedWhole) {
    struct Case {
        const char* what;
        int filled;
        std::size_t granted;
        int shown;
        std::size_t notStoredBoxes;
    };
    const std::vector<Case> cases = {
        {"room for all", 0, 14, 12, 0},
        {"room for ten", 140, 10, 10, 1},
    };
    rapidjson::Document row;
    row.Parse(R"({"EquipSum":14,"EquipIDRect":"1001","EquipIDRandom":"100","BaoxiangType":0})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fillCommonBag(c.filled);
        EXPECT_EQ(play::LevelSettlement(player()).calcGiftFunc(&row).size(), 14u);
        ASSERT_EQ(player().commonBoxInfo.size(), 1u);
        EXPECT_EQ(player().getCommonBoxInfo().size(), 14u) << "the stored chest holds every reward";
        ASSERT_NE(UIFactory::instance()->showOpenBoxForm(false), nullptr);
        appear();
        EXPECT_EQ(player().getBag()->items(logic::kBagCommon).size(), static_cast<std::size_t>(c.filled) + c.granted);
        EXPECT_EQ(sentCount("req_role_openbox"), 1) << "the granted rewards are saved";
        EXPECT_EQ(box()->giftsShown(), c.shown);
        EXPECT_EQ(boxes.size(), c.notStoredBoxes) << "the player is told what did not fit";
        EXPECT_TRUE(player().commonBoxInfo.empty());
        TearDown();
    }
}

// One chest's gifts: the layout follows the number of gifts granted, held to the twelve layouts;
// a count below 1 and gouyu or daibi draw nothing; no reward shows no layout at all.
TEST_F(OpenBoxTest, TheGiftsOfOneChest) {
    std::string thirteen;
    for (int i = 0; i < 13; ++i) {
        thirteen += (i == 0 ? "" : "|") + std::string("{2,1,1}");
    }
    struct Case {
        std::string chest;
        std::vector<int> layouts;
        int shown;
        std::vector<std::string> first;
    };
    const std::vector<Case> cases = {
        {"{2,300,300}|{1,1,0}", {1}, 1, {getTabText(textid::item15), "300"}},
        {"{1,1,3}", {1}, 1, {"Copper ore", "3"}},
        {"{4,131,1}", {1}, 1, {"Common star of ice attack", "1"}},
        {"{0,1001,1}", {1}, 1, {"Common mask", ""}},
        {thirteen, {12}, 12, {getTabText(textid::item15), "1"}},
        {"", {}, 0, {}},
        {"{3,50,50}", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chest);
        SetUp();
        player().commonBoxInfo = {c.chest};
        ASSERT_NE(UIFactory::instance()->showOpenBoxForm(false), nullptr);
        appear();
        EXPECT_EQ(shownLayouts(), c.layouts);
        EXPECT_EQ(box()->giftsShown(), c.shown);
        if (!c.first.empty()) {
            EXPECT_EQ(gift(1), c.first);
        }
        EXPECT_EQ(sentCount("req_role_openbox"), 1);
        EXPECT_TRUE(player().commonBoxInfo.empty());
        TearDown();
    }
}

TEST_F(OpenBoxTest, GiftDecorations) {
    player().commonBoxInfo = {"{1,5,1}|{0,1001,1}"};
    ASSERT_NE(UIFactory::instance()->showOpenBoxForm(false), nullptr);
    appear();
    engine::Node* const layout = box()->giftLayout(2);
    engine::Node* const item = engine::ui::seekNodeByName(layout, "Image_1");
    engine::Node* const equip = engine::ui::seekNodeByName(layout, "Image_2");
    auto* const name = dynamic_cast<engine::ui::Text*>(item->getChildByTag(OpenBoxForm::kNameTag));
    ASSERT_NE(name, nullptr);
    const engine::Color3B green = ItemPresentation::qualityColor(2);
    EXPECT_EQ(name->getTextColor(), engine::Color4B(green.r, green.g, green.b, 255));
    EXPECT_NE(item->getChildByTag(OpenBoxForm::kQualityTag), nullptr);
    EXPECT_EQ(equip->getChildByTag(OpenBoxForm::kCountTag), nullptr) << "equipment has no count";
    EXPECT_NE(equip->getChildByTag(OpenBoxForm::kStarTag), nullptr);
    EXPECT_EQ(formkit::textOf(equip->getChildByTag(OpenBoxForm::kLevelTag)), "1");
    EXPECT_NE(equip->getChildByTag(OpenBoxForm::kQualityTag), nullptr);
}

// The chest of a won level: the main chapters save the chapter-clear rewards as the screen opens
// and lead to the part's rest stop (to the town when the part names none, as at the chapter's
// end), the martial trial to its lobby, the other dungeons to the town; the pending rewards and
// the new equipment are drawn and emptied.
TEST_F(OpenBoxTest, TheChestOfAWonLevelByMode) {
    struct Case {
        int model;
        int restLevel;
        bool tongguan;
        int scene;
    };
    const std::vector<Case> cases = {
        {play::kModelMain, 2, true, SCENE_REST},      {play::kModelMain, -1, true, SCENE_SELECT},
        {play::kModelJY, -1, false, SCENE_SELECT},    {play::kModelZY, 2, false, SCENE_SELECT},
        {play::kModelXZ, -1, false, SCENE_SELECT},    {play::kModelWDSL, -1, false, SCENE_WUSHENJIE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " rest level " + std::to_string(c.restLevel));
        SetUp();
        enterScene(SCENE_PLAY);
        sent.clear();
        player().gameModel = c.model;
        player().restLevelId = c.restLevel;
        battle().pendingRewards = {"{2,90,90}", "{1,17,3}"};
        ASSERT_NE(UIFactory::instance()->showOpenBoxForm(true), nullptr);
        EXPECT_EQ(sentCount("req_battle_main_tongguan"), c.tongguan ? 1 : 0);
        EXPECT_FALSE(widget(WINDOW_OPEN_BOX, "Text_boxcount")->isVisible());
        appear();
        EXPECT_EQ(box()->giftsShown(), 2);
        EXPECT_TRUE(battle().pendingRewards.empty());
        EXPECT_TRUE(battle().newEquipment.empty());
        stepSeconds(kOpenSeconds + OpenBoxForm::kCloseSeconds + play::kTransitionSeconds - 0.1f);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_PLAY);
        stepSeconds(0.2f);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), c.scene);
        EXPECT_EQ(sentCount("req_role_openbox"), 0);
        TearDown();
    }
}

// A won level whose result screen or chest screen cannot be built (a broken layout) still ends:
// the main chapters grant and save the pending rewards as the chest would, every mode empties
// its pending lists and moves on to the scene after the chest.
TEST_F(OpenBoxTest, AWonLevelWhoseEndScreenCannotOpenStillGrantsAndLeaves) {
    struct Case {
        const char* brokenLayout;
        int model;
        int restLevel;
        bool tongguan;
        int scene;
    };
    const std::vector<Case> cases = {
        {"ui/uigameover.json", play::kModelMain, 2, true, SCENE_REST},
        {"ui/uiJiesuan.json", play::kModelMain, 2, true, SCENE_REST},
        {"ui/uiJiesuan.json", play::kModelMain, -1, true, SCENE_SELECT},
        {"ui/uigameover.json", play::kModelJY, -1, false, SCENE_SELECT},
        {"ui/uiJiesuan.json", play::kModelWDSL, -1, false, SCENE_WUSHENJIE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brokenLayout << " model " << c.model);
        SetUp();
        testsupport::TempDir shadow;
        shadow.write(c.brokenLayout, "{");
        const std::string data = QEL_SOURCE_DIR "/Data";
        engine::FileUtils::getInstance()->setResourceRoot(shadow.path());
        engine::FileUtils::getInstance()->setSearchPaths({data, data + "/res", data + "/Config", data + "/Sound"});
        enterScene(SCENE_PLAY);
        sent.clear();
        player().gameModel = c.model;
        player().restLevelId = c.restLevel;
        battle().chestChosen = false;
        battle().pendingRewards = {"{2,90,90}", "{1,17,3}"};
        testsupport::LogCapture log;
        play::showVictoryResult();
        if (open(WINDOW_GAME_OVER) != nullptr) {  // the result screen opened: its chest leads on
            step(30);
            ASSERT_TRUE(tapNode(static_cast<GameOverForm*>(open(WINDOW_GAME_OVER))->chests().front()));
            step(30);
        }
        EXPECT_EQ(open(WINDOW_GAME_OVER), nullptr);
        EXPECT_EQ(open(WINDOW_OPEN_BOX), nullptr);
        EXPECT_TRUE(log.contains("could not be opened"));
        EXPECT_EQ(sentCount("req_battle_main_tongguan"), c.tongguan ? 1 : 0);
        if (c.tongguan) {
            const obj_bag_item* const tokens = player().getBag()->getCommonBagItemByTypeAndId(1, 17);
            ASSERT_NE(tokens, nullptr);
            EXPECT_EQ(tokens->count, 3);
            const auto saved = std::find(sent.begin(), sent.end(), "req_battle_main_tongguan");
            ASSERT_NE(saved, sent.end());
            const std::string& text = sentText[static_cast<std::size_t>(saved - sent.begin())];
            EXPECT_NE(text.find("90"), std::string::npos) << "the gold is saved: " << text;
            EXPECT_TRUE(battle().chestChosen);
        }
        EXPECT_TRUE(battle().pendingRewards.empty()) << "no later settlement or chest grants them again";
        EXPECT_TRUE(battle().newEquipment.empty());
        stepSeconds(play::kTransitionSeconds + 0.1f);
        EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), c.scene);
        TearDown();
    }
}

// A chest screen asked for while one is open is not taken for a failed one: nothing is granted twice.
TEST_F(OpenBoxTest, AChestScreenAskedForAgainGrantsNothingTwice) {
    enterScene(SCENE_PLAY);
    sent.clear();
    battle().pendingRewards = {"{2,90,90}"};
    ASSERT_NE(UIFactory::instance()->showOpenBoxForm(true), nullptr);
    play::showVictoryChest();
    play::showVictoryResult();
    EXPECT_EQ(sentCount("req_battle_main_tongguan"), 1);
    EXPECT_NE(open(WINDOW_GAME_OVER), nullptr) << "the result screen itself can still open";
    stepSeconds(0.5f);
    EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_PLAY);
}

// A dungeon's settlement on pinned draws fills the pending list; the chest that follows draws it
// in order: the gold, the materials and star items, then the equipment the settlement created.
TEST_F(OpenBoxTest, ADungeonsRewardsOnPinnedDrawsAreDrawnInOrder) {
    enterScene(SCENE_PLAY);
    player().totalProperty.assign(logic::kHeroPropertyCount, 0.0f);
    player().totalProperty[logic::kPropGoldBonus] = 10.0f;
    player().gameModel = play::kModelJY;
    player().copyLevelId = 101;
    for (int i = 0; i < 16; ++i) {
        engine::sys::queueRandom01({0.5f});
    }
    play::LevelSettlement(player()).settle(0);
    ASSERT_EQ(battle().pendingRewards,
              (std::vector<std::string>{"{2,371,371}", "{0,1101,1}", "{1,1,2}", "{1,5,1}", "{4,101,1}", "{4,131,1}"}));
    ASSERT_EQ(battle().newEquipment.size(), 1u);
    ASSERT_NE(UIFactory::instance()->showOpenBoxForm(true), nullptr);
    appear();
    const std::vector<std::vector<std::string>> gifts = {
        {getTabText(textid::item15), "371"}, {"Copper ore", "2"}, {"Forge crystal", "1"},
        {"Common star of blood", "1"},      {"Common star of ice attack", "1"}, {"Common armour", ""},
    };
    EXPECT_EQ(box()->giftsShown(), 6);
    for (std::size_t i = 0; i < gifts.size(); ++i) {
        EXPECT_EQ(gift(static_cast<int>(i + 1)), gifts[i]) << i;
    }
}

// Without a readable chest skeleton the chests still open one after another and the screen goes.
TEST_F(OpenBoxTest, ChestsOpenWithoutTheChestSkeleton) {
    testsupport::TempDir shadow;
    shadow.write("res/spine/baoxiang.json", "{");
    const std::string data = QEL_SOURCE_DIR "/Data";
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->setResourceRoot(shadow.path());
    files->setSearchPaths({data, data + "/res", data + "/Config", data + "/Sound"});
    player().goodBoxInfo = {"{1,1,1}"};
    player().commonBoxInfo = {"{1,5,1}"};
    ASSERT_NE(UIFactory::instance()->showOpenBoxForm(false), nullptr);
    appear();
    EXPECT_EQ(sentCount("req_role_openbox"), 1);
    stepSeconds(OpenBoxForm::kOpenSecondsWithoutChest + 0.05f);
    EXPECT_EQ(sentCount("req_role_openbox"), 2);
    stepSeconds(OpenBoxForm::kOpenSecondsWithoutChest + OpenBoxForm::kCloseSeconds + 0.05f);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(player().goodBoxInfo.empty());
    EXPECT_TRUE(player().commonBoxInfo.empty());
}
