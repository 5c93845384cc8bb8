// The application shell and the start-up screens, stepped headless: the design fit at launch, the
// scene switches and their transition, preloading and hero dressing, the logo with its opening
// story, the title screen's start button and story replay, and the first scene after login.
#include <gtest/gtest.h>

#include <cmath>

#include "Config/GameLevel.h"
#include "Engine/UIButton.h"
#include "Engine/UILayout.h"
#include "Engine/UIText.h"
#include "GUI/GuiServices.h"
#include "GUI/SmallForms.h"
#include "GUI/MessageBox.h"
#include "GUI/Start/HomeForm.h"
#include "GUI/Windows.h"
#include "GUI/Start/LogoForm.h"
#include "Logic/Battle.h"
#include "Logic/LogicPorts.h"
#include "Logic/Player.h"
#include "SDK/SDKMgr.h"
#include "Scenes/GameScenes.h"
#include "ShellFixture.h"

namespace {

using Launch = ShellFixture;

// Launches the game once per screen size within one test, so each round has to tear down and
// rebuild what SetUp prepared.
TEST_F(Launch, FitsTheDesignSpaceToTheScreenAndEntersTheLogo) {
    struct Case {
        engine::Size surface;
        bool hasSurface;
        float designW, designH;
    };
    // The design is 640 x 1136, a ratio of about 0.563. 1080 x 1600 has 0.675 and is wider, so the
    // height stays and the width grows to 766.8; 720 x 1600 has 0.45, so the width stays and the
    // height grows to about 1422.2.
    const Case cases[] = {
        {{640, 1136}, true, 640.f, 1136.f},
        {{1080, 1600}, true, 1080.f / 1600.f * 1136.f, 1136.f},  // wider: height 1136
        {{720, 1600}, true, 640.f, 1600.f / 720.f * 640.f},      // taller: width 640
        {{0, 0}, false, 640.f, 1280.f},                          // desktop window 500 x 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surface.width << " x " << c.surface.height);
        launch(c.surface, c.hasSurface);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        EXPECT_NEAR(win.width, c.designW, 0.01f);
        EXPECT_NEAR(win.height, c.designH, 0.01f);
        // One side is kept at its design length, so at least one of the two scales must be 1.
        EXPECT_TRUE(std::fabs(QEL_SCALE_X - 1.f) < 1e-5f || std::fabs(QEL_SCALE_Y - 1.f) < 1e-5f);
        EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
        const std::vector<std::string>& paths = engine::FileUtils::getInstance()->getSearchPaths();
        // Guards the step back of three entries from the end below. Only the last three are
        // compared, so other paths may stand before them.
        ASSERT_GE(paths.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(paths.end() - 3, paths.end()),
                  (std::vector<std::string>{"res", "Config", "Sound"}));
        EXPECT_EQ(sceneId(), SCENE_LOGO);
        EXPECT_EQ(runningSceneName(), "LogoScene");
        EXPECT_NE(open(WINDOW_LOGO), nullptr);
        EXPECT_NE(player(), nullptr) << "the logo screen creates the player model";
        // The application goes before the world is reset, as in TearDown. The Java classes are
        // then installed again, because SetUp did that for the first round only.
        app_.reset();
        resetWorld();
        jni::installSdkApi(script);
        jni::installTalkingData();
    }
}

TEST_F(Launch, BackgroundStopsTheAnimationAndForegroundResumesIt) {
    launch();
    app_->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    app_->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

TEST_F(Launch, TheSceneManagerTakesTheGameSingletonsWithIt) {
    launch();
    step(1);
    // These checks make sure the singletons exist, so that their absence below comes from the
    // teardown and not from their never having been made.
    ASSERT_TRUE(EntityMgr::hasInstance());
    ASSERT_TRUE(UIFactory::hasInstance());
    ASSERT_TRUE(SocketProxy::hasInstance());
    // Destroying the application object is enough: the scene manager goes with it and takes the
    // others along.
    app_.reset();
    EXPECT_FALSE(SceneManager::hasInstance());
    EXPECT_FALSE(ConfigDataCenter::hasInstance());
    EXPECT_FALSE(EntityMgr::hasInstance());
    EXPECT_FALSE(SpineCache::hasInstance());
    EXPECT_FALSE(SocketProxy::hasInstance());
    EXPECT_FALSE(SDKMgr::hasInstance());
    EXPECT_FALSE(UIFactory::hasInstance());
    EXPECT_FALSE(UIManager::hasInstance());
    EXPECT_FALSE(SoundManage::hasInstance());
}

TEST_F(Launch, TheSoulShopTipReadsThePlayersStones) {
    launch();
    step(1);
    ASSERT_NE(player(), nullptr);
    // Eleven entries have the indexes 0 to 10, so 11 is the first one past the end and must read
    // as 0.
    player()->soulStones.assign(11, 0);
    player()->soulStones[3] = 6;
    EXPECT_FLOAT_EQ(guiServices().laohunBonus(3), 6.f);
    EXPECT_FLOAT_EQ(guiServices().laohunBonus(4), 0.f);
    EXPECT_FLOAT_EQ(guiServices().laohunBonus(11), 0.f);
}

TEST_F(Launch, AServiceRefusalReachesThePlayerAsAMessageBox) {
    launch();
    step(1);
    // The game logic asks through its own port, and launch has wired that port to the GUI; the
    // form found afterwards proves the connection.
    logic::screen_calls::showMessageBox("Dialog38");
    EXPECT_NE(UIManager::instance()->findForm(WINDOW_DIALOG), nullptr);
}

TEST_F(Launch, TheTrialRankingAnswerEntersTheTrialLobby) {
    reachHome();
    logic::screen_calls::changeScene(SCENE_WUSHENJIE);
    EXPECT_EQ(sceneId(), SCENE_WUSHENJIE);
}

// --- scene switching -------------------------------------------------------------------------

using Switching = ShellFixture;

TEST_F(Switching, SameIdDoesNothingAndIdsWithoutASceneOnlyRecordTheirId) {
    reachHome();
    // The scene pointer and the counter are both kept, because a needless rebuild of the home
    // scene would change the pointer even if the name stayed the same.
    engine::Scene* const home = engine::Director::getInstance()->getRunningScene();
    const int counter = SceneManager::instance()->getOpenFormCount();
    SceneManager::instance()->onStatusChanged(SCENE_HOME);
    step(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), home);
    EXPECT_EQ(SceneManager::instance()->getOpenFormCount(), counter);

    // These ids have no scene to build. The id changes while the home scene keeps running, so the
    // recorded id need not name the scene on screen.
    for (const int id : {static_cast<int>(SCENE_NONE), 9}) {
        SceneManager::instance()->onStatusChanged(id);
        step(1);
        EXPECT_EQ(sceneId(), id);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), home);
    }
}

TEST_F(Switching, GameScenesAreCoveredByTheSecondHalfAndPreloadTheirSkeletons) {
    reachHome();
    // The battle plays a level of the data set (a level without its row is left at once).
    player()->getBattle()->saveCurrGameChapter(1);
    // The battle among the scenes below needs a level to play: level 1 of the chapter saved just
    // above.
    player()->nextLevelId = 1;
    for (const int id : {SCENE_SELECT, SCENE_PLAY, SCENE_REST, SCENE_WUSHENJIE}) {
        SCOPED_TRACE(id);
        SceneManager::instance()->onStatusChanged(id);
        // Read before any frame has run: the new scene is the manager's current one as soon as the
        // switch returns.
        SceneBase* const scene = SceneManager::instance()->getCurrentScene();
        ASSERT_NE(dynamic_cast<GameScene*>(scene), nullptr);
        engine::Node* const skeleton = scene->getChildByName("transition_skeleton");
        engine::Node* const curtain = scene->getChildByName("transition_curtain");
        ASSERT_NE(skeleton, nullptr);
        ASSERT_NE(curtain, nullptr);
        // The skeleton lies above the curtain, and the curtain is opaque from the start, so the
        // new scene cannot be seen before the skeleton's animation uncovers it.
        EXPECT_EQ(skeleton->getLocalZOrder(), 255);
        EXPECT_EQ(curtain->getLocalZOrder(), 254);
        EXPECT_EQ(curtain->getOpacity(), 255);
        EXPECT_TRUE(SpineCache::instance()->IsPreLoad("res/spine/hero.json"));
        // The cover has to last 1.2 s and be gone by 1.4 s.
        stepSeconds(1.2f);
        EXPECT_NE(scene->getChildByName("transition_curtain"), nullptr) << "still covered at 1.2 s";
        stepSeconds(0.2f);
        // Looked up again by name, since the pointers taken above may dangle once the nodes have
        // been removed.
        EXPECT_EQ(scene->getChildByName("transition_curtain"), nullptr);
        EXPECT_EQ(scene->getChildByName("transition_skeleton"), nullptr);
    }
}

TEST_F(Switching, FirstHalfShowsATipFromTheTableAtItsBlackEvent) {
    reachHome();
    SceneBase* const home = SceneManager::instance()->getCurrentScene();
    SceneManager::instance()->exChangeSceneAnimation_out();
    engine::Node* const skeleton = home->getChildByName("transition_skeleton");
    ASSERT_NE(skeleton, nullptr);
    // One lower than in the second half, because here the tip panel takes 255 above skeleton and
    // curtain.
    EXPECT_EQ(skeleton->getLocalZOrder(), 254);
    // 20 frames are 0.333 s, still ahead of the event that brings the curtain and the tip.
    step(20);
    EXPECT_EQ(home->getChildByName("transition_curtain"), nullptr) << "no curtain before the event";
    // 18 more frames make 38, about 0.633 s, so the event has passed.
    stepSeconds(0.3f);  // the event "black" at 0.5 s
    engine::Node* const curtain = home->getChildByName("transition_curtain");
    engine::Node* const tips = home->getChildByName("Panel_tips");
    ASSERT_NE(curtain, nullptr);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(curtain->getLocalZOrder(), 253);
    EXPECT_EQ(tips->getLocalZOrder(), 255);
    // The tip is picked by a random fraction, so the panel is compared with the manager's own text
    // instead of a fixed one.
    const std::string tip = SceneManager::instance()->getTipText();
    EXPECT_FALSE(tip.empty());
    auto* const content = dynamic_cast<engine::ui::Text*>(find(tips, "Text_content"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getString(), tip);
    // 53 frames in all are about 0.883 s, which leaves the 0.2 s fade time to finish after the
    // event.
    stepSeconds(0.25f);
    EXPECT_EQ(curtain->getOpacity(), 255) << "faded in over 0.2 s";
}

// The index is the fraction times the count, cut to a whole number and held at count - 1: 0.5 of 6
// gives 3, while 1.0 would give 6 and is brought back to 5. An empty table has no valid index and
// gives -1, which a caller must check before reading a row.
TEST(TipIndex, StaysWithinTheTableEvenWhenTheFractionRoundsUp) {
    EXPECT_EQ(SceneManager::tipIndex(6, 0.0), 0);
    EXPECT_EQ(SceneManager::tipIndex(6, 0.5), 3);
    EXPECT_EQ(SceneManager::tipIndex(6, 0.9999999999), 5);
    EXPECT_EQ(SceneManager::tipIndex(6, 1.0), 5);
    EXPECT_EQ(SceneManager::tipIndex(0, 0.5), -1);
}

// A screen's z-order in its scene: the open-form counter (raised by the screen's own constructor,
// so the first screen of a scene gets 1), plus 100 for the pet and default dialogs, plus 200 for
// the waiting form and the system dialog; the exit window always at 255.
TEST(ZOrder, TheCounterAndTheWindowIdGiveTheOrder) {
    struct Case {
        int windowId;
        int counter;
        int z;
    };
    // The plain windows show the counter unchanged, even at 0, and the exit window gives 255 at 1
    // as well as at 40.
    const Case cases[] = {
        {WINDOW_HOME, 1, 1},           {WINDOW_PET, 2, 102},          {WINDOW_DIALOG, 3, 103},
        {WINDOW_WAIT, 2, 202},         {WINDOW_SYSTEM_DIALOG, 4, 204}, {WINDOW_EXIT_DIALOG, 1, 255},
        {WINDOW_EXIT_DIALOG, 40, 255}, {WINDOW_LOADING, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneManager::zOrderForWindow(c.windowId, c.counter), c.z) << c.windowId << " at " << c.counter;
    }
}

// In the home scene the title screen came first (z 1); the logo scene, destroyed after the home
// scene ran, then added 3 to the counter and its logo screen took 1 off, so the counter is 3 and
// the waiting form opened next is at 4 + 200. The log-out question is at 255 whatever the counter.
TEST_F(Switching, ScreensOfTheHomeSceneTakeTheCounterAfterTheOldSceneWent) {
    reachHome();
    UIManager* const forms = UIManager::instance();
    engine::Node* const home = forms->findForm(WINDOW_HOME);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getLocalZOrder(), 1);
    EXPECT_EQ(SceneManager::instance()->getOpenFormCount(), 3);
    UIFactory::instance()->showWaitingForm();
    engine::Node* const waiting = forms->findForm(WINDOW_WAIT);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getLocalZOrder(), 204);
    SDKMgr::instance()->Logout();
    engine::Node* const question = forms->findForm(WINDOW_EXIT_DIALOG);
    ASSERT_NE(question, nullptr);
    // The question therefore covers the waiting form that is already open at 204.
    EXPECT_EQ(question->getLocalZOrder(), 255);
}

// A screen of its own id with nothing else (a plain screen takes the counter as its z-order).
class PlainScreen : public Form {
public:
    // Creates the screen in two steps. A failed init gives up the first reference and returns
    // null; otherwise the reference goes to the autorelease pool, and the screen lives on only as
    // a child of its scene. The caller gets a pointer it does not own and must not release.
    static PlainScreen* open(int id) {
        PlainScreen* const screen = new PlainScreen(id);
        if (!screen->init()) {
            screen->release();
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }

private:
    explicit PlainScreen(int id) : Form(id) {}
};

// A scene whose initialisation opens a screen in it and then fails while `fails` is set.
class BrittleScene : public SceneBase {
public:
    // Takes the flag by reference, so a factory registered once can fail at first and succeed
    // later.
    static SceneBase* make(const bool& fails) {
        BrittleScene* const scene = new BrittleScene();
        scene->setName("BrittleScene");
        // init runs before the flag is read, so a forced failure comes after the screen has been
        // opened in the half-built scene. That is the case the failed-build test needs.
        if (!scene->init() || fails) {
            scene->release();
            return nullptr;
        }
        // Not autoreleased, unlike the screen above: the first reference passes to whoever called
        // the factory.
        return scene;
    }
    // The screen is opened only after the base has been initialised, and it must land in this
    // scene although the manager is still building it.
    bool init() override { return SceneBase::init() && PlainScreen::open(WINDOW_BAG) != nullptr; }
};

TEST_F(Switching, AFailedBuildKeepsTheRunningSceneAndTheSameSwitchWorksLater) {
    reachHome();
    SceneManager* const manager = SceneManager::instance();
    SceneBase* const home = manager->getCurrentScene();
    // Opening the failed scene's screen touches the counter, so the old value is kept to check
    // that it is put back.
    const int counter = manager->getOpenFormCount();
    bool fails = true;
    manager->registerSceneFactory(SCENE_LOADING, [&fails] { return BrittleScene::make(fails); });

    manager->onStatusChanged(SCENE_LOADING);
    // The id, the current scene and the counter must all be restored when the call returns, before
    // a frame has run.
    EXPECT_EQ(sceneId(), SCENE_HOME);
    EXPECT_EQ(manager->getCurrentScene(), home);
    EXPECT_EQ(manager->getOpenFormCount(), counter);
    step(1);
    EXPECT_EQ(runningSceneName(), "HomeScene");
    EXPECT_EQ(open(WINDOW_BAG), nullptr) << "the failed scene's screen went with it";
    PlainScreen* const next = PlainScreen::open(WINDOW_ROLE);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getParent(), home) << "screens still land in the running scene";
    // With the counter restored, a new screen still lands above the title screen; a counter left
    // at the failed scene's value could put it level or below.
    EXPECT_GT(next->getLocalZOrder(), open(WINDOW_HOME)->getLocalZOrder());

    fails = false;
    // Works only because the failure left the id at SCENE_HOME. Had SCENE_LOADING been recorded,
    // this call would count as a switch to the same id and do nothing.
    manager->onStatusChanged(SCENE_LOADING);
    step(1);
    EXPECT_EQ(sceneId(), SCENE_LOADING);
    EXPECT_EQ(runningSceneName(), "BrittleScene");
    ASSERT_NE(open(WINDOW_BAG), nullptr);
    EXPECT_EQ(open(WINDOW_BAG)->getParent(), manager->getCurrentScene());
}

// The old scene goes after the new one runs and adds 3 to the counter, its screens take 1 each:
// an old scene that held six screens would take the counter below the new scene's screens.
TEST_F(Switching, ScreensOfTheNewSceneStayAboveItsFirstOnesAfterABusyOldSceneWent) {
    reachHome();
    UIFactory::instance()->showWaitingForm();
    // The title screen, the waiting form and these four boxes make the six screens of the old
    // scene.
    for (int box = 0; box < 4; ++box) {
        showMessageBox("a box of the home scene");
    }
    SceneManager* const manager = SceneManager::instance();
    const bool fails = false;
    manager->registerSceneFactory(SCENE_LOADING, [&fails] { return BrittleScene::make(fails); });
    manager->onStatusChanged(SCENE_LOADING);
    Form* const first = open(WINDOW_BAG);
    ASSERT_NE(first, nullptr);
    // The count starts again for the new scene, while the old scene and its screens still exist.
    EXPECT_EQ(first->getLocalZOrder(), 1);
    step(1);  // the home scene and its six screens go
    ASSERT_EQ(open(WINDOW_HOME), nullptr);
    // Plain arithmetic would give 1 + 3 - 6 = -2, and the next screen would open at -1, beneath
    // the first one at 1. The counter has to stay at the one screen that the new scene holds.
    EXPECT_EQ(manager->getOpenFormCount(), 1);
    PlainScreen* const next = PlainScreen::open(WINDOW_ROLE);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getLocalZOrder(), 2) << "above the scene's first screen";
    // Closing a screen must give back exactly its own step: the counter returns from 2 to 1, and
    // the reopened screen gets 2 again.
    next->removeFromParentAndCleanup(true);
    step(1);
    ASSERT_EQ(open(WINDOW_ROLE), nullptr);
    EXPECT_EQ(manager->getOpenFormCount(), 1);
    ASSERT_NE(PlainScreen::open(WINDOW_ROLE), nullptr) << "it opens again";
    EXPECT_EQ(open(WINDOW_ROLE)->getLocalZOrder(), 2);
}

// The level being played as a table row: level -1 stands for the chapter's last level, the
// "ChapterCount" of its `TblChapter` row (8 for chapter 1).
TEST_F(Switching, LevelMinusOneIsTheLastLevelOfTheChapter) {
    reachHome();
    Player* const p = player();
    ASSERT_NE(p, nullptr);
    p->getBattle()->saveCurrGameChapter(1);
    // The arguments are the chapter and the level within it; the id of the row found is what the
    // manager is expected to return.
    const GameLevel* const last = p->getGameLevelList()->getGameLevel(1, 8);
    const GameLevel* const first = p->getGameLevelList()->getGameLevel(1, 1);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, nullptr);
    // If both levels had the same id, the comparisons below could not tell them apart.
    ASSERT_NE(last->id(), first->id());
    SceneManager* const manager = SceneManager::instance();
    // -1 and 8 must lead to the same row, and level 1 to another, so the special value is resolved
    // and not merely replaced by a default.
    p->nextLevelId = -1;
    EXPECT_EQ(manager->getGameLevelTabelIndex(), last->id());
    p->nextLevelId = 8;
    EXPECT_EQ(manager->getGameLevelTabelIndex(), last->id());
    p->nextLevelId = 1;
    EXPECT_EQ(manager->getGameLevelTabelIndex(), first->id());
}

TEST_F(Switching, PreloadListsLoadAndRemoveAndTheHeroIsDressedByDefault) {
    launch();
    SceneManager* const manager = SceneManager::instance();
    // The cache is emptied first, so each skeleton found below was put there by the preload call
    // and not by the launch.
    SpineCache::instance()->RemoveAllData();
    manager->preLoadSpineAni(SCENE_PLAY, true);
    for (const char* stem : {"res/spine/hero", "res/spine/skill_yanpo", "res/spine/skill_leiyou"}) {
        EXPECT_TRUE(SpineCache::instance()->IsPreLoad(std::string(stem) + ".json")) << stem;
    }
    // The same list serves both directions: true loads its skeletons and false removes them.
    manager->preLoadSpineAni(SCENE_PLAY, false);
    EXPECT_FALSE(SpineCache::instance()->IsPreLoad("res/spine/skill_yanpo.json"));
    const std::size_t before = SpineCache::instance()->size();
    manager->preLoadSpineAni(SCENE_HOME, true);
    EXPECT_EQ(SpineCache::instance()->size(), before) << "scenes without a list load nothing";

    mySpine* const hero = SpineCache::instance()->AddSpineAni("res/spine/hero.json", "res/spine/hero.atlas");
    ASSERT_NE(hero, nullptr);
    // No equipment has been given to the player, so this dresses the hero in the default mask and
    // weapon.
    manager->setHeroAvatar(hero);
    ASSERT_NE(hero->getSkinFile("mianju"), nullptr);
    // Only a part of the path is compared, because the search directory may stand in front of it.
    EXPECT_NE(hero->getSkinFile("mianju")->getPath().find("res/Avatar/mianju.png"), std::string::npos);
    ASSERT_NE(hero->getSkinFile("weapon"), nullptr);
    EXPECT_NE(hero->getSkinFile("weapon")->getPath().find("res/Avatar/weapon.png"), std::string::npos);
}

// --- logo and opening story ------------------------------------------------------------------

class LogoTest : public ShellFixture {
protected:
    // Gives null once the logo screen has gone, as a dynamic_cast of null is null, so the tests
    // check it before use.
    LogoForm* logo() { return dynamic_cast<LogoForm*>(open(WINDOW_LOGO)); }
    // The second argument is the answer when nothing has been saved, as in the fresh store of each
    // test.
    bool storySeen() { return engine::UserDefault::getInstance()->getBoolForKey("ShowedFirstStoryStatus", false); }
    // The segment delay plus the segment itself.
    static void finishSegment() { stepSeconds(0.5f + 1.5f + 0.1f); }
};

TEST_F(LogoTest, AStorySeenBeforeLeadsToTheHomeSceneAfterTheFades) {
    // Saved before the launch, so the logo screen finds it when it chooses between the story and
    // the home scene.
    engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", true);
    launch();
    // The fades end between 5.2 s and 5.4 s; the two checks enclose that moment.
    stepSeconds(5.2f);
    EXPECT_EQ(sceneId(), SCENE_LOGO);
    stepSeconds(0.2f);
    // The switch only hands the new scene to the director, which runs it at the next frame.
    step(1);
    EXPECT_EQ(runningSceneName(), "HomeScene");
    EXPECT_NE(open(WINDOW_HOME), nullptr);
}

// The store starts empty, so the flag reads false and the story plays after the fades.
TEST_F(LogoTest, TheStoryPlaysOneSegmentPerTapAndItsEndSetsTheFlag) {
    launch();
    stepSeconds(5.4f);
    LogoForm* const form = logo();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->getStory().isLoaded());
    for (int segment = 1; segment <= 8; ++segment) {
        SCOPED_TRACE(segment);
        EXPECT_EQ(form->getStory().getIndex(), segment);
        // A tap while the segment plays does nothing.
        step(30);
        // Half a second into the segment the tap must be lost, or an impatient player would skip
        // segments. The unchanged index shows that it is not remembered either.
        tapNode(form->getTapSurface());
        EXPECT_EQ(form->getStory().getIndex(), segment);
        finishSegment();
        // The last segment leads on by itself, so there is no tap after it and the surface is not
        // looked at again.
        if (segment == 8) {
            break;
        }
        // The surface takes touches again only when the segment has ended, which is what makes the
        // next tap count.
        ASSERT_TRUE(form->getTapSurface()->isTouchEnabled());
        tapNode(form->getTapSurface());
    }
    EXPECT_TRUE(storySeen());
    step(1);
    EXPECT_EQ(runningSceneName(), "HomeScene");
}

TEST_F(LogoTest, SkippingTheStorySetsTheFlagAndGoesHome) {
    launch();
    stepSeconds(5.4f);
    ASSERT_NE(logo(), nullptr);
    EXPECT_TRUE(tapNode(find(logo()->getStory().getNode(), "Button_skill")));
    // The flag is saved by the tap itself, before the scene changes one frame later, so the story
    // counts as seen even when it is skipped.
    EXPECT_TRUE(storySeen());
    step(1);
    EXPECT_EQ(runningSceneName(), "HomeScene");
}

// --- title screen ----------------------------------------------------------------------------

class HomeTest : public ShellFixture {
protected:
    HomeForm* home() { return HomeForm::getOpen(); }
};

TEST_F(HomeTest, EnteringStartsThePlatformLoginAndTheScreenIsLaidOut) {
    reachHome();
    ASSERT_NE(home(), nullptr);
    // The scripted login only counts its calls and reports nothing back, so the login state is
    // still the waiting one, -1.
    EXPECT_EQ(platformLogins, 1);
    EXPECT_EQ(SDKMgr::instance()->getLoginService()->getSDKLoginState(), -1);
    EXPECT_EQ(home()->getStartButton()->getLocalZOrder(), HomeForm::kButtonZ);
    EXPECT_FALSE(home()->getPlayerIdText()->isVisible());
    EXPECT_FALSE(home()->getCurtain()->isVisible());
    EXPECT_EQ(SoundManage::instance()->currentMusic(), "music_logo");
    EXPECT_TRUE(SpineCache::instance()->IsPreLoad(HomeForm::kHeroJson));
}

TEST_F(HomeTest, TheStartButtonFollowsTheLoginState) {
    reachHome();
    // No web answer yet: the platform login starts again.
    EXPECT_TRUE(tapNode(home()->getStartButton()));
    // One login came from entering the screen and the second from this tap. The total must stay at
    // 2 to the end of the test, because a web answer is there from now on.
    EXPECT_EQ(platformLogins, 2);

    answerWebLogin(R"({"version":1})");
    tapNode(home()->getStartButton());
    step(1);
    Form* box = open(WINDOW_DIALOG);
    ASSERT_NE(box, nullptr) << "a version that must update";
    // The box is removed so that the next one found must be new.
    box->removeFromParentAndCleanup(true);

    answerWebLogin(R"({"version":0,"token":"t","userId":"u1","serverIp":"127.0.0.1","serverProt":1,
                       "userState":1})");
    ASSERT_NE(open(WINDOW_DIALOG), nullptr) << "the frozen-account message";
    // The message came with the answer itself. It is closed here so that the tap below has to open
    // it again.
    open(WINDOW_DIALOG)->removeFromParentAndCleanup(true);
    tapNode(home()->getStartButton());
    EXPECT_NE(open(WINDOW_DIALOG), nullptr) << "shown again instead of connecting";
    // Neither the waiting form nor a connection appears: a frozen account is stopped before the
    // socket is used.
    EXPECT_EQ(open(WINDOW_WAIT), nullptr);
    EXPECT_FALSE(SocketProxy::instance()->isConnected());
    EXPECT_EQ(platformLogins, 2);
}

TEST_F(HomeTest, TheReplayPlaysEightSegmentsAndLeavesTheFlagAlone) {
    reachHome();
    HomeForm* const form = home();
    // reachHome has set the flag to true. It is turned back so that a replay which saved it, as
    // the opening story does, would be noticed at the end.
    engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", false);
    EXPECT_TRUE(tapNode(find(form->getRootNode(), "Button_replay")));
    ASSERT_TRUE(form->getStory().isLoaded());
    EXPECT_TRUE(form->getCurtain()->isVisible());
    for (int segment = 1; segment <= 8; ++segment) {
        // A segment takes 0.5 s of delay and 1.5 s of play; the remaining 0.1 s is a margin before
        // the tap.
        stepSeconds(2.1f);
        if (segment < 8) {
            // The middle of the 640 x 1136 design. The eighth segment gets no tap, as the replay
            // closes by itself after it.
            engine::Director::getInstance()->getEventDispatcher()->tap(engine::Vec2(320, 568));
        }
    }
    EXPECT_FALSE(form->getStory().getNode()->isVisible());
    EXPECT_FALSE(form->getCurtain()->isVisible());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("ShowedFirstStoryStatus", false));
}

TEST_F(HomeTest, TheFirstSceneFollowsTheProgress) {
    launch();
    struct Case {
        const char* name;
        int chapter;
        bool restFlag;
        int savedLevel;
        ESceneID scene;
        int levelIndex;
    };
    // The rows go from the strongest rule to the weakest. A chapter above 0 wins although the rest
    // flag and a saved level are set too; then the flag wins over the saved level; then the saved
    // level is used; and -1, meaning none, falls back to level 1.
    const Case cases[] = {
        {"chapter reached", 2, true, 5, SCENE_SELECT, 0},
        {"rest-stop tutorial", 0, true, 5, SCENE_REST, 2},
        {"saved level", 0, false, 4, SCENE_PLAY, 4},
        {"nothing saved", 0, false, -1, SCENE_PLAY, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = *player();
        // All rows share one player, so the fields that the call writes are reset first; otherwise
        // a value from the row before could pass for a result.
        p.nextLevelId = 0;
        p.restLevelId = -1;
        p.townEntryAfterLogin = false;
        p.getBattle()->saveCurrGameChapter(c.chapter);
        p.restGuideFlag = c.restFlag;
        p.getBattle()->setInChapterSaveLevelId(c.chapter, c.savedLevel);
        // The call does more than choose: it also writes the level, the town entry and the rest
        // level into the player, so it is not a plain query.
        EXPECT_EQ(HomeForm::firstSceneFor(p), c.scene);
        EXPECT_EQ(p.nextLevelId, c.levelIndex);
        EXPECT_EQ(p.townEntryAfterLogin, c.scene == SCENE_SELECT);
        // The rest scene sets its level to 0, and the other choices leave the -1 from the reset.
        EXPECT_EQ(p.restLevelId, c.scene == SCENE_REST ? 0 : -1);
    }
}

TEST_F(HomeTest, StartGameSwitchesAfterTheFirstHalf) {
    reachHome();
    // Chapter 0 with the rest flag leads to SCENE_REST, by the order checked in the test above.
    player()->getBattle()->saveCurrGameChapter(0);
    player()->restGuideFlag = true;
    home()->startGame();
    // The first half of the transition plays in the home scene. At 42 frames, 0.7 s, it is still
    // going; after 9 more, 0.85 s, the switch must have happened.
    stepSeconds(0.7f);
    EXPECT_EQ(sceneId(), SCENE_HOME);
    stepSeconds(0.15f);
    EXPECT_EQ(sceneId(), SCENE_REST);
    step(1);
    EXPECT_EQ(runningSceneName(), "RestScene");
}

TEST_F(HomeTest, TheLoadingRelayEntersTheBattle) {
    reachHome();
    SceneManager::instance()->onStatusChanged(SCENE_LOADING);
    step(1);
    EXPECT_EQ(runningSceneName(), "LoadingScene");
    EXPECT_NE(open(WINDOW_LOADING), nullptr);
    // The loading scene moves on without a tap or a call from outside; 9 frames are enough for its
    // short wait.
    stepSeconds(0.15f);
    EXPECT_EQ(sceneId(), SCENE_PLAY);
}

}  // namespace
