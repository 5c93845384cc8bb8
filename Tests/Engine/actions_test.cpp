// Actions on a stepped clock: the values they set, the frame at which they end and at which their
// callbacks run, and what happens when callbacks stop actions or remove nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Engine/ActionManager.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Node.h"
#include "Engine/Scene.h"

namespace engine {
namespace {

// Drives the director's action manager by hand on a node that belongs to no scene, so each test
// chooses every time step itself. Passes are numbered from 1, and marks_ collects entries of the
// form name@pass.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        node_ = Node::create();
    }
    void TearDown() override {
        node_.reset();
        Director::getInstance()->reset();
        // Drained last, so that whatever the two steps above leave in the pool is released as well
        // and no object lives on into the next test.
        AutoreleasePool::current().drain();
    }

    ActionManager& manager() { return *Director::getInstance()->getActionManager(); }
    // A null target means node_. The false adds the action unpaused, which is needed because the
    // node is in no running scene. The action is returned so that a test can chain setTag or keep
    // the pointer.
    Action* run(Action* action, Node* target = nullptr) {
        manager().addAction(action, target ? target : node_.get(), false);
        return action;
    }
    // One action pass; returns the number of passes so far (the frame number).
    int step(float dt) {
        // The pass runs before frame_ is raised, so during it frame_ still holds the number of the
        // previous pass. mark() depends on this order.
        manager().update(dt);
        return ++frame_;
    }
    std::size_t running(const Node* target = nullptr) const {
        return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(
            target ? target : node_.get());
    }
    // A callback that records the frame it ran in under a name.
    CallFunc* mark(const std::string& name) {
        // Adds 1 because frame_ is raised only after the pass: a callback in the first step sees 0
        // and records name@1. The name is copied into the closure, since the callback runs long
        // after this call returns.
        return CallFunc::create([this, name] { marks_.push_back(name + "@" + std::to_string(frame_ + 1)); });
    }

    // Holds its own reference, so the node survives tests that drain the autorelease pool halfway.
    RefPtr<Node> node_;
    int frame_ = 0;
    std::vector<std::string> marks_;
};

// --- Property actions -------------------------------------------------------------------------

struct TweenCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;  // duration 1 s
    std::function<std::vector<float>(const Node*)> read;
    // start and end are compared exactly, half within 1e-4, because only the values in between may
    // carry rounding.
    std::vector<float> start, half, end;
};

// These readers all return a list of floats, so that one test body can compare properties with
// one, two or three components.
std::vector<float> position(const Node* n) { return {n->getPositionX(), n->getPositionY()}; }
std::vector<float> scale(const Node* n) { return {n->getScaleX(), n->getScaleY()}; }
std::vector<float> rotation(const Node* n) { return {n->getRotation()}; }
std::vector<float> opacity(const Node* n) { return {static_cast<float>(n->getOpacity())}; }
std::vector<float> color(const Node* n) {
    const Color3B c = n->getColor();
    return {float(c.r), float(c.g), float(c.b)};
}

// The By rows are relative: ScaleBy multiplies, so 1.5 becomes 1.5 * 2 = 3. RotateTo takes the
// shorter way: 10 to 340 is +330, hence -30, with -5 at half time, yet the end reads 340 and not
// -20. From 725, which is 5 after two turns, 45 lies 40 ahead: half is 745 and the end 45. Bytes
// are rounded to the nearest: fading from 255 to 0 gives 127.5, so 128, and tinting from 255 to
// 100 gives 177.5, so 178.
const TweenCase kTweens[] = {
    {"MoveTo", [](Node* n) { n->setPosition(10, 20); },
     [] { return MoveTo::create(1.f, Vec2(110.3f, -20.7f)); }, position,
     {10, 20}, {60.15f, -0.35f}, {110.3f, -20.7f}},
    {"MoveBy", [](Node* n) { n->setPosition(10, 20); },
     [] { return MoveBy::create(1.f, Vec2(100, -40)); }, position, {10, 20}, {60, 0}, {110, -20}},
    {"ScaleTo", [](Node*) {}, [] { return ScaleTo::create(1.f, 3.f, 0.5f); }, scale,
     {1, 1}, {2, 0.75f}, {3, 0.5f}},
    {"ScaleBy", [](Node* n) { n->setScale(1.5f); }, [] { return ScaleBy::create(1.f, 2.f); }, scale,
     {1.5f, 1.5f}, {2.25f, 2.25f}, {3, 3}},
    {"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1.f, 90.f); },
     rotation, {30}, {75}, {120}},
    {"RotateToTurnsTheShorterWay", [](Node* n) { n->setRotation(10); },
     [] { return RotateTo::create(1.f, 340.f); }, rotation, {10}, {-5}, {340}},
    {"RotateToFromAWoundAngle", [](Node* n) { n->setRotation(725); },
     [] { return RotateTo::create(1.f, 45.f); }, rotation, {725}, {745}, {45}},
    {"FadeTo", [](Node*) {}, [] { return FadeTo::create(1.f, 55); }, opacity, {255}, {155}, {55}},
    {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1.f); }, opacity,
     {0}, {128}, {255}},
    {"FadeOut", [](Node*) {}, [] { return FadeOut::create(1.f); }, opacity, {255}, {128}, {0}},
    {"TintTo", [](Node*) {}, [] { return TintTo::create(1.f, 0, 100, 200); }, color,
     {255, 255, 255}, {128, 178, 228}, {0, 100, 200}},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name for a failing
// row; otherwise it would dump the struct as bytes.
void PrintTo(const TweenCase& c, std::ostream* os) { *os << c.name; }

class TweenTest : public ActionsTest, public ::testing::WithParamInterface<TweenCase> {};

// The five steps put the action at 0, 0.25, 0.5, 0.75 and 1 s. Quarters are exact in binary, so
// the sum reaches the duration without rounding and the end must come in the fifth pass.
TEST_P(TweenTest, InterpolatesAndEndsExactlyAtTheFrameItsDurationIsReached) {
    const TweenCase& c = GetParam();
    c.prepare(node_.get());
    run(c.make());

    step(0.25f);  // first step: the start state, no time counted
    EXPECT_EQ(c.read(node_.get()), c.start);
    step(0.25f);
    step(0.25f);  // 0.5 s
    const std::vector<float> half = c.read(node_.get());
    // Has to be an ASSERT, because the loop below indexes c.half by the size of the list that was
    // read.
    ASSERT_EQ(half.size(), c.half.size());
    for (std::size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.half[i], 1e-4) << i;
    step(0.25f);  // 0.75 s
    EXPECT_EQ(running(), 1u);
    step(0.25f);  // 1 s: the end value exactly, and done
    EXPECT_EQ(c.read(node_.get()), c.end);
    EXPECT_EQ(running(), 0u);
    // One more pass after the end shows that a finished action no longer writes to the node.
    step(0.25f);
    EXPECT_EQ(c.read(node_.get()), c.end);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Actions, TweenTest, ::testing::ValuesIn(kTweens),
                         [](const auto& info) { return std::string(info.param.name); });

// The first step counts no time, but 0 s already reaches a duration of 0, so the end value is set
// in that same pass.
TEST_F(ActionsTest, ZeroDurationIntervalEndsAtItsFirstStep) {
    run(MoveTo::create(0.f, Vec2(5, 6)));
    step(0.016f);
    EXPECT_EQ(node_->getPosition(), Vec2(5, 6));
    EXPECT_EQ(running(), 0u);
}

// Each MoveBy has to build on what the other did in the same pass. If each wrote its own start
// plus its own share, the second would overwrite the first and the node would end at (0, 50).
TEST_F(ActionsTest, TwoMoveByOnOneNodeAddUp) {
    run(MoveBy::create(1.f, Vec2(100, 0)));
    run(MoveBy::create(1.f, Vec2(0, 50)));
    step(0.5f);
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 50));
}

TEST_F(ActionsTest, StoppingLeavesTheNodeWhereItIs) {
    run(MoveTo::create(1.f, Vec2(100, 0)))->setTag(7);
    step(0.5f);
    step(0.5f);
    node_->stopActionByTag(7);
    step(0.5f);
    EXPECT_EQ(node_->getPosition(), Vec2(50, 0));
    EXPECT_EQ(running(), 0u);
}

// --- Timing of callbacks ------------------------------------------------------------------------

TEST_F(ActionsTest, DelayThenCallbackRunsAtTheFrameTheDelayEnds) {
    run(Sequence::create(DelayTime::create(0.5f), mark("after")));
    for (int i = 0; i < 4; ++i) step(0.125f);  // 0, 0.125, 0.25, 0.375
    EXPECT_TRUE(marks_.empty());
    // The fifth pass brings the delay to 0.5 s, and the callback must run in that pass, not in the
    // one after.
    step(0.125f);
    EXPECT_EQ(marks_, std::vector<std::string>{"after@5"});
    EXPECT_EQ(running(), 0u);
}

// Six float additions of 1/60 need not give exactly 0.1f. The end test has to tolerate such a
// rounding difference, or the callback would slip to the eighth pass.
TEST_F(ActionsTest, SixtiethsOfASecondAddUpToTheirDuration) {
    run(Sequence::create(DelayTime::create(0.1f), mark("tenth")));
    for (int i = 0; i < 7; ++i) step(1.f / 60);
    EXPECT_EQ(marks_, std::vector<std::string>{"tenth@7"});  // first step + six 1/60 s
}

// The inner action is added to the node while the manager is stepping that node. It must wait for
// the next pass, so it records 2 and not 1.
TEST_F(ActionsTest, ActionRunDuringAPassStartsInTheNextPass) {
    run(CallFunc::create([this] { run(mark("inner")); }));
    step(0.1f);
    EXPECT_TRUE(marks_.empty());
    step(0.1f);
    EXPECT_EQ(marks_, std::vector<std::string>{"inner@2"});
}

TEST_F(ActionsTest, OneLargeStepEndsEveryPartInOrderAndRunsEveryInstant) {
    std::vector<Vec2> seen;
    // The closure refers to seen, so the vector has to outlive the steps below. Recording the
    // position inside the callback shows where the node was between two parts, which the state
    // after the step could not.
    auto record = [this, &seen] { return CallFunc::create([this, &seen] { seen.push_back(node_->getPosition()); }); };
    run(Sequence::create(Place::create(Vec2(1, 1)), MoveBy::create(0.5f, Vec2(10, 0)), record(),
                         Hide::create(), DelayTime::create(0.25f), record(), Show::create(),
                         MoveTo::create(0.25f, Vec2(-3, 4)), record()));
    step(0.f);
    // The step crosses all parts, 1 s in total, and each must be finished before the next begins.
    // Place puts the node at (1, 1) and MoveBy takes it to (11, 1), where both first records see
    // it; MoveTo then ends at (-3, 4). Show has to come after Hide, or the node would stay
    // invisible.
    step(10.f);
    EXPECT_EQ(seen, (std::vector<Vec2>{{11, 1}, {11, 1}, {-3, 4}}));
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTest, StepLandingInsideALaterPartGivesItsProgress) {
    run(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), mark("between"),
                         MoveBy::create(0.5f, Vec2(0, 100))));
    step(0.f);
    // At 0.75 s the first move is over and is set to its full 100. The remaining 0.25 s is half of
    // the second move, giving y = 50, and the instant between them fires on the way.
    step(0.75f);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 50));
    EXPECT_EQ(marks_, std::vector<std::string>{"between@2"});
}

// The leading instant needs no time, so it runs in the first pass although that pass counts 0 s.
// The trailing one runs together with the end of the delay in the second pass.
TEST_F(ActionsTest, InstantsAtTheEdgesOfASequenceRunAtItsFirstAndLastStep) {
    run(Sequence::create(mark("first"), DelayTime::create(0.25f), mark("last")));
    step(0.25f);
    EXPECT_EQ(marks_, std::vector<std::string>{"first@1"});
    step(0.25f);
    EXPECT_EQ(marks_, (std::vector<std::string>{"first@1", "last@2"}));
}

// The passes are at 0, 0.5 and 1 s. The fade is complete at 0.5 s and must hold 0 while the move
// goes on; "done" waits for the longest part and so fires in the third pass.
TEST_F(ActionsTest, SpawnRunsItsPartsTogetherAndEndsWithTheLongest) {
    run(Sequence::create(
        Spawn::create(MoveTo::create(1.f, Vec2(100, 0)), FadeOut::create(0.5f), mark("spawned")),
        mark("done")));
    step(0.25f);
    EXPECT_EQ(marks_, std::vector<std::string>{"spawned@1"});
    step(0.5f);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 50.f);
    step(0.5f);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 0));
    EXPECT_EQ(marks_, (std::vector<std::string>{"spawned@1", "done@3"}));
}

// Seven passes cover 0 to 0.75 s in eighths. The runs end at 0.25, 0.5 and 0.75 s, which are
// passes 3, 5 and 7, and each MoveBy starts from where the last one stopped, giving 30.
TEST_F(ActionsTest, RepeatRestartsItsPartAtEachRun) {
    run(Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), mark("run")), 3));
    step(0.125f);
    for (int i = 0; i < 6; ++i) step(0.125f);
    EXPECT_EQ(marks_, (std::vector<std::string>{"run@3", "run@5", "run@7"}));
    EXPECT_EQ(node_->getPositionX(), 30.f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionsTest, RepeatCrossedInOneStepRunsEveryTime) {
    run(Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), mark("run")), 3));
    step(0.f);
    step(5.f);
    EXPECT_EQ(marks_.size(), 3u);
    EXPECT_EQ(node_->getPositionX(), 30.f);
    EXPECT_EQ(running(), 0u);
}

// The first 0.2 s is not counted. At 0.2 s the angle is 0.2 / 0.5 * 360 = 144. At 0.6 s it is 360
// for the full turn plus 0.1 / 0.5 * 360 = 72, so 432; dropping the leftover 0.1 s would give 360.
// The angle is not wrapped.
TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRun) {
    run(RepeatForever::create(RotateBy::create(0.5f, 360.f)));
    step(0.2f);
    EXPECT_EQ(node_->getRotation(), 0.f);
    step(0.2f);
    EXPECT_NEAR(node_->getRotation(), 144.f, 1e-3);
    step(0.2f);
    step(0.2f);  // 0.6 s: one full turn and a fifth of the next
    EXPECT_NEAR(node_->getRotation(), 432.f, 1e-3);
    step(100.f);
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionsTest, RepeatForeverFiresEveryRunThatALargeStepCrosses) {
    run(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), mark("tick"))));
    step(0.f);
    // One second holds four runs of 0.25 s and ends exactly on a boundary. The fourth tick belongs
    // to this step; the fifth needs another full 0.25 s, which the two steps of 0.125 s supply.
    step(1.f);
    EXPECT_EQ(marks_.size(), 4u);
    step(0.125f);
    EXPECT_EQ(marks_.size(), 4u);
    step(0.125f);
    EXPECT_EQ(marks_.size(), 5u);
}

// --- Eases --------------------------------------------------------------------------------------

struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    double atHalf;  // the curve at t = 0.5, from its definition
};

// Used by both Back rows, whose In curve is t * t * ((k + 1) * t - k). At 0.5 that is 0.25 *
// (1.35079 - 1.70158), about -0.088, so the curve first runs backwards.
constexpr double kBack = 1.70158;
const double kPi = std::acos(-1.0);

// Curves may leave the range 0 to 1: BackIn is about -0.088 at half time, BackOut 1.088 and
// ElasticOut 1 + 0.03125 * 0.5 = 1.015625. The wrapped action must therefore accept such progress
// without clamping it.
const EaseCase kEases[] = {
    {"EaseInRate3", [](ActionInterval* a) { return EaseIn::create(a, 3.f); }, std::pow(0.5, 3)},
    {"EaseOutRate3", [](ActionInterval* a) { return EaseOut::create(a, 3.f); }, 1 - std::pow(0.5, 3)},
    {"EaseInOutRate2", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 0.5},
    {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
     std::pow(2.0, 10 * (0.5 - 1))},
    {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
     1 - std::pow(2.0, -10 * 0.5)},
    {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); },
     0.25 * ((kBack + 1) * 0.5 - kBack)},
    {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); },
     1 + 0.25 * ((kBack + 1) * -0.5 + kBack)},
    {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); },
     7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
    {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); },
     std::pow(2.0, -5) * std::sin((0.5 - 0.075) * 2 * kPi / 0.3) + 1},
};

void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseTest : public ActionsTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, FollowsItsCurveAndEndsExactly) {
    node_->setPosition(0, 0);
    run(GetParam().wrap(MoveTo::create(1.f, Vec2(1000, 0))));
    step(0.5f);
    EXPECT_EQ(node_->getPositionX(), 0.f);
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 1000 * GetParam().atHalf, 1e-2);
    step(0.5f);
    EXPECT_EQ(node_->getPositionX(), 1000.f);
    EXPECT_EQ(running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, EaseTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

// Out is In turned by half a turn, and the first half of InOut is In at half size and double
// speed. For a squared curve, In(0.3) = 0.09, so Out(0.7) = 0.91 and InOut(0.15) = 0.045.
TEST(EaseCurve, InAndOutMirrorEachOtherAndInOutJoinsThem) {
    const EaseShape shapes[] = {EaseShape::Rate, EaseShape::Exponential, EaseShape::Back,
                                EaseShape::Bounce, EaseShape::Elastic};
    for (const EaseShape shape : shapes) {
        const float p = defaultEaseParameter(shape);
        for (const float t : {0.1f, 0.3f, 0.7f}) {
            EXPECT_NEAR(easeValue(shape, EaseMode::Out, p, t),
                        1 - easeValue(shape, EaseMode::In, p, 1 - t), 1e-5);
            EXPECT_NEAR(easeValue(shape, EaseMode::InOut, p, t / 2),
                        easeValue(shape, EaseMode::In, p, t) / 2, 1e-5);
        }
        EXPECT_EQ(easeValue(shape, EaseMode::InOut, p, 0.f), 0.f);
        EXPECT_EQ(easeValue(shape, EaseMode::InOut, p, 1.f), 1.f);
    }
}

// Undoing the path needs three changes: each part is reversed, their order is swapped, and the In
// curve becomes Out, since Out(t) = 1 - In(1 - t) is the same curve run backwards. Both halves
// last 1 s, so the 2 s step ends them together.
TEST_F(ActionsTest, ReverseOfAnEasedSequenceUndoesIt) {
    node_->setPosition(10, 10);
    ActionInterval* const there =
        EaseBackIn::create(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), RotateBy::create(0.5f, 90)));
    ActionInterval* const back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(dynamic_cast<EaseBackOut*>(back), nullptr);
    run(Sequence::create(there, back));
    step(0.f);
    step(2.f);
    EXPECT_EQ(node_->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node_->getRotation(), 0.f);
}

// The fade fills only the first half of the 1 s spawn, so in reverse it has to fill the last half,
// from 1.5 to 2 s. At 1.25 s the move is back to 75 while the opacity is still 0.
TEST_F(ActionsTest, ReverseOfASpawnStartsItsShorterPartsLate) {
    Spawn* const there = Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), FadeOut::create(0.5f));
    run(Sequence::create(there, there->reverse()));
    step(0.f);
    step(1.25f);  // a quarter into the reverse: the fade back has not begun
    EXPECT_FLOAT_EQ(node_->getPositionX(), 75.f);
    EXPECT_EQ(node_->getOpacity(), 0);
    step(0.75f);
    EXPECT_EQ(node_->getPositionX(), 0.f);
    EXPECT_EQ(node_->getOpacity(), 255);
}

// --- Control ------------------------------------------------------------------------------------

TEST_F(ActionsTest, StopByTagStopsTheFirstOrEveryActionOfThatTag) {
    Action* const a = run(DelayTime::create(1.f));
    Action* const b = run(DelayTime::create(1.f));
    Action* const c = run(DelayTime::create(1.f));
    a->setTag(1);
    b->setTag(2);
    c->setTag(2);
    EXPECT_EQ(node_->getActionByTag(2), b);
    // Takes only the first match in the order of adding, so b goes and c is found next. The action
    // added later with tag 2 then goes together with c, leaving a alone.
    node_->stopActionByTag(2);
    EXPECT_EQ(node_->getActionByTag(2), c);
    EXPECT_EQ(running(), 2u);
    run(DelayTime::create(1.f))->setTag(2);
    node_->stopAllActionsByTag(2);
    EXPECT_EQ(running(), 1u);
    EXPECT_EQ(node_->getActionByTag(1), a);
    EXPECT_EQ(node_->getActionByTag(2), nullptr);
}

// The ten paused passes still raise the frame count. Passes 1 and 2 reach 0.5 s, 3 to 12 add
// nothing, 13 and 14 bring 0.75 and 1 s. The first pass after resuming counts its time in full,
// unlike the first step of a new action.
TEST_F(ActionsTest, PausedTargetDoesNotAdvanceAndResumesWhereItStopped) {
    run(Sequence::create(MoveBy::create(1.f, Vec2(100, 0)), mark("end")));
    step(0.5f);
    step(0.5f);
    manager().pauseTarget(node_.get());
    for (int i = 0; i < 10; ++i) step(0.5f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 50.f);
    manager().resumeTarget(node_.get());
    step(0.25f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 75.f);
    step(0.25f);
    EXPECT_EQ(marks_, std::vector<std::string>{"end@14"});
}

TEST_F(ActionsTest, ActionRunOnARunningNodeThatWasPausedWaitsForItsResume) {
    Director* const director = Director::getInstance();
    Scene* const scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.f);
    Node* const n = Node::create();
    scene->addChild(n);
    // Makes sure the node is on stage, so that the standstill below can only come from pause().
    ASSERT_TRUE(n->isRunning());
    // With no action yet, the pause must be remembered by the node and apply to the action added
    // next. After the resume the first frame is the starting step at 0 s, and the second brings
    // 0.5 s and x = 50.
    n->pause();  // no actions yet
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    for (int i = 0; i < 3; ++i) director->mainLoop(0.5f);
    EXPECT_EQ(n->getPositionX(), 0.f);
    n->resume();
    director->mainLoop(0.5f);
    director->mainLoop(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
}

TEST_F(ActionsTest, DirectorFrameStepsActionsRunBetweenFrames) {
    Director* const director = Director::getInstance();
    Scene* const scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.f);
    // The total is raised at the end of a frame, so the next frame to run has the current total
    // plus 1. The callback uses the same counting, which makes the two numbers comparable.
    const unsigned first = director->getTotalFrames() + 1;
    unsigned firedIn = 0;
    scene->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
        firedIn = director->getTotalFrames() + 1;  // counted at the end of the frame
    })));
    for (int i = 0; i < 3; ++i) director->mainLoop(0.25f);
    EXPECT_EQ(firedIn, first + 2);  // first step at 0 s, then 0.25 s and 0.5 s
}

TEST_F(ActionsTest, RemoveSelfWithCleanupTakesTheNodeOutAndEndsItsActions) {
    Node* const child = Node::create();
    node_->addChild(child);
    // RemoveSelf cleans up by default, which also stops the sequence that contains it, so the mark
    // behind it must not run. The child can still be queried afterwards because the pool is not
    // drained before the test ends.
    run(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), mark("after removal")), child);
    step(0.25f);
    EXPECT_EQ(child->getParent(), node_.get());
    step(0.25f);
    EXPECT_EQ(node_->getChildrenCount(), 0u);
    EXPECT_TRUE(marks_.empty());
    EXPECT_EQ(running(child), 0u);
}

// Without cleanup the detached node keeps its actions, and the sequence goes on in the same pass.
// The RefPtr keeps the child alive once its parent lets go.
TEST_F(ActionsTest, RemoveSelfWithoutCleanupLetsTheSequenceGoOn) {
    RefPtr<Node> child = Node::create();
    node_->addChild(child.get());
    run(Sequence::create(RemoveSelf::create(false), mark("after removal")), child.get());
    step(0.25f);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(marks_, std::vector<std::string>{"after removal@1"});
}

TEST_F(ActionsTest, CallbackRemovingItsOwnNodeIsSafeAndEndsTheNodesActions) {
    Node* const child = Node::create();  // owned by its parent only, once the pool drains
    node_->addChild(child);
    // Drops the pool's reference, so that the removal in the callback gives up the last one
    // outside the manager. The manager has to keep the node alive until its step is over, and must
    // skip its second action too.
    AutoreleasePool::current().drain();
    run(Sequence::create(CallFunc::create([child] { child->removeFromParentAndCleanup(true); }),
                         mark("not reached")),
        child);
    run(MoveBy::create(1.f, Vec2(5, 5)), child);
    Node* const other = Node::create();
    run(mark("other node"), other);
    step(0.1f);
    EXPECT_EQ(node_->getChildrenCount(), 0u);
    EXPECT_EQ(marks_, std::vector<std::string>{"other node@1"});
    AutoreleasePool::current().drain();  // the child goes now; nothing may touch it afterwards
    step(0.1f);
}

TEST_F(ActionsTest, CallbackRestartingItsNodesActionsStopsTheOldSequence) {
    run(Sequence::create(CallFunc::create([this] {
                             // The closure still reads this after stopping the sequence that owns
                             // it, so a stopped action has to live until its step returns. The new
                             // sequence then waits for the next pass, hence restarted@2.
                             node_->stopAllActions();
                             run(Sequence::create(mark("restarted"), DelayTime::create(1.f)));
                         }),
                         mark("old sequence")));
    step(0.1f);
    EXPECT_TRUE(marks_.empty());
    EXPECT_EQ(running(), 1u);
    step(0.1f);
    EXPECT_EQ(marks_, std::vector<std::string>{"restarted@2"});
}

// Cleanup has to reach the grandchild as well, which is not removed directly. The first pass moves
// nothing; a surviving action would bring the child to x = 5 in the second.
TEST_F(ActionsTest, RemovalWithCleanupStopsTheSubtreesActions) {
    RefPtr<Node> child = Node::create();
    Node* const grandchild = Node::create();
    child->addChild(grandchild);
    node_->addChild(child.get());
    run(MoveBy::create(1.f, Vec2(10, 0)), child.get());
    run(MoveBy::create(1.f, Vec2(10, 0)), grandchild);
    step(0.5f);
    node_->removeChild(child.get(), true);
    EXPECT_EQ(running(child.get()), 0u);
    EXPECT_EQ(running(grandchild), 0u);
    step(0.5f);
    EXPECT_EQ(child->getPositionX(), 0.f);
}

TEST_F(ActionsTest, ManagerHoldsTheTargetUntilItsLastActionEnds) {
    Node* const loose = Node::create();
    // With the pool's reference gone the count is 1, and the running action adds the manager's,
    // making 2. The pool is drained again before the last check, so a release deferred to it is
    // counted too.
    loose->retain();
    AutoreleasePool::current().drain();
    run(DelayTime::create(0.5f), loose);
    EXPECT_EQ(loose->getReferenceCount(), 2u);
    step(0.5f);
    step(0.5f);
    AutoreleasePool::current().drain();
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    loose->release();
}

// Nodes are stepped in the order they first ran an action. A node whose actions all ended or were
// stopped between passes starts again at the end; one emptied and given a new action during a pass
// keeps its place. Many nodes, so that the manager tidies its list on the way.
TEST_F(ActionsTest, NodesAreSteppedInTheOrderTheyFirstRanAnAction) {
    constexpr int kNodes = 300;
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < kNodes; ++i) {
        nodes.emplace_back(Node::create());
        run(DelayTime::create(100.f), nodes.back().get());
    }
    std::vector<int> expected;
    // Empties one node in three, 100 of the 300. The other 200 keep their places and so open the
    // expected order by rising index.
    for (int i = 0; i < kNodes; ++i) {
        if (i % 3 == 0) {
            nodes[i]->stopAllActions();
        } else {
            expected.push_back(i);
        }
    }
    for (int i = kNodes - 1; i >= 0; i -= 6) {  // the emptied ones among these go to the end
        run(DelayTime::create(100.f), nodes[i].get());
        if (i % 3 == 0) expected.push_back(i);
    }
    // A node near the front is emptied and given a new action from a callback of a later one.
    run(CallFunc::create([&] {
        // Node 1 is stepped before the last node, so this pass has already gone by it. It is first
        // in the expected order and must remain there although it briefly has no action.
        nodes[1]->stopAllActions();
        run(DelayTime::create(100.f), nodes[1].get());
    }), nodes[kNodes - 1].get());
    step(0.1f);

    std::vector<int> order;
    for (std::size_t i = expected.size(); i-- > 0;) {  // run the marks in reverse: their nodes' order wins
        const int index = expected[i];
        // index is copied because it changes with each turn of the loop, while order is shared by
        // all the callbacks.
        run(CallFunc::create([&order, index] { order.push_back(index); }), nodes[index].get());
    }
    step(0.1f);
    EXPECT_EQ(order, expected);
}

TEST_F(ActionsTest, PausingAndResumingANodeFromAnotherNodesCallbackDuringAPass) {
    Node* const other = Node::create();  // stepped before the node
    // The long delay keeps this node in the manager's list over both passes, and so ahead of
    // node_. Its callbacks can then pause or resume node_ before the same pass reaches it, which
    // is why the mark runs in pass 2 and not in pass 3.
    run(DelayTime::create(100.f), other);
    run(CallFunc::create([this] { manager().pauseTarget(node_.get()); }), other);
    run(Sequence::create(mark("paused first"), DelayTime::create(0.f)));
    step(0.1f);
    EXPECT_TRUE(marks_.empty());
    run(CallFunc::create([this] { manager().resumeTarget(node_.get()); }), other);
    step(0.1f);
    EXPECT_EQ(marks_, std::vector<std::string>{"paused first@2"});
}

TEST_F(ActionsTest, BadInputIsRefusedWithoutCrashing) {
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(ScaleBy::create(1.f, 0.f), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseIn::create(MoveBy::create(1.f, Vec2()), 0.f), nullptr);
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    Action* const once = run(DelayTime::create(1.f));
    run(once);  // already running: refused
    EXPECT_EQ(running(), 1u);
    // A null part is skipped, even in first place, and the parts after it are kept, so the
    // callback still runs.
    Sequence* const empty = Sequence::create(nullptr, mark("only"));
    run(empty);
    step(0.f);
    EXPECT_EQ(marks_, std::vector<std::string>{"only@1"});
}

}  // namespace
}  // namespace engine
