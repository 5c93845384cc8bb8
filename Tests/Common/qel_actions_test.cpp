/*
 * Drives the node action presets through the director and checks scale, position, running actions
 * and sounds at chosen frames. Each test adds nodes to the fixture's running scene, starts presets
 * and calls step, which runs the main loop with a given frame time. An action's first frame counts
 * as time zero, so n frames of dt seconds put it at (n - 1) * dt; the frame counts and the times
 * noted beside them depend on this. The sound hook only records names in sounds_.
 */
#include "Common/QelActions.h"

#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Node.h"
#include "Engine/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qel::QelActions;

// A button stand-in: the debounce needs only a node that can be enabled.
class FakeButton : public engine::Node {
public:
    static FakeButton* create() { return engine::makeAutoreleased<FakeButton>(); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

// A running scene stepped by hand; presets run before frame 1 take their first step in frame 1.
class QelActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_.get());
        QelActions::setSoundHook([this](const std::string& name) { sounds_.push_back(name); });
    }
    void TearDown() override {
        // The hook holds this fixture's address; left in place, a later preset would write into a
        // destroyed sounds_.
        QelActions::setSoundHook(nullptr);
        engine::Director::getInstance()->reset();
    }

    engine::Node* addNode() {
        engine::Node* const node = engine::Node::create();
        scene_->addChild(node);
        return node;
    }
    void step(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(dt);
        }
    }
    // The counter is captured by reference and must outlive the action that gets the returned
    // call.
    static engine::CallFunc* countCalls(int& calls) {
        return engine::CallFunc::create([&calls] { ++calls; });
    }

    engine::RefPtr<engine::Scene> scene_;
    std::vector<std::string> sounds_;
};

TEST_F(QelActionsTest, BulgeNodePopsInWithOvershootAndCallsBackAtTheEnd) {
    engine::Node* const node = addNode();
    int calls = 0;
    QelActions::BulgeNode(node, 0.f, 1.f, countCalls(calls));
    // The sound is reported and the start scale set inside the call itself, before a frame has
    // run.
    EXPECT_EQ(sounds_, std::vector<std::string>{"sound_ui_show"});
    EXPECT_EQ(node->getScaleX(), 0.f);

    step(3, 0.1f);  // t = 2/3: the back-out ease is past the target
    EXPECT_GT(node->getScaleX(), 1.05f);
    EXPECT_EQ(calls, 0);
    step(1, 0.1f);  // 0.3 s
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(QelActionsTest, BulgeNodeWithSeparateScales) {
    engine::Node* const node = addNode();
    QelActions::BulgeNode(node, engine::Vec2(0.2f, 0.4f), engine::Vec2(1.5f, 0.5f));
    EXPECT_EQ(node->getScaleX(), 0.2f);
    EXPECT_EQ(node->getScaleY(), 0.4f);
    step(4, 0.1f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
}

TEST_F(QelActionsTest, BulgeNodeReverseRemovesOnlyAfterTheScale) {
    // The extra reference keeps the node alive once RemoveSelf has detached it, so its parent and
    // scale can still be read.
    engine::RefPtr<engine::Node> node(addNode());
    // The scales come in the same order as for BulgeNode, yet the node goes from the second, 1,
    // down to the first, 0, over 0.4 s.
    QelActions::BulgeNodeReverse(node.get(), 0.f, 1.f, engine::RemoveSelf::create());
    EXPECT_EQ(sounds_, std::vector<std::string>{"sound_ui_close"});

    step(2, 0.1f);  // t = 1/4: the back-in ease first grows the node
    EXPECT_GT(node->getScaleX(), 1.f);
    step(2, 0.1f);  // 0.3 s
    EXPECT_EQ(node->getParent(), scene_.get());
    EXPECT_GT(node->getScaleX(), 0.f);
    step(1, 0.1f);  // 0.4 s
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.f);
}

TEST_F(QelActionsTest, ButtonIsEnabledAgainAtTheFrameTheDelayEnds) {
    FakeButton* const button = FakeButton::create();
    scene_->addChild(button);
    QelActions::ButtonDelayAction(button, 0.5f);
    EXPECT_FALSE(button->isEnabled());
    // Checking 0.4 s and then 0.5 s pins the re-enable to one exact frame.
    step(5, 0.1f);  // 0.4 s
    EXPECT_FALSE(button->isEnabled());
    step(1, 0.1f);  // 0.5 s
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(QelActionsTest, ButtonRemovedDuringTheDelayIsLeftAlone) {
    engine::RefPtr<FakeButton> button(FakeButton::create());
    scene_->addChild(button.get());
    QelActions::ButtonDelayAction(button.get(), 0.5f);
    button->removeFromParent();  // cleanup stops the pending re-enable
    // Ten frames reach 0.9 s, well past the delay, so a surviving re-enable would have shown.
    step(10, 0.1f);
    EXPECT_FALSE(button->isEnabled());
}

// The shake's y at the end of each leg, stepping 5 ms (every leg is a whole number of steps).
TEST_F(QelActionsTest, ShakeLegsEndAtTheirFramesAndTheNodeEndsAtZero) {
    engine::Node* const node = addNode();
    // x must stay at 37, which shows that the shake works on y alone and has stopped the sideways
    // move. y drops from 80 to 0 at once, without a frame.
    node->setPosition(37.f, 80.f);
    node->runAction(engine::MoveBy::create(10.f, engine::Vec2(100.f, 0.f)));  // stopped by the shake
    QelActions::shakeScreenAction(node);
    EXPECT_EQ(node->getPosition(), engine::Vec2(37.f, 0.f));

    // Frames count from the start of the shake: at 5 ms each, frame 5 is 20 ms, frame 9 is 40 ms
    // and frame 50 is 245 ms. The swing shrinks from 20 to 15 to 5 before it settles.
    const struct { int frame; float y; } legs[] = {
        {5, -20.f}, {9, 20.f}, {16, -15.f}, {23, 15.f}, {32, -5.f}, {41, 5.f}, {50, 0.f},
    };
    int frame = 0;
    for (const auto& leg : legs) {
        step(leg.frame - frame, 0.005f);
        frame = leg.frame;
        EXPECT_NEAR(node->getPositionY(), leg.y, 1e-3) << "frame " << frame;
        EXPECT_EQ(node->getPositionX(), 37.f) << "frame " << frame;
    }
    EXPECT_EQ(node->getPositionY(), 0.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(QelActionsTest, ShakeRestartsFromZeroAndEndsAtZero) {
    engine::Node* const node = addNode();
    QelActions::shakeScreenAction(node);
    // Twelve frames are 55 ms, within the third leg (40 to 75 ms). The node must be off zero here,
    // or the restart check below would prove nothing.
    step(12, 0.005f);
    ASSERT_NE(node->getPositionY(), 0.f);
    QelActions::shakeScreenAction(node);
    EXPECT_EQ(node->getPositionY(), 0.f);
    // One action, not two: the second shake replaces the first.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // This short frame uses up the new shake's time-zero step; without it the one-second frame
    // would count as zero and no leg would run.
    step(1, 0.005f);
    step(1, 1.f);  // one long frame crosses every leg
    EXPECT_EQ(node->getPositionY(), 0.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(QelActionsTest, MenuMovesEaseAndArriveOnTime) {
    // Both moves start before the first frame and so share one clock. The second waits 0.3 s and
    // then moves for 0.5 s, arriving at 0.8 s, which is frame 9.
    engine::Node* const closing = addNode();
    QelActions::MoveTo(closing, engine::Vec2(100.f, 0.f), 0.2f);
    engine::Node* const opening = addNode();
    QelActions::MoveTo2(opening, engine::Vec2(100.f, 0.f), 0.3f);

    step(2, 0.1f);  // closing at t = 1/2: the back-in ease first pulls away from the target
    EXPECT_LT(closing->getPositionX(), 0.f);
    step(1, 0.1f);  // 0.2 s
    EXPECT_EQ(closing->getPosition(), engine::Vec2(100.f, 0.f));

    step(1, 0.1f);  // 0.3 s: the delay has just ended
    EXPECT_EQ(opening->getPositionX(), 0.f);
    step(4, 0.1f);  // 0.7 s, t = 4/5 of the move: past the target
    EXPECT_GT(opening->getPositionX(), 100.f);
    step(1, 0.1f);  // 0.8 s
    EXPECT_FLOAT_EQ(opening->getPositionX(), 100.f);
    EXPECT_EQ(opening->getNumberOfRunningActions(), 0u);
}

TEST_F(QelActionsTest, PulseOnceOrForever) {
    engine::Node* const once = addNode();
    once->runAction(engine::MoveBy::create(10.f, engine::Vec2(5.f, 0.f)));
    // With false, true the pulse runs once and first stops what the node was doing; the other
    // node's true, false makes it repeat. Each half takes 0.2 s.
    QelActions::PulseNode(once, 1.2f, 0.8f, 0.2f, false, true);
    EXPECT_EQ(once->getNumberOfRunningActions(), 1u);  // the move was stopped
    engine::Node* const forever = addNode();
    QelActions::PulseNode(forever, 1.2f, 0.8f, 0.2f, true, false);

    step(3, 0.1f);  // 0.2 s
    EXPECT_FLOAT_EQ(once->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(forever->getScaleX(), 1.2f);
    step(2, 0.1f);  // 0.4 s
    EXPECT_FLOAT_EQ(once->getScaleX(), 0.8f);
    EXPECT_EQ(once->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(forever->getScaleX(), 0.8f);
    step(2, 0.1f);  // 0.6 s: the second pulse's first half
    EXPECT_FLOAT_EQ(forever->getScaleX(), 1.2f);
    EXPECT_EQ(once->getPositionX(), 0.f);
}

TEST_F(QelActionsTest, GuideFingerTapsForever) {
    engine::Node* const finger = addNode();
    QelActions::GuideTouchAction(finger, 1.f, 0.8f);
    EXPECT_EQ(finger->getScaleX(), 1.f);
    EXPECT_EQ(finger->getScaleY(), 0.8f);
    // The first check takes five frames because one is spent at time zero; after that each half of
    // a tap is four frames, 0.4 s.
    const struct { int frames; float scale; } checks[] = {{5, 0.8f}, {4, 1.f}, {4, 0.8f}, {4, 1.f}};
    for (const auto& c : checks) {
        step(c.frames, 0.1f);
        EXPECT_FLOAT_EQ(finger->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(finger->getScaleY(), c.scale);
    }
}

TEST_F(QelActionsTest, GuideFingerSwipesAndJumpsBack) {
    engine::Node* const finger = addNode();
    const engine::Vec2 start(10.f, 20.f);
    const engine::Vec2 end(210.f, 20.f);
    QelActions::GuideMoveAction(finger, 1.f, 0.8f, start, end);
    EXPECT_EQ(finger->getPosition(), start);

    step(3, 0.1f);  // 0.2 s: pressed
    EXPECT_FLOAT_EQ(finger->getScaleX(), 0.8f);
    EXPECT_EQ(finger->getPosition(), start);
    step(8, 0.1f);  // 1.0 s: at the end
    EXPECT_NEAR(finger->getPositionX(), end.x, 1e-3);
    step(2, 0.1f);  // 1.2 s: released and back at the start
    EXPECT_FLOAT_EQ(finger->getScaleX(), 1.f);
    EXPECT_EQ(finger->getPosition(), start);
    step(2, 0.1f);  // 1.4 s: pressed again
    EXPECT_FLOAT_EQ(finger->getScaleX(), 0.8f);
}

TEST_F(QelActionsTest, NullNodesAndNoHookAreQuiet) {
    QelActions::BulgeNode(nullptr, 0.f, 1.f);
    QelActions::BulgeNode(nullptr, engine::Vec2(0, 0), engine::Vec2(1, 1));
    QelActions::BulgeNodeReverse(nullptr, 0.f, 1.f);
    // The node type is spelled out because it can't be deduced from nullptr.
    QelActions::ButtonDelayAction<FakeButton>(nullptr, 1.f);
    QelActions::shakeScreenAction(nullptr);
    QelActions::MoveTo(nullptr, engine::Vec2(1, 1), 1.f);
    QelActions::MoveTo2(nullptr, engine::Vec2(1, 1), 1.f);
    QelActions::PulseNode(nullptr, 1.f, 2.f, 1.f, true, true);
    QelActions::GuideTouchAction(nullptr, 1.f, 2.f);
    QelActions::GuideMoveAction(nullptr, 1.f, 2.f, engine::Vec2(), engine::Vec2());
    // The recording hook is still installed here, so an empty list shows that a null node makes no
    // sound either.
    EXPECT_TRUE(sounds_.empty());

    QelActions::setSoundHook(nullptr);
    engine::Node* const node = addNode();
    QelActions::BulgeNode(node, 0.f, 1.f);  // silent, still animates
    step(4, 0.1f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
    EXPECT_TRUE(sounds_.empty());
}

}  // namespace
