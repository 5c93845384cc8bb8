/*
 * Feeds hand-made time steps to a scheduler and compares which callbacks ran, in which frame, in
 * what order and with what time. Each test builds its own scheduler and uses the addresses of
 * local variables as targets, since a target serves only as a key. One table of cases covers the
 * timing of a single callback, another covers changes made to targets in the middle of a frame,
 * and the separate tests cover order, pausing, removal and rescheduling. The expectations rest on
 * the order inside a frame: queued functions, then updates by ascending priority, then timers by
 * registration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Scheduler.h"

namespace {

using engine::Scheduler;

// One recorded run. Frames count from 1, and a frame may appear several times when a long step
// covers several intervals.
struct TimedRun {
    int frame;
    float argument;
};

// One timed callback under a table of timings: the frames in which it runs and what it receives.
struct TimingCase {
    // Also becomes part of the test's name, so two cases must still differ after spaces and
    // punctuation are replaced.
    const char* name;
    float interval;
    // Counts the runs after the first one: 0 means a single run and 2 means three.
    unsigned repeat;
    // A delay above zero takes the place of the first interval and is not added to it: with delay
    // 0.3 and interval 0.5 the runs are due at 0.3 and 0.8.
    float delay;
    std::vector<float> steps;  // one entry per frame
    std::vector<TimedRun> expected;
};

class SchedulerTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SchedulerTiming, RunsAtItsDueFramesWithTheTimeSinceTheLastRun) {
    const TimingCase& c = GetParam();
    Scheduler scheduler;
    int target = 0;
    int frame = 0;
    std::vector<TimedRun> runs;
    // The frame counter is captured by reference, so each run stores the frame in which it takes
    // place.
    scheduler.schedule([&](float dt) { runs.push_back({frame, dt}); }, &target, c.interval, c.repeat, c.delay,
                       false, "key");
    for (const float step : c.steps) {
        ++frame;
        scheduler.update(step);
    }
    // This has to stop the test, because the loop below uses the same index in both lists.
    ASSERT_EQ(runs.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].frame, c.expected[i].frame) << c.name << " run " << i;
        // Steps such as 0.1 have no exact float value and their sums drift a little, so the times
        // are compared with a tolerance.
        EXPECT_NEAR(runs[i].argument, c.expected[i].argument, 1e-4) << c.name << " run " << i;
    }
    const bool finite = c.repeat != Scheduler::kRepeatForever;
    // A timer that has made all of its repeat + 1 runs must have taken its key out. Endless
    // timers, and finite ones cut short by the steps, are left out of this check.
    if (finite && runs.size() == c.repeat + 1) {
        EXPECT_FALSE(scheduler.isScheduled("key", &target)) << c.name;
    }
}

constexpr unsigned kForever = Scheduler::kRepeatForever;
// Twelve steps make 1.2 seconds. An interval of 0.5 is therefore reached in frames 5 and 10, and
// the third run, due at 1.5, does not come.
const std::vector<float> kTenthsX12(12, 0.1f);

// An argument is the time since the run before, so the arguments of a case add up to the clock at
// the end of its last run's frame. In the drift case 1.4 + 0.7 = 2.1: the first run is 0.4 late,
// but the next one stays due at 2.0. With a remainder, 0.3 + 0.3 + 0.4 uses up the whole step of
// 1.0, and the run due at 1.2 then gets only 0.2. With repeat 2, the third run takes the remaining
// 0.8.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerTiming,
    ::testing::Values(
        TimingCase{"every frame", 0.f, kForever, 0.f, {0.1f, 0.2f, 0.05f}, {{1, 0.1f}, {2, 0.2f}, {3, 0.05f}}},
        TimingCase{"interval", 0.5f, kForever, 0.f, kTenthsX12, {{5, 0.5f}, {10, 0.5f}}},
        TimingCase{"repeat counts extra runs", 0.2f, 2, 0.f, kTenthsX12, {{2, 0.2f}, {4, 0.2f}, {6, 0.2f}}},
        TimingCase{"once after a delay", 0.f, 0, 0.3f, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {{3, 0.3f}}},
        TimingCase{"once without delay runs in the first frame", 0.f, 0, 0.f, {0.1f, 0.1f}, {{1, 0.1f}}},
        TimingCase{"delay then interval", 0.5f, 1, 0.3f, kTenthsX12, {{3, 0.3f}, {8, 0.5f}}},
        TimingCase{"the phase does not drift with late frames", 1.f, kForever, 0.f,
                   {0.7f, 0.7f, 0.7f},  // due at 1.0 and 2.0; frames end at 0.7, 1.4, 2.1
                   {{2, 1.4f}, {3, 0.7f}}},
        TimingCase{"catch-up runs once per interval spanned", 0.25f, kForever, 0.f, {1.f},
                   {{1, 0.25f}, {1, 0.25f}, {1, 0.25f}, {1, 0.25f}}},
        TimingCase{"catch-up with a remainder: the last run gets the time up to now", 0.3f, kForever, 0.f,
                   {1.f, 0.2f},  // due at 0.3, 0.6, 0.9, then 1.2
                   {{1, 0.3f}, {1, 0.3f}, {1, 0.4f}, {2, 0.2f}}},
        TimingCase{"catch-up stops at the repeat count", 0.1f, 2, 0.f, {1.f, 1.f},
                   {{1, 0.1f}, {1, 0.1f}, {1, 0.8f}}},
        TimingCase{"a zero step runs no interval", 0.5f, kForever, 0.f, {0.f, 0.f, 0.5f}, {{3, 0.5f}}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) {
        // Googletest accepts only letters, digits and underscores in a parameter name, so "every
        // frame" becomes "every_frame".
        std::string name;
        // The cast is needed because isalnum is undefined for a negative char.
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Callbacks are registered in an order unlike the one in which they must run: timers first, the
// lowest priority last and the queued function at the very end. Among equal priorities c goes
// before a, since it was registered earlier.
TEST(Scheduler, FrameOrderIsQueuedFunctionsThenUpdatesByPriorityThenTimersByRegistration) {
    Scheduler scheduler;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> order;
    scheduler.schedule([&](float) { order.push_back("timer b"); }, &b, 0.f, false, "t");
    scheduler.schedule([&](float) { order.push_back("timer a"); }, &a, 0.f, false, "t");
    scheduler.scheduleUpdate([&](float) { order.push_back("update c 0"); }, &c, 0, false);
    scheduler.scheduleUpdate([&](float) { order.push_back("update a 0"); }, &a, 0, false);
    scheduler.scheduleUpdate([&](float) { order.push_back("update b -1"); }, &b, -1, false);
    scheduler.performFunctionInMainThread([&] { order.push_back("queued"); });
    scheduler.update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "update b -1", "update c 0", "update a 0", "timer b",
                                               "timer a"}));
}

TEST(Scheduler, PausedTargetsKeepTheirEntriesAndTheirTimeStands) {
    Scheduler scheduler;
    int target = 0, other = 0;
    int timerRuns = 0, updateRuns = 0, otherRuns = 0;
    scheduler.schedule([&](float) { ++timerRuns; }, &target, 0.3f, false, "t");
    scheduler.scheduleUpdate([&](float) { ++updateRuns; }, &target, 0, false);
    scheduler.scheduleUpdate([&](float) { ++otherRuns; }, &other, 0, false);
    scheduler.update(0.2f);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    // A whole second passes here, over three times the interval, and none of it may count for the
    // paused timer.
    for (int i = 0; i < 5; ++i) scheduler.update(0.2f);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(updateRuns, 1);
    // The other target ran in the first frame and in the five of the pause, so a pause holds back
    // only its own target.
    EXPECT_EQ(otherRuns, 6);
    EXPECT_TRUE(scheduler.isScheduled("t", &target));
    scheduler.resumeTarget(&target);
    scheduler.update(0.1f);  // 0.2 before the pause + 0.1 reaches 0.3
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(updateRuns, 2);
}

TEST(Scheduler, SchedulingPausedPausesTheTargetAndForgettingClearsIt) {
    Scheduler scheduler;
    int target = 0;
    int runs = 0;
    // Asking for a paused entry pauses the target as a whole, which is why isTargetPaused has to
    // be cleared again below.
    scheduler.schedule([&](float) { ++runs; }, &target, 0.f, true, "t");
    scheduler.update(0.1f);
    EXPECT_EQ(runs, 0);
    // Takes out the entries and the paused mark together, so the same address can be used for a
    // new target with nothing left over.
    scheduler.forgetTarget(&target);
    EXPECT_FALSE(scheduler.isTargetPaused(&target));
    EXPECT_FALSE(scheduler.isScheduled("t", &target));
}

TEST(Scheduler, RemovalInsideACallbackTakesEffectAtOnce) {
    Scheduler scheduler;
    int a = 0, b = 0;
    int aRuns = 0, bRuns = 0, bUpdateRuns = 0;
    // Runs first, at priority 0, and removes b's update at priority 1 and b's timer before either
    // has had its turn in this frame.
    scheduler.scheduleUpdate([&](float) { scheduler.unscheduleAllForTarget(&b); }, &a, 0, false);
    scheduler.scheduleUpdate([&](float) { ++bUpdateRuns; }, &b, 1, false);
    scheduler.schedule([&](float) {
        ++aRuns;
        // The entry goes while its own callback is still on the stack; the second frame then shows
        // that it does not run again.
        scheduler.unschedule("self", &a);  // unscheduling itself while it runs
    }, &a, 0.f, false, "self");
    scheduler.schedule([&](float) { ++bRuns; }, &b, 0.f, false, "later");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(bUpdateRuns, 0);
    EXPECT_EQ(scheduler.getTimerCount(), 0u);
    // What is left is the update of a, which removed only b's entries.
    EXPECT_EQ(scheduler.getUpdateCount(), 1u);
}

TEST(Scheduler, AdditionsInsideACallbackStartNextFrame) {
    Scheduler scheduler;
    int target = 0, other = 0;
    std::vector<std::string> log;
    int frame = 0;
    scheduler.schedule([&](float) {
        // Adds the new entries in frame 1 only; otherwise each later frame would register them
        // again.
        if (frame != 1) return;
        scheduler.schedule([&](float dt) { log.push_back("timer " + std::to_string(frame) + " " + std::to_string(dt)); },
                           &other, 0.f, false, "new");
        scheduler.scheduleUpdate([&](float) { log.push_back("update " + std::to_string(frame)); }, &other, 0, false);
    }, &target, 0.f, false, "adder");
    // The loop counts with the variable that the callbacks capture, so they see the number of the
    // frame being run.
    for (frame = 1; frame <= 2; ++frame) scheduler.update(0.5f);
    // Frame 1 logs nothing, although the new timer stands behind the one that added it and could
    // still have been reached. In frame 2 the update comes before the timer, as usual.
    EXPECT_EQ(log, (std::vector<std::string>{"update 2", "timer 2 0.500000"}));
}

TEST(Scheduler, ReschedulingAKeyRestartsItsTimingAndKeepsItsPlace) {
    Scheduler scheduler;
    int target = 0;
    std::vector<std::string> order;
    scheduler.schedule([&](float) { order.push_back("first"); }, &target, 0.f, false, "first");
    scheduler.schedule([&](float) { order.push_back("second"); }, &target, 0.f, false, "second");
    scheduler.update(0.1f);
    // The same target and key replace the old callback instead of adding a second one. The entry
    // keeps its place ahead of "second", and the count stays at 2.
    scheduler.schedule([&](float) { order.push_back("first again"); }, &target, 0.f, false, "first");
    order.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first again", "second"}));
    EXPECT_EQ(scheduler.getTimerCount(), 2u);

    // Rescheduled from inside its own callback: runs once now, then on the new timing.
    int runs = 0;
    // The callback replaces its own entry while it runs, so the zero interval gives way to one
    // second.
    scheduler.schedule([&](float) {
        ++runs;
        scheduler.schedule([&](float) { ++runs; }, &target, 1.f, false, "self");
    }, &target, 0.f, false, "self");
    scheduler.update(0.5f);
    scheduler.update(0.5f);
    // Only 0.5 of the new second has passed. The time starts with the reschedule, and the step
    // during which it was made does not count.
    EXPECT_EQ(runs, 1);
    scheduler.update(0.5f);  // one second after the reschedule
    EXPECT_EQ(runs, 2);
}

TEST(Scheduler, PausingATargetFromAnEarlierCallbackStopsItThisFrame) {
    Scheduler scheduler;
    int a = 0, b = 0;
    int bRuns = 0;
    // Updates run before timers, so b is paused before its timer comes up in the same frame.
    scheduler.scheduleUpdate([&](float) { scheduler.pauseTarget(&b); }, &a, 0, false);
    scheduler.schedule([&](float) { ++bRuns; }, &b, 0.f, false, "t");
    scheduler.update(0.1f);
    EXPECT_EQ(bRuns, 0);
}

TEST(Scheduler, ReschedulingTheUpdateChangesItsPriority) {
    Scheduler scheduler;
    int a = 0, b = 0;
    std::vector<std::string> order;
    scheduler.scheduleUpdate([&](float) { order.push_back("a"); }, &a, 0, false);
    scheduler.scheduleUpdate([&](float) { order.push_back("b"); }, &b, 1, false);
    // The new priority 2 puts a behind b at 1. The old entry is replaced, so the update count
    // stays at 2.
    scheduler.scheduleUpdate([&](float) { order.push_back("a"); }, &a, 2, false);
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(scheduler.getUpdateCount(), 2u);
}

TEST(Scheduler, TimeScaleStretchesEveryStep) {
    Scheduler scheduler;
    int target = 0;
    float seen = 0;
    scheduler.setTimeScale(2.f);
    scheduler.scheduleUpdate([&](float dt) { seen = dt; }, &target, 0, false);
    scheduler.update(0.25f);
    // A step of 0.25 at scale 2 reaches the callback as 0.5.
    EXPECT_FLOAT_EQ(seen, 0.5f);
}

TEST(Scheduler, QueuedFunctionsQueuedWhileRunningWaitForTheNextFrame) {
    Scheduler scheduler;
    std::vector<int> ran;
    scheduler.performFunctionInMainThread([&] {
        ran.push_back(1);
        // Had this run in the same frame, a function that queues itself again would keep the frame
        // from ending.
        scheduler.performFunctionInMainThread([&] { ran.push_back(2); });
    });
    scheduler.update(0.1f);
    EXPECT_EQ(ran, std::vector<int>{1});
    scheduler.update(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// Many targets, with more removals between frames than the scheduler lets pile up before it tidies
// its lists: the order stays updates by (priority, registration), then timers by registration.
TEST(Scheduler, OrderHoldsAcrossManyTargetsAddedAndRemovedBetweenFrames) {
    Scheduler scheduler;
    constexpr int kTargets = 300;
    // Sized once and not grown afterwards: the addresses of the elements are the targets, and a
    // reallocation would change them.
    std::vector<int> targets(kTargets);
    std::vector<std::string> order;
    // Spreads the targets over the priorities -2 to 2 out of order: i = 1 gives 7 % 5 - 2 = 0 and
    // i = 3 gives 21 % 5 - 2 = -1.
    const auto priorityOf = [](int i) { return (i * 7) % 5 - 2; };
    const auto add = [&](int i) {
        // The callbacks copy the name, as this local is gone by the time they run.
        const std::string name = std::to_string(i);
        scheduler.scheduleUpdate([&order, name](float) { order.push_back("u" + name); }, &targets[i], priorityOf(i),
                                 false);
        scheduler.schedule([&order, name](float) { order.push_back("t" + name); }, &targets[i], 0.f, false, "t");
    };
    for (int i = 0; i < kTargets; ++i) add(i);
    std::vector<int> live;  // in order of registration
    // Removes every third target, 100 of the 300, and leaves 200 in the model.
    for (int i = 0; i < kTargets; ++i) {
        if (i % 3 == 0) {
            scheduler.unscheduleAllForTarget(&targets[i]);
        } else {
            live.push_back(i);
        }
    }
    // Each multiple of 6 is also a multiple of 3, so these 50 targets were removed above and come
    // back as new ones. That makes 250 live targets.
    for (int i = 0; i < kTargets; i += 6) {  // re-added: registered after everything else
        add(i);
        live.push_back(i);
    }
    scheduler.update(0.1f);

    std::vector<std::string> expected;
    std::vector<int> byPriority = live;
    // The model depends on a stable sort: live is in order of registration, and that order must
    // hold among equal priorities. Timers have no priority and follow live as it is.
    std::stable_sort(byPriority.begin(), byPriority.end(),
                     [&](int a, int b) { return priorityOf(a) < priorityOf(b); });
    for (const int i : byPriority) expected.push_back("u" + std::to_string(i));
    for (const int i : live) expected.push_back("t" + std::to_string(i));
    EXPECT_EQ(order, expected);
    EXPECT_EQ(scheduler.getUpdateCount(), live.size());
    EXPECT_EQ(scheduler.getTimerCount(), live.size());
}

// What one callback does to a target during a frame, and what runs then and in the next frame.
struct InFrameCase {
    const char* name;
    // Runs as the update of target "a" (priority 0); "b" has an update (priority 1) and a timer,
    // "a" a timer; timers in the order a, b.
    std::function<void(Scheduler&, void* a, void* b, std::vector<std::string>& log)> act;
    // The exact log of the frame in which act runs, starting with the "a update" written just
    // before it.
    std::vector<std::string> thisFrame;
    // The log of the frame after, when act is not called again; this shows what the change left
    // behind.
    std::vector<std::string> nextFrame;
};

class SchedulerInFrame : public ::testing::TestWithParam<InFrameCase> {};

// Sets up the same two targets for each case, lets the update of a make the change in frame 1, and
// compares the logs of two frames. Since that update runs first, the other three callbacks are
// still to come when the change is made.
TEST_P(SchedulerInFrame, ChangesTakeEffectAsDocumented) {
    const InFrameCase& c = GetParam();
    Scheduler scheduler;
    int a = 0, b = 0;
    std::vector<std::string> log;
    int frame = 0;
    scheduler.scheduleUpdate([&](float) {
        log.push_back("a update");
        if (frame == 1) c.act(scheduler, &a, &b, log);
    }, &a, 0, false);
    scheduler.scheduleUpdate([&](float) { log.push_back("b update"); }, &b, 1, false);
    scheduler.schedule([&](float) { log.push_back("a timer"); }, &a, 0.f, false, "t");
    scheduler.schedule([&](float) { log.push_back("b timer"); }, &b, 0.f, false, "t");
    frame = 1;
    scheduler.update(0.1f);
    EXPECT_EQ(log, c.thisFrame) << c.name;
    log.clear();
    frame = 2;
    scheduler.update(0.1f);
    EXPECT_EQ(log, c.nextFrame) << c.name;
}

// The log is captured by reference and the text as a bare pointer, so both must outlive the
// callback; the table passes string literals.
Scheduler::Callback logInto(std::vector<std::string>& log, const char* text) {
    return [&log, text](float) { log.push_back(text); };
}

// A callback drops out of frame 1 only if its turn was still ahead. When a removes or pauses
// itself, its update has already been logged and only its timer is missing; b, changed from
// outside, loses both its update and its timer.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerInFrame,
    ::testing::Values(
        InFrameCase{"removing its own target",
                    [](Scheduler& s, void* a, void*, std::vector<std::string>&) { s.unscheduleAllForTarget(a); },
                    {"a update", "b update", "b timer"}, {"b update", "b timer"}},
        InFrameCase{"forgetting another target",
                    [](Scheduler& s, void*, void* b, std::vector<std::string>&) { s.forgetTarget(b); },
                    {"a update", "a timer"}, {"a update", "a timer"}},
        InFrameCase{"removing its own target and adding it back: it waits for the next frame, registered anew",
                    [](Scheduler& s, void* a, void*, std::vector<std::string>& log) {
                        // Removing first gives up the old places. Scheduling the key "t" again
                        // without it would keep the timer ahead of b's, whereas now it comes
                        // after.
                        s.unscheduleAllForTarget(a);
                        s.schedule(logInto(log, "a again timer"), a, 0.f, false, "t");
                        // Priority 2 puts the new update behind b's at 1, so the next frame shows
                        // the new priority as well as the wait.
                        s.scheduleUpdate(logInto(log, "a again update"), a, 2, false);
                    },
                    {"a update", "b update", "b timer"}, {"b update", "a again update", "b timer", "a again timer"}},
        InFrameCase{"unscheduling another's timer and scheduling the key again",
                    [](Scheduler& s, void*, void* b, std::vector<std::string>& log) {
                        // Unscheduling ends the old entry, so the one added next counts as new and
                        // waits for frame 2; b has no timer run in frame 1.
                        s.unschedule("t", b);
                        s.schedule(logInto(log, "b again timer"), b, 0.f, false, "t");
                    },
                    {"a update", "b update", "a timer"}, {"a update", "b update", "a timer", "b again timer"}},
        InFrameCase{"pausing another target",
                    [](Scheduler& s, void*, void* b, std::vector<std::string>&) { s.pauseTarget(b); },
                    {"a update", "a timer"}, {"a update", "a timer"}},
        InFrameCase{"pausing and resuming another target before its turn",
                    [](Scheduler& s, void*, void* b, std::vector<std::string>&) {
                        // Pausing is a state that matters when an entry's turn comes, so a pause
                        // lifted before then costs b nothing.
                        s.pauseTarget(b);
                        s.resumeTarget(b);
                    },
                    {"a update", "b update", "a timer", "b timer"}, {"a update", "b update", "a timer", "b timer"}},
        InFrameCase{"pausing its own target",
                    [](Scheduler& s, void* a, void*, std::vector<std::string>&) { s.pauseTarget(a); },
                    {"a update", "b update", "b timer"}, {"b update", "b timer"}}),
    [](const ::testing::TestParamInfo<InFrameCase>& info) {
        // As in the timing table, two case names must not become equal once their punctuation has
        // turned into underscores.
        std::string name;
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
