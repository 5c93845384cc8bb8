// The skeleton node inside the engine: it advances only when the director's scheduler steps it,
// stands still while paused or outside the running scene, survives a listener that removes it,
// and records what it draws in node space.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/FileUtils.h"
#include "Engine/Scene.h"
#include "Engine/support/ServiceTestSupport.h"
#include "Skeleton/SkeletonNode.h"
#include "SkeletonFixture.h"

namespace {

using engine::Director;
using engine::SkeletonNode;

// The director and file utilities are singletons, so both are reset before and after each test to
// keep scenes and paths from leaking into the next one.
class SkeletonNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        // The relative res/spine paths used by the tests resolve inside the temporary directory,
        // so the files must be written below it before a node is made.
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        dir.write("res/spine/hero.atlas", skeltest::kAtlas);
        dir.write("res/spine/hero.json", skeltest::kSkeleton);
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A frame of zero length runs with the scene in place before the test body, without using
        // up animation time.
        Director::getInstance()->mainLoop(0.f);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }

    SkeletonNode* makeNode() {
        SkeletonNode* node = SkeletonNode::createWithFile("res/spine/hero.json", "res/spine/hero.atlas");
        // The ASSERT macros need a function that returns void, so this one only records the
        // failure and callers assert again before using the pointer.
        EXPECT_NE(node, nullptr);
        return node;
    }

    testsupport::TempDir dir;
    engine::Scene* scene = nullptr;
};

TEST_F(SkeletonNodeTest, AdvancesOnlyWhenTheSchedulerStepsIt) {
    SkeletonNode* node = makeNode();
    ASSERT_NE(node, nullptr);
    std::vector<std::string> events;
    node->setEventListener([&](const engine::skel::TrackEntry&, const engine::skel::Event& e) { events.push_back(e.name()); });
    node->setAnimation(0, "attack", false);

    // The extra reference keeps the node alive through a frame in which it has no parent. It is
    // given back only after addChild, when the scene holds the node.
    node->retain();
    Director::getInstance()->mainLoop(0.5f);  // not in the scene yet: nothing happens
    EXPECT_TRUE(events.empty());

    scene->addChild(node);
    node->release();
    Director::getInstance()->mainLoop(0.5f);
    // Had the frame outside the scene counted, the entry would now be at 1.0 and last would be
    // here too.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "hit"}));

    node->pause();
    Director::getInstance()->mainLoop(0.5f);
    EXPECT_EQ(events.size(), 2u);
    node->resume();
    Director::getInstance()->mainLoop(0.5f);
    EXPECT_EQ(events.back(), "last");
}

TEST_F(SkeletonNodeTest, ListenerMayRemoveTheNode) {
    SkeletonNode* node = makeNode();
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    int completions = 0;
    node->setCompleteListener([&](const engine::skel::TrackEntry&, int) {
        ++completions;
        // Runs on each of the four completions, so from the second call on the node has no parent
        // any more and the call must do nothing.
        node->removeFromParent();
    });
    node->setAnimation(0, "idle", true);
    // Four loops in one step: the first removes the node, which lives on to the end of the step.
    Director::getInstance()->mainLoop(2.0f);
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The node is out of the scene, so a further frame that would complete another loop leaves the
    // count at 4.
    Director::getInstance()->mainLoop(0.5f);
    EXPECT_EQ(completions, 4);
}

TEST_F(SkeletonNodeTest, DrawListFollowsThePoseAndTheNodeColour) {
    SkeletonNode* node = makeNode();
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    // 51 / 255 is 0.2 of full opacity.
    node->setOpacity(51);
    node->setAnimation(0, "attack", false);
    Director::getInstance()->mainLoop(0.5f);
    const auto& items = node->getDrawList();
    ASSERT_EQ(items.size(), 2u);
    // Half way through attack root has moved by 50, so body is at 10 + 50 + 5 = 65.
    EXPECT_NEAR(node->findBone("body")->worldX, 65.f, 1e-4f);
    // The vertex (10, 0) becomes (20, 0) under the hand's x scale, then turns by 90 degrees to (0,
    // 20). It moves up, not sideways, so its x equals the bone's 65.
    EXPECT_NEAR(items[1].positions[1].x, 65.f, 1e-4f);  // the cape's second vertex, on the hand bone
    // The slot's alpha is hex 80, or 128: 51 x 128 / 255 = 25.6, which is cut to 25, not rounded
    // up.
    EXPECT_EQ(items[0].color.a, 25);                     // 0.2 node x 0.5 slot
    EXPECT_EQ(Director::getInstance()->getLastFrame().count(engine::DrawKind::Shapes), 0u);
    const engine::DrawCommand* mesh = Director::getInstance()->getLastFrame().find(node);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->kind, engine::DrawKind::Mesh);
    ASSERT_EQ(mesh->meshes.size(), items.size());
    EXPECT_EQ(mesh->meshes[1].positions, items[1].positions);
    EXPECT_EQ(mesh->meshes[0].color, items[0].color);

    node->setDebugBonesEnabled(true);
    // A step of zero draws again with the new setting while the pose stays where it was.
    Director::getInstance()->mainLoop(0.f);
    const std::vector<const engine::DrawCommand*> debug =
        Director::getInstance()->getLastFrame().all(engine::DrawKind::Shapes);
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0]->node, node);
    // One shape for each of the three bones, gathered in a single command.
    EXPECT_EQ(debug[0]->shapes.size(), 3u);
}

TEST_F(SkeletonNodeTest, SetupPoseClearsAndSkinsByName) {
    SkeletonNode* node = makeNode();
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    node->setAnimation(0, "attack", true);
    Director::getInstance()->mainLoop(0.5f);
    // Takes root back from 60 to 10 at once; the check below reads the world position before
    // another frame has run.
    node->setToSetupPose();
    // Otherwise attack would still be on the track and could pose the bones again in the next
    // frame.
    node->clearTracks();
    EXPECT_NEAR(node->findBone("root")->worldX, 10.f, 1e-4f);
    EXPECT_TRUE(node->setSkin("red"));
    // An unknown name is refused and leaves the red skin chosen, as the drawn coordinates below
    // confirm.
    EXPECT_FALSE(node->setSkin("blue"));
    // The draw list is read after a frame, so the skin change needs one to show up in it.
    Director::getInstance()->mainLoop(0.f);
    EXPECT_EQ(node->getDrawList()[0].uvs[1].x, 0.5f);  // the red body's region starts half way
}

TEST_F(SkeletonNodeTest, MissingOrBrokenFilesGiveNoNode) {
    testsupport::LogCapture log;
    // This is valid JSON of the wrong shape, a number where a list of bones belongs, so it tests
    // the reader's checks and not just its parsing.
    dir.write("res/spine/broken.json", "{\"bones\": 3}");
    EXPECT_EQ(SkeletonNode::createWithFile("res/spine/none.json", "res/spine/hero.atlas"), nullptr);
    EXPECT_EQ(SkeletonNode::createWithFile("res/spine/broken.json", "res/spine/hero.atlas"), nullptr);
    EXPECT_EQ(SkeletonNode::createWithData(nullptr, false), nullptr);
    // A lower bound, so a failing call may log more than one error without breaking the test.
    EXPECT_GE(log.errorCount(), 2);
}

}  // namespace
