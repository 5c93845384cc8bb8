/*
 * Drives the director singleton frame by frame with fixed time steps and checks what each frame
 * does to scenes, timers, actions, drawing and object lifetimes. LoggedScene writes its life cycle
 * into the fixture's log, while Marker leaves a draw command whose position can be looked up in
 * the last frame. Requests such as replacing the scene or ending only take effect in the next
 * mainLoop, so the tests look at the state before and after that call. A parameterized fixture
 * checks how the design size is fitted to a frame under each policy. Both fixtures reset the
 * director before and after each test because it is shared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Engine/ActionInterval.h"
#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/Scene.h"
#include "Engine/Scheduler.h"

namespace {

using engine::Director;
using engine::Node;
using engine::ResolutionPolicy;
using engine::Scene;
using engine::Size;
using engine::Vec2;

// A scene that records its life cycle into a shared log.
class LoggedScene : public Scene {
public:
    // The log is attached before init runs and before the scene can be released, because note()
    // uses the pointer without a null check.
    static LoggedScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new LoggedScene();
        scene->setName(name);
        scene->log_ = log;
        return finishCreate(scene, scene->init());
    }
    // The name is still readable here, since the base part of the object is destroyed after this
    // body. The log must outlive the scene.
    ~LoggedScene() override { note("released"); }
    void onEnter() override {
        // Like the other overrides, this notes first and then calls the base, so the scene's own
        // line precedes anything the base call triggers.
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }

private:
    void note(const char* what) { log_->push_back(getName() + " " + what); }
    std::vector<std::string>* log_ = nullptr;
};

// Draws one command so the frame's record shows where it is.
class Marker : public Node {
public:
    static Marker* create() {
        auto* marker = new Marker();
        return finishCreate(marker, marker->init());
    }
    void draw(engine::DrawRecorder& recorder, const engine::AffineTransform& nodeToWorld) override {
        recorder.add(engine::DrawKind::Sprite, *this, nodeToWorld);
    }
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { director->reset(); }
    void TearDown() override { director->reset(); }
    // Initialized when the fixture is constructed, so it is already valid in SetUp.
    Director* director = Director::getInstance();
    std::vector<std::string> log;  // outlives the scenes: TearDown releases them
};

TEST_F(DirectorTest, ReplacingTheSceneLeavesTheOldOneAndReleasesItAfterTheNewOneEntered) {
    director->runWithScene(LoggedScene::create("A", &log));
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A entered"}));
    director->mainLoop(0.016f);

    log.clear();
    Scene* b = LoggedScene::create("B", &log);
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene()->getName(), "A");  // switches at the next frame
    EXPECT_TRUE(log.empty());
    director->mainLoop(0.016f);
    EXPECT_EQ(director->getRunningScene(), b);
    // The old scene exits before the new one enters, but its cleanup and release wait until B has
    // entered, so A still exists during the whole switch.
    EXPECT_EQ(log, (std::vector<std::string>{"A leaving", "A exit", "B enter", "B entered", "A cleanup",
                                             "A released"}));
}

TEST_F(DirectorTest, TheLastReplacementAskedForInAFrameWins) {
    director->runWithScene(LoggedScene::create("A", &log));
    director->replaceScene(LoggedScene::create("B", &log));
    director->replaceScene(LoggedScene::create("C", &log));
    director->mainLoop(0.016f);
    EXPECT_EQ(director->getRunningScene()->getName(), "C");
    // A scene that was replaced before it ran is released exactly once and never enters.
    EXPECT_EQ(std::count(log.begin(), log.end(), "B released"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B enter"), 0);
}

TEST_F(DirectorTest, OneFrameRunsTheSchedulerThenTheActionsThenRecordsTheDrawing) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Marker* marker = Marker::create();
    scene->addChild(marker);
    marker->runAction(engine::MoveBy::create(1.f, Vec2(100, 0)));
    std::vector<float> seenByCallback;
    // An interval of 0 makes the callback run in every frame. It captures locals by reference, so
    // no frame may run after this test body ends.
    marker->schedule([&](float) { seenByCallback.push_back(marker->getPositionX()); }, 0.f, "watch");

    std::vector<float> drawnAt;
    for (int i = 0; i < 3; ++i) {
        director->mainLoop(0.5f);
        drawnAt.push_back(director->getLastFrame().find(marker)->quad[0].x);
    }
    // The action's first step applies its start; each later step adds half the move.
    EXPECT_EQ(seenByCallback, (std::vector<float>{0.f, 0.f, 50.f}));
    // The callback runs before the action, so it sees the position drawn one frame earlier: frame
    // 2 sees 0 and draws 50, frame 3 sees 50 and draws 100.
    EXPECT_EQ(drawnAt, (std::vector<float>{0.f, 50.f, 100.f}));
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.5f);
}

TEST_F(DirectorTest, WithFrameRecordingOffTheFrameRunsButRecordsNothingUntilItIsOnOrReset) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Marker* marker = Marker::create();
    scene->addChild(marker);
    marker->runAction(engine::MoveBy::create(1.f, Vec2(100, 0)));
    int runs = 0;
    marker->schedule([&](float) { ++runs; }, 0.f, "tick");
    director->mainLoop(0.5f);
    ASSERT_NE(director->getLastFrame().find(marker), nullptr);

    director->setFrameRecording(false);
    director->mainLoop(0.5f);
    EXPECT_TRUE(director->getLastFrame().empty());
    EXPECT_EQ(runs, 2);
    // The action keeps advancing unrecorded: the first frame applied the start at 0, and this one
    // added 0.5 of the 1 second move, which is 50.
    EXPECT_FLOAT_EQ(marker->getPositionX(), 50.f);
    EXPECT_EQ(director->getTotalFrames(), 2u);

    director->setFrameRecording(true);
    director->mainLoop(0.5f);
    // A fatal check, because the next line dereferences the result.
    ASSERT_NE(director->getLastFrame().find(marker), nullptr);
    EXPECT_FLOAT_EQ(director->getLastFrame().find(marker)->quad[0].x, 100.f);
    // Switched off first, so that the check after the reset proves the reset turned it on again.
    director->setFrameRecording(false);
    director->reset();
    EXPECT_TRUE(director->isFrameRecording());
}

TEST_F(DirectorTest, TheAutoreleasePoolIsDrainedEveryFrame) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* kept = Node::create();
    scene->addChild(kept);
    bool orphanGone = false;
    // Reports its own destruction through a pointer to a local. The pointer must be set before the
    // object can be released, as the destructor writes through it unchecked.
    struct Orphan : Node {
        bool* gone = nullptr;
        ~Orphan() override { *gone = true; }
    };
    auto* orphan = new Orphan();
    orphan->gone = &orphanGone;
    // Hands the reference from new to the pool. Nothing else retains the orphan, so draining the
    // pool destroys it.
    orphan->autorelease();
    // One reference belongs to the pool, from create, and one to the parent, from addChild.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    director->mainLoop(0.016f);
    EXPECT_TRUE(orphanGone);
    EXPECT_EQ(kept->getReferenceCount(), 1u);  // only its parent holds it now
    EXPECT_EQ(engine::AutoreleasePool::current().size(), 0u);
}

TEST_F(DirectorTest, StoppedAnimationSkipsCallbacksActionsAndDrawingButStillSwitchesScenes) {
    Scene* a = LoggedScene::create("A", &log);
    director->runWithScene(a);
    int runs = 0;
    a->schedule([&](float) { ++runs; }, 0.f, "tick");
    director->stopAnimation();
    director->mainLoop(0.016f);
    EXPECT_EQ(runs, 0);
    // A frame run while animation is stopped does not count towards the total.
    EXPECT_EQ(director->getTotalFrames(), 0u);

    director->replaceScene(LoggedScene::create("B", &log));
    director->mainLoop(0.016f);
    EXPECT_EQ(director->getRunningScene()->getName(), "B");
    director->startAnimation();
    director->mainLoop(0.016f);
    // Three loops have run by now, but the first two were stopped, so the total is 1.
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, EndLeavesAndReleasesTheSceneAtTheNextFrame) {
    director->runWithScene(LoggedScene::create("A", &log));
    director->end();
    EXPECT_TRUE(director->isEnding());
    // Ending only sets a flag here; the scene stays until the next loop.
    EXPECT_NE(director->getRunningScene(), nullptr);
    log.clear();
    director->mainLoop(0.016f);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A leaving", "A exit", "A cleanup", "A released"}));
    director->mainLoop(0.016f);  // nothing left to do
    // Neither the loop that ends the scene nor the idle one after it is counted.
    EXPECT_EQ(director->getTotalFrames(), 0u);
}

// One row of the policy table: the frame size and policy going in, then the expected window size,
// visible area and scales. The scales are frame pixels per design unit.
struct ResolutionCase {
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    Size win;
    Size visible;
    Vec2 origin;
    float scaleX;
    float scaleY;
};

class DirectorResolution : public ::testing::TestWithParam<ResolutionCase> {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_P(DirectorResolution, FitsTheDesignSizeToTheFrame) {
    const ResolutionCase& c = GetParam();
    Director* director = Director::getInstance();
    director->setFrameSize(c.frame);
    director->setDesignResolutionSize(640, 1136, c.policy);
    // The tolerance covers rounding in the table: with fixed width the height is 1920 / 1.6875 =
    // 1137.78, written as 1137.8.
    EXPECT_NEAR(director->getWinSize().width, c.win.width, 0.05) << c.name;
    EXPECT_NEAR(director->getWinSize().height, c.win.height, 0.05) << c.name;
    EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 0.05) << c.name;
    EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 0.05) << c.name;
    // In the cropping row the larger scale, 1920 / 1136 = 1.690141, is used. The frame then shows
    // 1080 / 1.690141 = 639 units of width, and the missing unit is split between both sides,
    // giving an origin of 0.5.
    EXPECT_NEAR(director->getVisibleOrigin().x, c.origin.x, 0.05) << c.name;
    EXPECT_NEAR(director->getVisibleOrigin().y, c.origin.y, 0.05) << c.name;
    EXPECT_NEAR(director->getScaleX(), c.scaleX, 1e-4) << c.name;
    EXPECT_NEAR(director->getScaleY(), c.scaleY, 1e-4) << c.name;
    // A scene takes its size from the window when created, so it is made after the design size is
    // set.
    EXPECT_EQ(Scene::create()->getContentSize(), director->getWinSize()) << c.name;
}

// A 1080 x 1920 frame is a little wider than 640 x 1136 (ratios 1.6875 and 1.6901).
INSTANTIATE_TEST_SUITE_P(
    Policies, DirectorResolution,
    ::testing::Values(
        ResolutionCase{"show-all same aspect", {1280, 2272}, ResolutionPolicy::ShowAll, {640, 1136}, {640, 1136},
                       {0, 0}, 2.f, 2.f},
        ResolutionCase{"show-all shows the whole design", {1080, 1920}, ResolutionPolicy::ShowAll, {640, 1136},
                       {640, 1136}, {0, 0}, 1.6875f, 1.6875f},
        ResolutionCase{"no-border crops", {1080, 1920}, ResolutionPolicy::NoBorder, {640, 1136}, {639.0f, 1136},
                       {0.5f, 0}, 1.690141f, 1.690141f},
        ResolutionCase{"exact-fit stretches", {1080, 1920}, ResolutionPolicy::ExactFit, {640, 1136}, {640, 1136},
                       {0, 0}, 1.6875f, 1.690141f},
        ResolutionCase{"fixed height widens", {1080, 1920}, ResolutionPolicy::FixedHeight, {639.0f, 1136},
                       {639.0f, 1136}, {0, 0}, 1.690141f, 1.690141f},
        ResolutionCase{"fixed width lengthens", {1080, 1920}, ResolutionPolicy::FixedWidth, {640, 1137.8f},
                       {640, 1137.8f}, {0, 0}, 1.6875f, 1.6875f}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "no-border crops" becomes
        // "no_border_crops". Row names must stay distinct after this. The cast is needed because
        // isalnum is undefined for negative char values.
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(DirectorTest, ShowAllLetterboxesTheViewportAndBadSizesAreRefused) {
    director->setFrameSize({1080, 1920});
    director->setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
    const engine::Rect viewport = director->getViewportRect();
    EXPECT_NEAR(viewport.size.width, 1080, 1e-3);
    // The smaller scale, 1080 / 640 = 1.6875, gives a height of 1136 * 1.6875 = 1917. The 3 pixels
    // left over are halved into bars of 1.5.
    EXPECT_NEAR(viewport.size.height, 1917, 1e-3);
    EXPECT_NEAR(viewport.origin.y, 1.5, 1e-3);
    // A zero or negative dimension is ignored as a whole, so both sizes keep their earlier values,
    // including the valid 5.
    director->setDesignResolutionSize(0, 1136, ResolutionPolicy::ShowAll);
    director->setFrameSize({-1, 5});
    EXPECT_EQ(director->getWinSize(), Size(640, 1136));
    EXPECT_EQ(director->getFrameSize(), Size(1080, 1920));
}

TEST_F(DirectorTest, ResetLeavesTheSceneAndStartsAfresh) {
    director->runWithScene(LoggedScene::create("A", &log));
    // Leaves a timer behind for the reset to remove. Its interval of 1 second is longer than the
    // single 0.016 frame.
    director->getRunningScene()->schedule([](float) {}, 1.f, "t");
    director->setFrameSize({100, 200});
    director->mainLoop(0.016f);
    engine::Scheduler* before = director->getScheduler();
    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // The reset releases the scene at once, without waiting for another frame.
    EXPECT_EQ(log.back(), "A released");
    EXPECT_EQ(director->getFrameSize(), Size(640, 1136));
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 0u);
    (void)before;
}

}  // namespace
