/*
 * Checks the scene-graph node by building small trees and running them through the shared
 * Director. The fixture resets the Director and starts an empty scene, a test attaches its nodes
 * to that scene, and frame() then performs one main-loop step with scheduled callbacks, actions,
 * drawing and the drain of the autorelease pool. Results are read from the nodes, from the draw
 * commands of the last frame, or from a log that probe nodes write. Nodes made by create() belong
 * to the pool until a parent or retain() takes a reference, so a node that must survive a frame
 * has to be attached or retained first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/ActionInterval.h"
#include "Engine/Director.h"
#include "Engine/DrawRecorder.h"
#include "Engine/Node.h"
#include "Engine/Scene.h"
#include "Engine/Scheduler.h"

namespace {

using engine::Director;
using engine::DrawKind;
using engine::DrawRecorder;
using engine::Node;
using engine::Vec2;

// A node that records its life-cycle calls and draws one command, so order can be checked.
class Probe : public Node {
public:
    // Name and log are set before init() and finishCreate(), so they are in place for a call made
    // from there. The log is borrowed and a null log turns recording off; since the destructor
    // writes to it as well, it must outlive the probe.
    static Probe* create(const std::string& name, std::vector<std::string>* log = nullptr) {
        Probe* probe = new Probe();
        probe->setName(name);
        probe->log_ = log;
        return finishCreate(probe, probe->init());
    }
    // The body of a derived destructor runs before the Node part is torn down, so getName() still
    // works here, and a parent is logged before the children that its base part lets go.
    ~Probe() override { note("destroyed"); }
    // The note comes before the base call, which passes the event on to the children. That is why
    // a parent appears before its child in the log; onExit and cleanup keep the same order.
    void onEnter() override {
        note("enter");
        Node::onEnter();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    // One command per probe is enough to read the draw order back, as the command carries the
    // node's name.
    void draw(DrawRecorder& recorder, const engine::AffineTransform& nodeToWorld) override {
        recorder.add(DrawKind::Sprite, *this, nodeToWorld);
    }

private:
    void note(const char* what) {
        if (log_) log_->push_back(getName() + " " + what);
    }
    std::vector<std::string>* log_ = nullptr;
};

std::vector<std::string> namesOf(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* n : nodes) names.push_back(n->getName());
    return names;
}

// The Director is a singleton, so it is reset on both sides of a test to keep the state of one
// test out of the next.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }
    // Time passes only through this call. The default step suits tests that just need a frame;
    // tests of actions pass their own step so that positions can be worked out by hand.
    void frame(float dt = 1.f / 60) { Director::getInstance()->mainLoop(dt); }

    // Not owned here: the Director holds the scene while it runs, so the pointer must not be used
    // after the reset in TearDown.
    engine::Scene* scene = nullptr;
};

TEST_F(NodeTest, ChildrenAreOrderedByZWithEqualZInOrderOfArrival) {
    Node* parent = Probe::create("parent");
    parent->addChild(Probe::create("a"), -1);
    parent->addChild(Probe::create("b"), 0);
    parent->addChild(Probe::create("c"), -1);
    parent->addChild(Probe::create("d"), 1);
    parent->addChild(Probe::create("e"), 0);
    // The z values are a -1, b 0, c -1, d 1, e 0: the z groups ascend, and inside a group the
    // earlier arrival stays in front, so c follows a and e follows b.
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"a", "c", "b", "e", "d"}));

    // A new z-order puts the node behind the siblings of that z-order, as a new arrival.
    parent->getChildByName("b")->setLocalZOrder(0);
    // b already had z 0, yet setting the same value still counts as a new arrival and moves it
    // behind e.
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"a", "c", "e", "b", "d"}));
    parent->getChildByName("d")->setLocalZOrder(-1);
    // d leaves z 1 for z -1 and lands behind a and c, which arrived in that group before it.
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"a", "c", "d", "e", "b"}));
    EXPECT_LT(parent->getChildByName("a")->getOrderOfArrival(), parent->getChildByName("d")->getOrderOfArrival());

    // Draw order: children below z 0, the node itself, then the rest.
    scene->addChild(parent);
    // The parent joined the scene before this first frame; without an owner it would go when the
    // pool drains.
    frame();
    const DrawRecorder& drawn = Director::getInstance()->getLastFrame();
    std::vector<std::string> drawOrder;
    for (const auto& command : drawn) drawOrder.push_back(command.name);
    // a, c and d have z -1 and come before the parent, e and b have z 0 and come after it. The
    // scene itself records no command.
    EXPECT_EQ(drawOrder, (std::vector<std::string>{"a", "c", "d", "parent", "e", "b"}));
}

// Many children added out of z-order, removed from anywhere, reordered and added back, with reads in
// between: the children, their count, lookups and the draw order always match a plain model
// (ascending z, equal z in order of arrival).
TEST_F(NodeTest, ChildOrderHoldsThroughManyAddsRemovalsAndReorders) {
    Node* const parent = Probe::create("parent");
    scene->addChild(parent);
    std::vector<Node*> byArrival;  // the model: live children in order of arrival
    // Rebuilds the expected list from the model each time and compares the stored children, their
    // count, the tag lookup and one drawn frame with it. The label tells in a failure which stage
    // broke.
    const auto expectMatchesModel = [&](const char* when) {
        std::vector<Node*> expected = byArrival;
        // The sort has to be stable: byArrival is in order of arrival, and only a stable sort
        // keeps that order among children of equal z.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        EXPECT_EQ(parent->getChildren(), expected) << when;
        EXPECT_EQ(parent->getChildrenCount(), expected.size()) << when;
        // Several children share tag 7, so the lookup must return the first of them in z-order,
        // not the one added first, and null if there is none.
        const auto firstWithTag = std::find_if(expected.begin(), expected.end(),
                                               [](const Node* n) { return n->getTag() == 7; });
        EXPECT_EQ(parent->getChildByTag(7), firstWithTag == expected.end() ? nullptr : *firstWithTag) << when;
        frame();
        std::vector<std::string> drawn;
        for (const auto& command : Director::getInstance()->getLastFrame()) drawn.push_back(command.name);
        std::vector<std::string> model;
        // Draw order is built in two passes around the parent: negative z before it, zero and
        // above after it.
        for (const Node* n : expected) {
            if (n->getLocalZOrder() < 0) model.push_back(n->getName());
        }
        model.push_back("parent");
        for (const Node* n : expected) {
            if (n->getLocalZOrder() >= 0) model.push_back(n->getName());
        }
        EXPECT_EQ(drawn, model) << when;
    };
    // The formula spreads z over -3 to 3 out of order: i = 1 gives 5 % 7 - 3 = 2, i = 2 gives 0
    // and i = 3 gives -2. Tags repeat every ten children, so c7, c17 and c27 all carry tag 7.
    const auto add = [&](int i) {
        Node* const child = Probe::create("c" + std::to_string(i));
        parent->addChild(child, (i * 5) % 7 - 3, i % 10);
        byArrival.push_back(child);
    };
    // The child is passed by value, so erasing its slot in byArrival does not change which node is
    // removed. The model is updated first because the parent may hold the last reference, and the
    // pointer must not be used after the removal.
    const auto remove = [&](Node* child) {
        byArrival.erase(std::find(byArrival.begin(), byArrival.end(), child));
        child->removeFromParent();
    };
    // Mirrors the rule that a new z-order makes the node the latest arrival: it goes to the end of
    // the model even when z stays the same.
    const auto reorder = [&](Node* child, int z) {
        byArrival.erase(std::find(byArrival.begin(), byArrival.end(), child));
        byArrival.push_back(child);
        child->setLocalZOrder(z);
    };

    for (int i = 0; i < 200; ++i) add(i);
    expectMatchesModel("after adding");
    // More removals than the list keeps as holes, from the front, the middle and the end.
    for (int i = 0; i < 150; ++i) remove(byArrival[(i * 11) % byArrival.size()]);
    add(200);
    // Takes out the child that was added a moment ago, so an addition is undone before any read of
    // the list.
    remove(byArrival.back());
    reorder(byArrival.front(), -3);
    reorder(byArrival[byArrival.size() / 2], 3);
    expectMatchesModel("after removals and reorders");
    // Adds 29 children, removes one at each multiple of 4 (seven times) and reorders one at each
    // multiple of 5 (five times). At 220 both happen in one round. No read comes in between, so
    // the changes pile up until the check, when 72 children are left.
    for (int i = 201; i < 230; ++i) {
        add(i);
        if (i % 4 == 0) remove(byArrival[byArrival.size() / 3]);
        if (i % 5 == 0) reorder(byArrival[1], 0);
    }
    expectMatchesModel("after mixing all three");
    // The model must be cleared along with the parent, since its pointers may dangle once the
    // children are let go.
    parent->removeAllChildren();
    byArrival.clear();
    // The list must be usable again after being emptied. The single child gets z 1500 % 7 - 3 = -1
    // and tag 0, so it is drawn before the parent and the lookup of tag 7 expects null.
    add(300);
    expectMatchesModel("after removing all");
}

TEST_F(NodeTest, InvisibleNodesHideTheirSubtree) {
    Node* parent = Probe::create("parent");
    parent->addChild(Probe::create("child"));
    scene->addChild(parent);
    parent->setVisible(false);
    frame();
    // Only the parent was hidden, but the frame is empty: the parent's own command is dropped and
    // the visit does not go down to the child, whose own flag was not touched.
    EXPECT_TRUE(Director::getInstance()->getLastFrame().empty());
}

// The tree puts the same tag and name on a grandchild (deep) and on a direct child (second), so
// the direct and the recursive lookups must give different answers.
TEST_F(NodeTest, LookupByTagAndNameDirectAndRecursive) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* deep = Node::create();
    Node* second = Node::create();
    root->addChild(first, 0, "panel");
    first->addChild(deep, 0, 7);
    deep->setName("Text_name");
    root->addChild(second, 0, 7);
    second->setName("Text_name");

    // deep comes earlier in the tree but is a grandchild, so the direct lookups pass over it.
    EXPECT_EQ(root->getChildByTag(7), second);
    EXPECT_EQ(root->getChildByName("Text_name"), second);
    // Depth-first, pre-order: the first child's subtree is searched before the second child.
    EXPECT_EQ(root->findChildByTagRecursive(7), deep);
    EXPECT_EQ(root->findChildByNameRecursive("Text_name"), deep);
    EXPECT_EQ(root->findChildByNameRecursive("missing"), nullptr);
    EXPECT_EQ(root->getChildByName(""), nullptr);

    // Removal by tag works on direct children too: it takes second and leaves deep, which also has
    // tag 7, inside the first child.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    root->removeChildByName("panel");
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// A refused addChild leaves both sides as they were. To move a node, the caller has to remove it
// from its old parent first; a second addChild does not take it over.
TEST_F(NodeTest, AChildWithAParentOrAnAncestorIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    c->addChild(b);  // already has a parent
    b->addChild(a);  // would make a cycle
    a->addChild(a);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

// Compares with a tolerance because rotation goes through sine and cosine, which leave small
// rounding errors even at 90 degrees. The labels tell which axis failed.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

// With y pointing up, the parent maps a local (x, y) to (100 + 2y, 200 - 2x): scale by 2, turn
// clockwise by 90 degrees, then shift by its position. The expected points below follow from this
// formula.
TEST_F(NodeTest, SpaceConversionFollowsPositionAnchorScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.f);
    parent->setRotation(90.f);  // clockwise: local +x points down the screen
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);
    scene->addChild(parent);

    // The anchor sits on the position (10, 0) of the parent: x 10 becomes 20 down after the scale.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(100, 180));
    // Without AR the origin is the child's lower left corner, not its anchor. The anchor is (10,
    // 5) inside the 20 x 10 content, so the corner lies at (0, -5) in the parent, which maps to
    // (100 - 10, 200 - 0) = (90, 200).
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(90, 200));
    expectNear(child->convertToNodeSpace(Vec2(90, 200)), Vec2(0, 0));
    expectNear(child->convertToNodeSpaceAR(Vec2(100, 180)), Vec2(0, 0));
    // Round trip of an arbitrary point.
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(Vec2(3, 7))), Vec2(3, 7));

    // The box is in the parent's space, so the parent's own scale and rotation do not show: 10 -
    // 20 x 0.5 = 0 and 0 - 10 x 0.5 = -5.
    const engine::Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0.f);
    EXPECT_FLOAT_EQ(box.origin.y, -5.f);
    EXPECT_FLOAT_EQ(box.size.width, 20.f);
    EXPECT_FLOAT_EQ(box.size.height, 10.f);

    // A quarter turn about the centre (50, 50) swaps the sides of the 20 x 10 content: the box
    // spans 45 to 55 in x and 40 to 60 in y.
    Node* turned = Node::create();
    turned->setContentSize({20, 10});
    turned->setAnchorPoint({0.5f, 0.5f});
    turned->setPosition(50, 50);
    turned->setRotation(90.f);
    const engine::Rect turnedBox = turned->getBoundingBox();
    EXPECT_NEAR(turnedBox.origin.x, 45.f, 1e-4);
    EXPECT_NEAR(turnedBox.origin.y, 40.f, 1e-4);
    EXPECT_NEAR(turnedBox.size.width, 10.f, 1e-4);
    EXPECT_NEAR(turnedBox.size.height, 20.f, 1e-4);
}

// A scale of zero has no inverse, so there is no true local point to return. The result has to
// fall outside the content, or a hit test would report a touch on a node that covers no area.
TEST_F(NodeTest, ACollapsedNodeMapsNoPointIntoItsContent) {
    Node* node = Node::create();
    node->setContentSize({100, 100});
    node->setScale(0.f);
    const Vec2 local = node->convertToNodeSpace(Vec2(0, 0));
    EXPECT_FALSE(engine::Rect(0, 0, 100, 100).containsPoint(local));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyBelowCascadingParents) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    grandchild->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // parent does not cascade yet

    // No opacity is set after this call, so turning the flag on must itself refresh the children
    // that are already there.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);       // 128 x 128 / 255, truncated
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200);  // child does not cascade
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 50);  // 200 x 64 / 255

    parent->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    parent->setCascadeColorEnabled(true);
    // Each channel is scaled on its own: 128 x 255 / 255 = 128, 255 x 128 / 255 = 128 and 255 x 0
    // / 255 = 0.
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 128, 0));
    // The child passes on opacity but not colour; the two flags are separate, so the grandchild
    // keeps its own white.
    EXPECT_EQ(grandchild->getDisplayedColor(), engine::Color3B::white());

    parent->setOpacity(0);
    // Both levels cascade opacity by now, so the zero goes down through the child to the
    // grandchild.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningSceneAndRemovalCleansUpTheSubtree) {
    std::vector<std::string> log;
    Probe* parent = Probe::create("parent", &log);
    Probe* child = Probe::create("child", &log);
    parent->addChild(child);
    parent->retain();  // outlives the frames' pool drains while outside the scene
    EXPECT_FALSE(parent->isRunning());
    int runs = 0;
    // Callbacks and actions may be registered before the node runs. They are kept paused and start
    // when the node enters the running scene.
    child->schedule([&](float) { ++runs; }, 0.f, "tick");
    child->runAction(engine::MoveBy::create(10.f, Vec2(100, 0)));
    frame();
    EXPECT_EQ(runs, 0);  // not running: paused

    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"parent enter", "child enter"}));
    frame();
    EXPECT_EQ(runs, 1);

    log.clear();
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(child->isRunning());
    // The whole subtree exits before any of it is cleaned up, and in both passes the parent comes
    // before its child.
    EXPECT_EQ(log, (std::vector<std::string>{"parent exit", "child exit", "parent cleanup", "child cleanup"}));
    // Cleanup has dropped the callback and the action for the child as well, although the removal
    // was asked of the parent.
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    log.clear();
    // The pool's reference went in the first frame and the scene's with the removal, so this gives
    // up the last one and destroys the parent at once.
    parent->release();
    frame();  // the action manager gives up its hold on the child through the pool
    EXPECT_EQ(log, (std::vector<std::string>{"parent destroyed", "child destroyed"}));
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReaddingResumes) {
    Node* node = Node::create();
    scene->addChild(node);
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0.f, "tick");
    node->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    frame(0.5f);  // the action's first step applies its start
    frame(0.5f);
    EXPECT_EQ(runs, 2);
    // The move covers 60 in one second. The first step only starts it and the second brings it to
    // 30, so the last step of 0.5 after the node is added back completes it at 60.
    const float x = node->getPositionX();

    // The pool has already given up its reference, so without this one the removal would destroy
    // the node.
    node->retain();
    node->removeFromParentAndCleanup(false);
    frame(0.5f);
    EXPECT_EQ(runs, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    // The callback is still registered while the node is outside the scene; it is only paused.
    EXPECT_TRUE(node->isScheduled("tick"));

    scene->addChild(node);
    // The scene holds the node again, so the extra reference can go.
    node->release();
    frame(0.5f);
    EXPECT_EQ(runs, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
}

TEST_F(NodeTest, PauseAndResumeStopTheNodesOwnCallbacksAndActionsOnly) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentRuns = 0, childRuns = 0;
    parent->schedule([&](float) { ++parentRuns; }, 0.f, "tick");
    child->scheduleOnce([&](float) { ++childRuns; }, 0.f, "once");
    parent->runAction(engine::MoveBy::create(1.f, Vec2(10, 0)));
    parent->pause();
    frame(0.5f);
    frame(0.5f);
    EXPECT_EQ(parentRuns, 0);
    // The child's single callback ran although its parent was paused: pausing does not go down the
    // tree.
    EXPECT_EQ(childRuns, 1);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 0.f);
    parent->resume();
    frame(0.5f);
    // One frame after resuming gives one run; the two frames missed during the pause are not made
    // up.
    EXPECT_EQ(parentRuns, 1);
}

TEST_F(NodeTest, PerFrameUpdateCallsTheVirtualUpdateWithTheStep) {
    struct Ticker : Node {
        float total = 0;
        void update(float dt) override { total += dt; }
    };
    // Made with new, so the test holds the first reference itself. addChild takes another, and
    // release() then leaves the parent as the only owner.
    auto* ticker = new Ticker();
    scene->addChild(ticker);
    ticker->release();
    ticker->scheduleUpdate();
    frame(0.25f);
    frame(0.25f);
    EXPECT_FLOAT_EQ(ticker->total, 0.5f);
    ticker->unscheduleUpdate();
    frame(0.25f);
    EXPECT_FLOAT_EQ(ticker->total, 0.5f);
}

TEST_F(NodeTest, ADestroyedNodeLeavesNoPausedStateBehind) {
    Node* node = Node::create();
    node->schedule([](float) {}, 1.f, "t");  // not running: schedules paused
    // After the frame this is only a key for lookups in the scheduler and must not be
    // dereferenced.
    const void* address = node;
    engine::Scheduler* scheduler = Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isTargetPaused(address));
    frame();  // drains the pool: the node goes
    // A later node may be given the same address. Had the paused mark stayed, that node would
    // start out paused.
    EXPECT_FALSE(scheduler->isTargetPaused(address));
    EXPECT_FALSE(scheduler->isScheduled("t", address));
}

TEST_F(NodeTest, ANodeMayRemoveItselfFromItsOwnCallback) {
    Node* node = Node::create();
    scene->addChild(node);
    int runs = 0;
    // After this callback the node may be gone, so the checks below read only the counter and the
    // scene.
    node->schedule([&, node](float) {
        ++runs;
        node->removeFromParent();
    }, 0.f, "leave");
    frame();
    frame();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ANodeDestroyedDuringAFrameMissesTheRestOfItAndItsAddressStartsAfresh) {
    engine::Scheduler* const scheduler = Director::getInstance()->getScheduler();
    Node* const doomed = Node::create();
    scene->addChild(doomed);
    frame();  // the parent is its only owner now
    std::vector<std::string> log;
    doomed->schedule([&log, doomed](float) { log.push_back("doomed " + std::to_string(doomed->getTag())); }, 0.f,
                     "t");
    // Registered on the scheduler directly under the node's address, with priority 1 so that it
    // comes after the killer's -1. Both callbacks read through doomed, so a run after its
    // destruction would touch freed memory.
    scheduler->scheduleUpdate([&log, doomed](float) { log.push_back("doomed update " + doomed->getName()); },
                              doomed, 1, false);
    const void* const address = doomed;
    Node* const killer = Node::create();
    scene->addChild(killer);
    bool kill = false;
    scheduler->scheduleUpdate([&](float) {
        log.push_back("killer");
        if (!kill) return;
        kill = false;
        // Without cleanup the removal leaves the callbacks registered, so it is the node's
        // destruction that has to take them out.
        doomed->removeFromParentAndCleanup(false);  // destroyed here
    }, killer, -1, false);
    frame();
    // Before the kill, updates run by priority and the timer comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "doomed update ", "doomed -1"}));
    log.clear();
    kill = true;
    frame();
    frame();
    // In the first of the two frames the killer runs ahead of both doomed callbacks, so neither
    // gets its turn; the second frame shows that they do not come back.
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "killer"}));
    scheduler->unscheduleUpdate(killer);
    EXPECT_FALSE(scheduler->isScheduled("t", address));
    EXPECT_FALSE(scheduler->hasUpdate(address));
    EXPECT_FALSE(scheduler->isTargetPaused(address));
}

TEST_F(NodeTest, UserObjectIsRetainedWhileSet) {
    Node* node = Node::create();
    Node* object = Node::create();
    node->setUserObject(object);
    // One reference belongs to the pool, as no frame has drained it yet, and one to the node.
    EXPECT_EQ(object->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);
}

}  // namespace
