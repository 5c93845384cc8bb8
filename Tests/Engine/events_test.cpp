// Touch and key dispatch: who hears a touch (draw order, fixed priorities, swallowing), what a
// claimant hears afterwards, changes made while a dispatch runs, listeners going and pausing with
// their node, and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/EventListener.h"
#include "Engine/Node.h"
#include "Engine/Scene.h"
#include "Engine/Touch.h"
#include "support/ServiceTestSupport.h"

namespace {

using engine::AutoreleasePool;
using engine::Director;
using engine::Event;
using engine::EventDispatcher;
using engine::EventKeyboard;
using engine::EventListenerKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Touch;
using engine::Vec2;
using Key = EventKeyboard::KeyCode;
using Lines = std::vector<std::string>;

// Moves the touch from world space into the node's own space, so a rectangle starting at the
// origin is enough even for nested nodes. A touch at (220, 20) on a 20 x 20 node whose corner is
// at (210, 10) in the world becomes (10, 10), a hit.
bool hits(const Node* node, const Touch* touch) {
    const Size size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(touch->getLocation()));
}

class EventsTest : public ::testing::Test {
protected:
    // The director is a shared singleton, so it is reset before the dispatcher is fetched and the
    // scene is run. The tests use coordinates that assume a 640 x 1136 scene; a failed ASSERT here
    // keeps the test body from running with another size.
    void SetUp() override {
        Director::getInstance()->reset();
        dispatcher = Director::getInstance()->getEventDispatcher();
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
        ASSERT_EQ(scene->getContentSize(), Size(640, 1136));
    }

    void TearDown() override { Director::getInstance()->reset(); }

    // A node covering `area` of its parent.
    Node* box(Node* parent, const Rect& area, int z = 0) {
        // The node comes back without a reference for the caller: the parent's hold keeps it alive
        // once the autorelease pool is drained. A test that takes it out of its parent and still
        // needs it must retain it first.
        Node* node = Node::create();
        node->setPosition(area.origin);
        node->setContentSize(area.size);
        parent->addChild(node, z);
        return node;
    }

    // A listener on `node` that records every event under `name` and claims touches that hit the
    // node's content.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool swallow = false) {
        // Starts from a full recorder and replaces only the began handler, so moved, ended and
        // cancelled are still recorded.
        EventListenerTouchOneByOne* listener = recorder(name, swallow);
        // The line is written before the hit test, so "x:began" means the listener was asked, not
        // that it claimed the touch. A claim shows only through a later moved, ended or cancelled
        // line. The handler keeps a bare pointer to the node, which must outlive the listener's
        // registration.
        listener->onTouchBegan = [this, name, node](Touch* touch, Event*) {
            lines.push_back(name + ":began");
            return hits(node, touch);
        };
        EXPECT_TRUE(dispatcher->addEventListenerWithSceneGraphPriority(listener, node));
        return listener;
    }

    // A listener that claims every touch and records every event under `name`.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool swallow = false) {
        // The listener is returned unregistered and belongs to the autorelease pool. Register or
        // retain it before the pool is drained, or the pointer dangles.
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            lines.push_back(name + ":began");
            return true;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { lines.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { lines.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { lines.push_back(name + ":cancelled"); };
        return listener;
    }

    // Hands over the recorded lines and leaves the list empty, so each expectation covers only
    // what happened since the last call.
    Lines take() {
        Lines taken;
        taken.swap(lines);
        return taken;
    }

    EventDispatcher* dispatcher = nullptr;
    engine::Scene* scene = nullptr;  // the running scene
    Lines lines;
};

// Same size as the running scene, as checked in SetUp, so a node with this area is hit by any
// touch the tests place on the screen.
const Rect kScreen(0, 0, 640, 1136);

// --- Priority ----------------------------------------------------------------------------------------

TEST_F(EventsTest, TouchGoesTopmostFirstInDrawOrder) {
    // Draw order: behind (z -1), the scene, a, b's child below it (z -1), b, b's child above it (z 1);
    // touches go the other way. b's two listeners keep the order they were added in.
    Node* a = box(scene, kScreen);
    // Same z-order as a, so the order of adding decides: b is drawn over a and hears touches
    // before it.
    Node* b = box(scene, kScreen);
    Node* behind = box(scene, kScreen, -1);
    Node* bBelow = box(b, kScreen, -1);
    Node* bAbove = box(b, kScreen, 1);
    // The listeners are registered in an order unlike the draw order, so a dispatcher that merely
    // followed registration would fail here. Only b and b2, which share a node, depend on it.
    listen(scene, "scene");
    listen(behind, "behind");
    listen(bAbove, "bAbove");
    listen(b, "b");
    listen(b, "b2");
    listen(bBelow, "bBelow");
    listen(a, "a");

    // A tap is a began followed by an ended. All seven listeners claim and none swallows, so the
    // ended lines repeat the order of the began lines.
    dispatcher->tap(Vec2(10, 10));
    EXPECT_EQ(take(), (Lines{"bAbove:began", "b:began", "b2:began", "bBelow:began", "a:began", "scene:began",
                             "behind:began", "bAbove:ended", "b:ended", "b2:ended", "bBelow:ended",
                             "a:ended", "scene:ended", "behind:ended"}));

    // A higher z-order draws `a` after the whole of b.
    a->setLocalZOrder(1);
    // Only the first listener matters now, so the touch is begun alone and cancelled below instead
    // of being tapped through.
    dispatcher->touchBegan(1, Vec2(10, 10));
    const Lines began = take();
    // Calling front() on an empty vector is undefined, so the test has to stop here if nobody was
    // asked.
    ASSERT_FALSE(began.empty());
    EXPECT_EQ(began.front(), "a:began");
    dispatcher->touchCancelled(1);
}

TEST_F(EventsTest, TouchHitsOnlyWhatIsUnderIt) {
    Node* left = box(scene, Rect(0, 0, 100, 100));
    Node* right = box(scene, Rect(200, 0, 100, 100));
    Node* inner = box(right, Rect(10, 10, 20, 20));  // (210, 10) .. (230, 30) in the world
    // All three swallow, so the first one that claims ends the walk and the nodes beneath it are
    // not asked.
    listen(left, "left", true);
    listen(right, "right", true);
    listen(inner, "inner", true);

    // In inner's space this is (10, 10), inside its 20 x 20 area. It claims and swallows, so right
    // hears nothing although the touch lies on it too.
    EXPECT_TRUE(dispatcher->tap(Vec2(220, 20)));
    EXPECT_EQ(take(), (Lines{"inner:began", "inner:ended"}));
    // This is (40, 40) for inner, a miss, and (50, 50) for right, a hit. Left comes after right in
    // the walk and is not reached.
    EXPECT_TRUE(dispatcher->tap(Vec2(250, 50)));
    EXPECT_EQ(take(), (Lines{"inner:began", "right:began", "right:ended"}));
    // The gap between left and right: x is 150 for left, past its width of 100, and -50 for right.
    // Everyone is asked, nobody claims, and tap reports false.
    EXPECT_FALSE(dispatcher->tap(Vec2(150, 50)));
    EXPECT_EQ(take(), (Lines{"inner:began", "right:began", "left:began"}));
}

TEST_F(EventsTest, FixedPrioritiesSurroundTheSceneGraph) {
    // Added out of order on purpose. Negative priorities go before the scene graph and positive
    // ones after it, lowest number first, while the two at 1 keep the order they were added in.
    dispatcher->addEventListenerWithFixedPriority(recorder("plus3"), 3);
    dispatcher->addEventListenerWithFixedPriority(recorder("minus1"), -1);
    dispatcher->addEventListenerWithFixedPriority(recorder("plus1"), 1);
    dispatcher->addEventListenerWithFixedPriority(recorder("minus5"), -5);
    dispatcher->addEventListenerWithFixedPriority(recorder("plus1b"), 1);
    listen(box(scene, kScreen), "node");

    dispatcher->touchBegan(0, Vec2(5, 5));
    EXPECT_EQ(take(), (Lines{"minus5:began", "minus1:began", "node:began", "plus1:began", "plus1b:began",
                             "plus3:began"}));
    // All six listeners claimed the touch, so the cancel writes a line for each; the take that
    // follows throws them away.
    dispatcher->touchCancelled(0);
    take();

    testsupport::LogCapture log;
    // Zero is not accepted as a fixed priority: the call returns false, logs one error and leaves
    // the listener unregistered.
    EventListenerTouchOneByOne* zero = recorder("zero");
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(zero, 0));
    EXPECT_FALSE(zero->isRegistered());
    EXPECT_EQ(log.errorCount(), 1);
    // Registering twice is refused too.
    EventListenerTouchOneByOne* once = recorder("once");
    EXPECT_TRUE(dispatcher->addEventListenerWithFixedPriority(once, 2));
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(once, 4));
    EXPECT_FALSE(dispatcher->addEventListenerWithSceneGraphPriority(once, scene));
    // A refused registration must leave the first one as it was, so the priority is still 2 and
    // not 4.
    EXPECT_EQ(once->getFixedPriority(), 2);
    // The count runs on from the error above: one for the zero priority and one for each of the
    // two repeated registrations.
    EXPECT_EQ(log.errorCount(), 3);
}

// --- Swallowing and claims ------------------------------------------------------------------------

TEST_F(EventsTest, OnlyAClaimingListenerSwallows) {
    // One row of the table: what the top listener answers to began, whether its swallow flag is
    // set, and the lines expected from it and the listener below. In the last row the flag has no
    // effect, because the touch was not claimed.
    struct Case {
        const char* what;
        bool topClaims;
        bool topSwallows;
        Lines expected;
    };
    const Case cases[] = {
        {"claims and swallows", true, true, {"top:began", "top:ended"}},
        {"claims, lets through", true, false, {"top:began", "below:began", "top:ended", "below:ended"}},
        {"swallows without claiming", false, true, {"top:began", "below:began", "below:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Added before top at the same z-order, so it is drawn underneath and asked second.
        Node* below = box(scene, kScreen);
        Node* top = box(scene, kScreen);
        listen(below, "below");
        EventListenerTouchOneByOne* listener = recorder("top", c.topSwallows);
        // A copy of its own for the handler to capture, so it does not refer back to the table
        // row.
        const bool claims = c.topClaims;
        listener->onTouchBegan = [this, claims](Touch*, Event*) {
            lines.push_back("top:began");
            return claims;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, top);
        dispatcher->tap(Vec2(1, 1));
        EXPECT_EQ(take(), c.expected);
        // Removing the nodes takes their listeners along. If they stayed, the next round would
        // also record the listeners of this one.
        below->removeFromParent();
        top->removeFromParent();
    }
}

// A highlight over a button: touches inside the hole reach the button, touches outside are
// swallowed; the highlight decides per touch, inside its began.
TEST_F(EventsTest, SwallowSetInsideBeganActsOnThatTouch) {
    Node* button = box(scene, Rect(100, 100, 50, 50));
    listen(button, "button", true);
    // The z-order of 100 draws the overlay over the button, so it is asked first and can decide
    // whether the button is asked at all.
    Node* overlay = box(scene, kScreen, 100);
    const Rect hole(100, 100, 50, 50);
    EventListenerTouchOneByOne* highlight = recorder("overlay");
    // Starts as not swallowing, so the first tap passes only if the dispatcher reads the flag
    // after began has returned, not before calling it.
    highlight->setSwallowTouches(false);
    highlight->onTouchBegan = [this, highlight, hole](Touch* touch, Event*) {
        lines.push_back("overlay:began");
        // Set anew for every touch: (10, 10) lies outside the hole and turns swallowing on, (120,
        // 120) lies inside and turns it off. The overlay claims in both cases, so it hears the end
        // of both touches.
        highlight->setSwallowTouches(!hole.containsPoint(touch->getLocation()));
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(highlight, overlay);

    dispatcher->tap(Vec2(10, 10));
    EXPECT_EQ(take(), (Lines{"overlay:began", "overlay:ended"}));
    dispatcher->tap(Vec2(120, 120));
    EXPECT_EQ(take(), (Lines{"overlay:began", "button:began", "overlay:ended", "button:ended"}));
    // The tap through the hole left the flag off; this one shows that the old value does not leak
    // into the next touch.
    dispatcher->tap(Vec2(10, 10));
    EXPECT_EQ(take(), (Lines{"overlay:began", "overlay:ended"}));
}

TEST_F(EventsTest, ClaimantsHearTheRestOfTheirTouchWhereverItGoes) {
    Node* pad = box(scene, Rect(0, 0, 100, 100));
    // Lies apart from the pad, with a lower z-order, so it is asked second. It misses the began at
    // (50, 50), and passing over it later in the drag does not make it a claimant.
    Node* other = box(scene, Rect(300, 0, 100, 100), -1);
    listen(pad, "pad");
    listen(other, "other");
    std::vector<Vec2> seen;
    // Records positions instead of names, to check the start, previous and current locations and
    // the delta that a touch carries during its handlers.
    EventListenerTouchOneByOne* tracker = EventListenerTouchOneByOne::create();
    tracker->onTouchBegan = [&seen](Touch* touch, Event*) {
        seen.push_back(touch->getStartLocation());
        return true;
    };
    tracker->onTouchMoved = [&seen](Touch* touch, Event*) {
        seen.push_back(touch->getPreviousLocation());
        seen.push_back(touch->getDelta());
    };
    tracker->onTouchEnded = [&seen](Touch* touch, Event*) {
        seen.push_back(touch->getLocation());
        seen.push_back(touch->getStartLocation());
    };
    dispatcher->addEventListenerWithFixedPriority(tracker, 1);

    // From the pad to the other node, in two steps.
    EXPECT_TRUE(dispatcher->drag(Vec2(50, 50), Vec2(350, 50), 2));
    EXPECT_EQ(take(), (Lines{"pad:began", "other:began", "pad:moved", "pad:moved", "pad:ended"}));
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(50, 50), Vec2(50, 50), Vec2(150, 0), Vec2(200, 50), Vec2(150, 0),
                                       Vec2(350, 50), Vec2(50, 50)}));

    // Nobody claimed: the touch is still followed, silently, and an unknown id is refused loudly.
    testsupport::LogCapture log;
    // The tracker claims whatever it hears, so it must be off for touch 7 to go unclaimed; (500,
    // 500) misses both nodes.
    tracker->setEnabled(false);
    EXPECT_FALSE(dispatcher->touchBegan(7, Vec2(500, 500)));
    EXPECT_TRUE(dispatcher->isTouchActive(7));
    dispatcher->touchMoved(7, Vec2(10, 10));
    dispatcher->touchEnded(7, Vec2(10, 10));
    EXPECT_EQ(take(), (Lines{"pad:began", "other:began"}));
    EXPECT_FALSE(log.contains("touch 7"));
    // The first ended closed touch 7, so a second one names an id that is no longer down and is
    // logged.
    dispatcher->touchEnded(7, Vec2(10, 10));
    EXPECT_TRUE(log.contains("touch 7 ended without a began"));
}

TEST_F(EventsTest, SeveralFingersAndARepeatedIdAreKeptApart) {
    Node* left = box(scene, Rect(0, 0, 100, 100));
    Node* right = box(scene, Rect(200, 0, 100, 100));
    listen(left, "left", true);
    listen(right, "right", true);

    // Right was added last and is asked first. It misses touch 1, which left then claims; touch 2
    // is claimed and swallowed by right at once, so left is not asked about it. From then on each
    // finger's events go to its own claimant only.
    dispatcher->touchBegan(1, Vec2(10, 10));
    dispatcher->touchBegan(2, Vec2(210, 10));
    dispatcher->touchMoved(1, Vec2(20, 20));
    dispatcher->touchEnded(2, Vec2(220, 20));
    EXPECT_EQ(take(), (Lines{"right:began", "left:began", "right:began", "left:moved", "right:ended"}));

    // A began for an id still down (a lost "ended") cancels the old touch first.
    testsupport::LogCapture log;
    // The id is reused without an ended. Left, which held the old touch, must hear cancelled
    // before anyone is asked about the new one, or it would wait for an end that never comes.
    dispatcher->touchBegan(1, Vec2(210, 10));
    EXPECT_EQ(take(), (Lines{"left:cancelled", "right:began"}));
    EXPECT_TRUE(log.contains("touch 1 began while still down"));
    dispatcher->touchCancelled(1);
    EXPECT_EQ(take(), (Lines{"right:cancelled"}));
}

TEST_F(EventsTest, EventNamesTheListenersNode) {
    Node* node = box(scene, kScreen);
    std::vector<Node*> targets;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&targets](Touch*, Event* event) {
        targets.push_back(event->getCurrentTarget());
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    EventListenerTouchOneByOne* fixed = EventListenerTouchOneByOne::create();
    // Both listeners share a copy of the same handler, so their targets land in one list in the
    // order they are called: the scene graph first, then priority 1.
    fixed->onTouchBegan = listener->onTouchBegan;
    dispatcher->addEventListenerWithFixedPriority(fixed, 1);
    dispatcher->tap(Vec2(1, 1));
    // A listener with a fixed priority has no node, so its event carries a null target and
    // handlers shared this way must allow for that.
    EXPECT_EQ(targets, (std::vector<Node*>{node, nullptr}));
}

// --- Changes during dispatch ------------------------------------------------------------------------

TEST_F(EventsTest, ListenersRemovedOrAddedDuringADispatch) {
    Node* top = box(scene, kScreen, 2);
    Node* middle = box(scene, kScreen, 1);
    Node* bottom = box(scene, kScreen, 0);
    EventListenerTouchOneByOne* topListener = recorder("top");
    EventListenerTouchOneByOne* middleListener = listen(middle, "middle");
    // Created now but registered only inside the began handler below.
    EventListenerTouchOneByOne* late = recorder("late");
    listen(bottom, "bottom");
    // The top listener removes the one below it and adds a new one, during the began.
    topListener->onTouchBegan = [&](Touch*, Event*) {
        lines.push_back("top:began");
        // The middle listener is removed before its turn, so it is not asked, even though it was
        // registered when the dispatch began.
        dispatcher->removeEventListener(middleListener);
        // A listener added during a dispatch waits for the next touch: late sits above bottom, yet
        // it is silent for the whole drag and first heard in the tap after it.
        dispatcher->addEventListenerWithSceneGraphPriority(late, middle);
        return true;
    };
    // ...and itself when the touch moves.
    topListener->onTouchMoved = [&](Touch*, Event*) {
        lines.push_back("top:moved");
        dispatcher->removeEventListener(topListener);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(topListener, top);
    topListener->retain();
    // Nothing else holds late until the handler registers it, so draining the pool would destroy
    // it without this.
    late->retain();
    AutoreleasePool::current().drain();
    EXPECT_EQ(topListener->getReferenceCount(), 2u);  // ours and the dispatcher's

    // Two steps give two moves. Top hears the first and removes itself there, so the second move
    // and the ended reach only bottom.
    dispatcher->drag(Vec2(1, 1), Vec2(2, 2), 2);
    EXPECT_EQ(take(), (Lines{"top:began", "bottom:began", "top:moved", "bottom:moved", "bottom:moved",
                             "bottom:ended"}));
    EXPECT_FALSE(topListener->isRegistered());
    EXPECT_EQ(topListener->getReferenceCount(), 1u);  // the dispatcher let go of it
    topListener->release();

    dispatcher->tap(Vec2(1, 1));
    EXPECT_EQ(take(), (Lines{"late:began", "bottom:began", "late:ended", "bottom:ended"}));
    late->release();
}

TEST_F(EventsTest, AClaimantRemovedMidTouchHearsNothingMore) {
    Node* node = box(scene, kScreen);
    EventListenerTouchOneByOne* listener = listen(node, "node");
    listener->retain();
    AutoreleasePool::current().drain();
    // The listener is now held twice by the dispatcher's side, as registered and as a claimant of
    // touch 0. Both holds must go when it is removed.
    dispatcher->touchBegan(0, Vec2(1, 1));
    dispatcher->removeAllEventListeners();
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getReferenceCount(), 1u);  // neither registered nor held by its claim
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    // The touch itself is still down, so its move and end are accepted, but they have no claimant
    // left to go to.
    dispatcher->touchMoved(0, Vec2(2, 2));
    dispatcher->touchEnded(0, Vec2(2, 2));
    EXPECT_EQ(take(), (Lines{"node:began"}));
    listener->release();
}

TEST_F(EventsTest, AHandlerMayEndItsTouchAndStartAnotherWithTheSameId) {
    Node* node = box(scene, kScreen);
    EventListenerTouchOneByOne* first = recorder("first");
    first->onTouchMoved = [&](Touch*, Event*) {
        lines.push_back("first:moved");
        // Runs inside the dispatch of the move: first and second both hear the ended before this
        // call returns, and only then is id 0 free for the new began.
        dispatcher->touchEnded(0, Vec2(3, 3));
        dispatcher->touchBegan(0, Vec2(4, 4));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(first, node);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("second"), node);
    dispatcher->touchBegan(0, Vec2(1, 1));
    // When the handler returns, the outer dispatch still has second to visit. It must notice that
    // id 0 now names another touch, or second would get a "moved" belonging to the one that has
    // ended.
    dispatcher->touchMoved(0, Vec2(2, 2));
    // The old touch's move stops with its end; the new touch is a touch of its own.
    EXPECT_EQ(take(), (Lines{"first:began", "second:began", "first:moved", "first:ended", "second:ended",
                             "first:began", "second:began"}));
    // The touch begun inside the handler is still down.
    dispatcher->touchCancelled(0);
}

// A handler that owns a node (and so that node's listener) lets go of it when it is removed; the
// node's end removes its own listener on the way. Both registration orders.
TEST_F(EventsTest, RemovingAListenerThatOwnsANodeIsSafe) {
    for (const bool ownerFirst : {true, false}) {
        SCOPED_TRACE(ownerFirst ? "owner first" : "owned first");
        // Not added to any parent, so its only holders are the autorelease pool and the handler
        // below.
        Node* const node = Node::create();
        EventListenerTouchOneByOne* owner = recorder("owner");
        // The captured RefPtr ties the node's life to the handler: when the owner listener is
        // destroyed, the handler goes, then the node, then the node's own listener.
        owner->onTouchEnded = [held = engine::RefPtr<Node>(node)](Touch*, Event*) {};
        EventListenerTouchOneByOne* owned = recorder("owned");
        owned->retain();
        if (ownerFirst) dispatcher->addEventListenerWithFixedPriority(owner, -1);
        dispatcher->addEventListenerWithSceneGraphPriority(owned, node);
        if (!ownerFirst) dispatcher->addEventListenerWithFixedPriority(owner, -1);
        AutoreleasePool::current().drain();  // the node now lives in the owner's handler only

        dispatcher->touchBegan(0, Vec2(1, 1));
        // Letting go of owner sets off a nested removal of owned while the dispatcher is still
        // clearing its listeners. The two registration orders make owned come either after or
        // before owner in that work.
        dispatcher->removeAllEventListeners();
        EXPECT_EQ(dispatcher->getListenerCount(), 0u);
        EXPECT_FALSE(owned->isRegistered());
        EXPECT_EQ(owned->getReferenceCount(), 1u);
        owned->release();
        // The touch is still down after its listeners are gone. Cancelling it frees id 0 for the
        // second round.
        dispatcher->touchCancelled(0);
        take();
    }
}

// --- Listeners and their nodes ----------------------------------------------------------------------

TEST_F(EventsTest, ListenerGoesWithItsNodesCleanup) {
    Node* parent = box(scene, kScreen);
    Node* child = box(parent, kScreen);
    EventListenerTouchOneByOne* parentListener = listen(parent, "parent");
    EventListenerTouchOneByOne* childListener = listen(child, "child");
    childListener->retain();
    parentListener->retain();
    AutoreleasePool::current().drain();

    // Removed without cleanup: silent while away, back when the node comes back.
    parent->retain();
    // The test's own reference keeps the parent alive while it is out of the tree. Without cleanup
    // the listeners stay registered, but a node outside the running scene gets no touches.
    parent->removeFromParentAndCleanup(false);
    EXPECT_TRUE(childListener->isRegistered());
    dispatcher->tap(Vec2(1, 1));
    EXPECT_TRUE(take().empty());
    scene->addChild(parent);
    parent->release();
    dispatcher->tap(Vec2(1, 1));
    EXPECT_EQ(take(), (Lines{"child:began", "parent:began", "child:ended", "parent:ended"}));

    // Removed with cleanup: the subtree's listeners are unregistered and released.
    parent->removeFromParent();
    // The nodes may be destroyed by now, so only the listeners, which the test has retained, are
    // looked at from here on.
    EXPECT_FALSE(childListener->isRegistered());
    EXPECT_FALSE(parentListener->isRegistered());
    EXPECT_EQ(childListener->getReferenceCount(), 1u);
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    childListener->release();
    parentListener->release();
}

TEST_F(EventsTest, AReplacedScenesListenersGoWithIt) {
    listen(box(scene, kScreen), "old");
    engine::Scene* next = engine::Scene::create();
    // Registered before its scene runs, so it stays silent during the first tap.
    listen(next, "new");
    Director::getInstance()->replaceScene(next);
    dispatcher->tap(Vec2(1, 1));  // the switch happens at the next frame
    EXPECT_EQ(take(), (Lines{"old:began", "old:ended"}));
    Director::getInstance()->mainLoop(1.f / 60);
    dispatcher->tap(Vec2(1, 1));
    EXPECT_EQ(take(), (Lines{"new:began", "new:ended"}));
    // Only the new scene's listener is left; the old one was unregistered with its scene, not just
    // silenced.
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    scene = next;
}

TEST_F(EventsTest, ListenerPausesWithItsNode) {
    Node* parent = box(scene, kScreen);
    Node* child = box(parent, kScreen);
    listen(parent, "parent");
    listen(child, "child");
    // Both nodes claim the touch before the pause, so what follows shows how a pause affects a
    // touch already under way.
    dispatcher->touchBegan(0, Vec2(1, 1));
    take();

    parent->pause();
    dispatcher->touchEnded(0, Vec2(1, 1));  // a paused claimant misses its touch's end
    dispatcher->tap(Vec2(1, 1));            // a paused node's children go on
    // The first line ends the touch from before the pause, the other two are the tap. The parent
    // is missing from both.
    EXPECT_EQ(take(), (Lines{"child:ended", "child:began", "child:ended"}));

    parent->resume();
    dispatcher->tap(Vec2(1, 1));
    EXPECT_EQ(take(), (Lines{"child:began", "parent:began", "child:ended", "parent:ended"}));
}

TEST_F(EventsTest, HiddenNodesStillHearTouchesAndDisabledListenersDoNot) {
    Node* hidden = box(scene, kScreen);
    hidden->setVisible(false);
    listen(hidden, "hidden");
    // Added after the hidden node, so it would be asked first if it were enabled.
    EventListenerTouchOneByOne* off = listen(box(scene, kScreen), "off");
    off->setEnabled(false);
    dispatcher->tap(Vec2(1, 1));
    EXPECT_EQ(take(), (Lines{"hidden:began", "hidden:ended"}));

    // Switches off the whole dispatcher: the hidden node's listener is still enabled and
    // registered, but nobody is asked and tap reports false.
    dispatcher->setEnabled(false);
    EXPECT_FALSE(dispatcher->tap(Vec2(1, 1)));
    EXPECT_TRUE(take().empty());
}

// --- Keys ------------------------------------------------------------------------------------------

TEST_F(EventsTest, BackKeyReachesEveryKeyboardListenerInOrder) {
    Node* screen = box(scene, kScreen, 5);
    std::vector<std::pair<std::string, Key>> heard;
    // Builds a listener that records both key directions along with the key code. The name is
    // captured by value because the argument is gone once the factory returns.
    const auto keyboard = [&heard](const std::string& name) {
        EventListenerKeyboard* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [&heard, name](Key key, Event*) { heard.push_back({name + ":pressed", key}); };
        listener->onKeyReleased = [&heard, name](Key key, Event*) { heard.push_back({name + ":released", key}); };
        return listener;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard("scene"), scene);
    EventListenerKeyboard* screenKeys = keyboard("screen");
    dispatcher->addEventListenerWithSceneGraphPriority(screenKeys, screen);
    dispatcher->addEventListenerWithFixedPriority(keyboard("host"), 1);
    // Touch listeners hear no keys.
    listen(scene, "touch");

    // Keys have no claiming or swallowing: screen, scene and host each hear both the press and the
    // release, topmost node first and the fixed priority last.
    dispatcher->pressKey(Key::Back);
    dispatcher->releaseKey(Key::Back);
    using Heard = std::vector<std::pair<std::string, Key>>;
    EXPECT_EQ(heard, (Heard{{"screen:pressed", Key::Back}, {"scene:pressed", Key::Back}, {"host:pressed", Key::Back},
                            {"screen:released", Key::Back}, {"scene:released", Key::Back},
                            {"host:released", Key::Back}}));
    EXPECT_TRUE(take().empty());

    // A screen that closes on the key removes its listener while the key is being delivered.
    heard.clear();
    // Replaces the handler of a listener that is already registered; the next key delivery uses
    // the new one.
    screenKeys->onKeyReleased = [&](Key, Event*) {
        heard.push_back({"screen:closes", Key::None});
        screen->removeFromParent();
    };
    // Silences the scene's own listener but not the screen's, since pausing a node leaves its
    // children running. The first release reaches screen and then host despite the removal in
    // between; the second finds only host.
    scene->pause();
    dispatcher->releaseKey(Key::Menu);
    dispatcher->releaseKey(Key::Menu);
    EXPECT_EQ(heard, (Heard{{"screen:closes", Key::None}, {"host:released", Key::Menu}, {"host:released", Key::Menu}}));
}

}  // namespace
