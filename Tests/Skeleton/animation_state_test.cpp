// Timing of the animation state on a stepped clock: when events, completions, starts and ends
// are reported, queued entries, and listeners that change the tracks they are told about.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Skeleton/AnimationState.h"
#include "SkeletonFixture.h"

namespace {

using engine::skel::AnimationState;
using engine::skel::Event;
using engine::skel::TrackEntry;

// Writes every report as "<frame> <kind> <track> <animation> [detail]".
class Recorder {
public:
    // The listeners capture this, so the recorder must stay at one address while the state can
    // still report to it. It takes over all four listener slots; a test that needs its own
    // reaction sets onComplete or onEvent instead of losing the log.
    explicit Recorder(AnimationState& state) : state_(state) {
        state.setStartListener([this](const TrackEntry& e) { log("start", e, ""); });
        state.setEndListener([this](const TrackEntry& e) { log("end", e, ""); });
        state.setCompleteListener([this](const TrackEntry& e, int loops) {
            // The line is written before the hook runs, so whatever the hook causes, such as an
            // end or a start, is logged after the completion that led to it.
            log("complete", e, " " + std::to_string(loops));
            if (onComplete) onComplete(e);
        });
        state.setEventListener([this](const TrackEntry& e, const Event& event) {
            log("event", e, " " + event.name());
            if (onEvent) onEvent(e, event);
        });
    }

    void step(float dt, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The counter goes up before the update, so the first update reports as frame 1 and
            // calls made before any step report as frame 0. A call made between steps carries the
            // number of the last step.
            ++frame_;
            state_.update(dt);
        }
    }

    // Tests may clear this to look at later reports alone; frame numbers carry on from where they
    // were.
    std::vector<std::string> lines;
    std::function<void(const TrackEntry&)> onComplete;
    std::function<void(const TrackEntry&, const Event&)> onEvent;

private:
    void log(const char* kind, const TrackEntry& e, const std::string& detail) {
        lines.push_back(std::to_string(frame_) + " " + kind + " " + std::to_string(e.getTrackIndex()) + " " +
                        e.getAnimationName() + detail);
    }

    AnimationState& state_;
    int frame_ = 0;
};

// Members are initialised in the order they are declared, and each needs the one before it: the
// state refers to the loaded data and the recorder to the state. Keep this order when adding
// members.
class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(loaded.data, nullptr); }
    skeltest::Loaded loaded = skeltest::load();
    AnimationState state{*loaded.data};
    Recorder recorder{state};
};

struct TimingCase {
    const char* name;
    const char* animation;
    bool loop;
    // A delay holds back the keys, not the start report. With 0.5 and steps of 0.25, start is
    // logged at frame 0, begin at frame 2 and last at frame 6.
    float delay;  // < 0: setAnimation; otherwise addAnimation on the empty track with this delay
    // Scales the step: at 2, a step of 0.25 moves the entry by 0.5, so begin and hit both fall in
    // frame 1. Zero and negative values do not move it, yet the key at time 0 still fires once.
    float timeScale;
    float dt;
    int frames;
    // Compared as a whole list, so an extra, missing or reordered report fails the case, even
    // within a single frame.
    std::vector<std::string> expected;
};

class TimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TimingTest, ReportsAtTheExpectedFrames) {
    const TimingCase& c = GetParam();
    skeltest::Loaded loaded = skeltest::load();
    ASSERT_NE(loaded.data, nullptr);
    AnimationState state(*loaded.data);
    Recorder recorder(state);
    // Set before the entry exists, so the whole run uses one scale.
    state.setTimeScale(c.timeScale);
    if (c.delay < 0) {
        ASSERT_NE(state.setAnimation(0, c.animation, c.loop), nullptr);
    } else {
        ASSERT_NE(state.addAnimation(0, c.animation, c.loop, c.delay), nullptr);
    }
    recorder.step(c.dt, c.frames);
    EXPECT_EQ(recorder.lines, c.expected);
}

// Within a frame, the key at the end of a loop comes before the completion, and the completion
// before the key at 0 of the next loop. A step of 2.5 over the one-second attack therefore gives
// two full rounds, then begin at 2.0 and hit at 2.5. A step of 1/60 has no exact binary form, so
// that case checks that hit and last still land on frames 30 and 60. The looping flash completes
// once per update, but its tick fires only in the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimingTest,
    ::testing::Values(
        TimingCase{"Once", "attack", false, -1, 1, 0.25f, 6,
                   {"0 start 0 attack", "1 event 0 attack begin", "2 event 0 attack hit", "4 event 0 attack last",
                    "4 complete 0 attack 1"}},
        TimingCase{"LoopRepeatsEventsAndCompletesEachLoop", "attack", true, -1, 1, 0.25f, 8,
                   {"0 start 0 attack", "1 event 0 attack begin", "2 event 0 attack hit", "4 event 0 attack last",
                    "4 complete 0 attack 1", "4 event 0 attack begin", "6 event 0 attack hit", "8 event 0 attack last",
                    "8 complete 0 attack 2", "8 event 0 attack begin"}},
        TimingCase{"OneStepAcrossSeveralLoops", "attack", true, -1, 1, 2.5f, 1,
                   {"0 start 0 attack", "1 event 0 attack begin", "1 event 0 attack hit", "1 event 0 attack last",
                    "1 complete 0 attack 1", "1 event 0 attack begin", "1 event 0 attack hit", "1 event 0 attack last",
                    "1 complete 0 attack 2", "1 event 0 attack begin", "1 event 0 attack hit"}},
        TimingCase{"DelayOnAnEmptyTrack", "attack", false, 0.5f, 1, 0.25f, 7,
                   {"0 start 0 attack", "2 event 0 attack begin", "4 event 0 attack hit", "6 event 0 attack last",
                    "6 complete 0 attack 1"}},
        TimingCase{"TimeScaleTwo", "attack", false, -1, 2, 0.25f, 3,
                   {"0 start 0 attack", "1 event 0 attack begin", "1 event 0 attack hit", "2 event 0 attack last",
                    "2 complete 0 attack 1"}},
        TimingCase{"TimeScaleZeroStandsStill", "attack", false, -1, 0, 0.25f, 3, {"0 start 0 attack", "1 event 0 attack begin"}},
        TimingCase{"NegativeTimeScaleStandsStill", "attack", false, -1, -1, 0.25f, 3, {"0 start 0 attack", "1 event 0 attack begin"}},
        TimingCase{"KeyAtZeroFiresOnAStepOfZero", "attack", false, -1, 1, 0.f, 2, {"0 start 0 attack", "1 event 0 attack begin"}},
        TimingCase{"SixtyFramesASecond", "attack", false, -1, 1, 1.f / 60, 61,
                   {"0 start 0 attack", "1 event 0 attack begin", "30 event 0 attack hit", "60 event 0 attack last",
                    "60 complete 0 attack 1"}},
        TimingCase{"NoDurationOnce", "flash", false, -1, 1, 0.25f, 3,
                   {"0 start 0 flash", "1 event 0 flash tick", "1 complete 0 flash 1"}},
        TimingCase{"NoDurationLoopCompletesOncePerUpdate", "flash", true, -1, 1, 0.25f, 2,
                   {"0 start 0 flash", "1 event 0 flash tick", "1 complete 0 flash 1", "2 complete 0 flash 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct QueueCase {
    const char* name;
    const char* first;
    bool firstLoop;
    const char* queued;
    bool queuedLoop;
    // Counted from the moment the previous entry gives way. With 0.25, idle starts at frame 4 as
    // it would without a delay, but its tick moves from frame 4 to 5 and its completion from 6 to
    // 7.
    float delay;
    float dt;
    int frames;
    std::vector<std::string> expected;
};

class QueueTest : public ::testing::TestWithParam<QueueCase> {};

TEST_P(QueueTest, QueuedEntryStartsWhenThePreviousCompletes) {
    const QueueCase& c = GetParam();
    skeltest::Loaded loaded = skeltest::load();
    ASSERT_NE(loaded.data, nullptr);
    AnimationState state(*loaded.data);
    Recorder recorder(state);
    state.setAnimation(0, c.first, c.firstLoop);
    state.addAnimation(0, c.queued, c.queuedLoop, c.delay);
    // The count covers waiting entries only: attack is already current and is not included.
    EXPECT_EQ(state.getQueueLength(0), 1u);
    recorder.step(c.dt, c.frames);
    EXPECT_EQ(recorder.lines, c.expected);
}

// At a handover the order is complete, end, start, then the first key of the new entry. A looping
// entry gives way at the end of its current loop: idle lasts 0.5, so attack takes over at frame 2.
// Time left in a step is passed on: of 1.75, attack uses 1.0 and idle gets 0.75, enough for one
// loop of 0.5 and the tick that opens the next.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueTest,
    ::testing::Values(
        QueueCase{"AfterOnce", "attack", false, "idle", true, 0, 0.25f, 6,
                  {"0 start 0 attack", "1 event 0 attack begin", "2 event 0 attack hit", "4 event 0 attack last",
                   "4 complete 0 attack 1", "4 end 0 attack", "4 start 0 idle", "4 event 0 idle tick",
                   "6 complete 0 idle 1", "6 event 0 idle tick"}},
        QueueCase{"WithDelay", "attack", false, "idle", true, 0.25f, 0.25f, 7,
                  {"0 start 0 attack", "1 event 0 attack begin", "2 event 0 attack hit", "4 event 0 attack last",
                   "4 complete 0 attack 1", "4 end 0 attack", "4 start 0 idle", "5 event 0 idle tick",
                   "7 complete 0 idle 1", "7 event 0 idle tick"}},
        QueueCase{"AfterTheCurrentLoopOfALoopingEntry", "idle", true, "attack", false, 0, 0.25f, 3,
                  {"0 start 0 idle", "1 event 0 idle tick", "2 complete 0 idle 1", "2 end 0 idle", "2 start 0 attack",
                   "2 event 0 attack begin"}},
        QueueCase{"RestOfTheStepGoesToTheQueuedEntry", "attack", false, "idle", true, 0, 1.75f, 1,
                  {"0 start 0 attack", "1 event 0 attack begin", "1 event 0 attack hit", "1 event 0 attack last",
                   "1 complete 0 attack 1", "1 end 0 attack", "1 start 0 idle", "1 event 0 idle tick",
                   "1 complete 0 idle 1", "1 event 0 idle tick"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationStateTest, EntryQueuedAfterACompletedOneStartsAtTheNextUpdate) {
    state.setAnimation(0, "attack", false);
    // Attack completes at frame 4 and stays current through frame 5 without an end report, since
    // nothing has replaced it.
    recorder.step(0.25f, 5);
    recorder.lines.clear();
    state.addAnimation(0, "idle", true, 0);
    // Queuing behind a finished entry reports nothing by itself, unlike adding to an empty track,
    // where the start is reported at once.
    EXPECT_TRUE(recorder.lines.empty());
    recorder.step(0.25f, 1);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"6 end 0 attack", "6 start 0 idle", "6 event 0 idle tick"}));
}

// No step is taken, so all reports carry frame 0. An end is paired with an earlier start: idle on
// track 0 and fade on track 1 were only waiting, so they vanish without a line.
TEST_F(AnimationStateTest, EndIsReportedOnReplaceAndClearButNotForNeverStartedEntries) {
    state.setAnimation(0, "attack", false);
    state.addAnimation(0, "idle", true, 0);
    state.setAnimation(0, "fade", false);  // replaces attack, drops idle unreported
    // Tracks 1 and 2 are unused at this point, so indices need not be filled in order.
    state.setAnimation(3, "idle", true);
    state.setAnimation(1, "attack", true);
    state.addAnimation(1, "fade", false, 0);
    // Ends attack and also drops the waiting fade, which is why the queue length is 0 afterwards.
    state.clearTrack(1);
    EXPECT_EQ(state.getQueueLength(1), 0u);
    // Tracks end in rising index order: fade on 0, then idle on 3. Track 1 is already empty and
    // gives no line.
    state.clearTracks();
    state.clearTracks();  // nothing left to end
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"0 start 0 attack", "0 end 0 attack", "0 start 0 fade", "0 start 3 idle",
                                        "0 start 1 attack", "0 end 1 attack", "0 end 0 fade", "0 end 3 idle"}));
    EXPECT_EQ(state.getCurrent(0), nullptr);
}

// A failed call returns null before it touches the track: attack stays current and no end is
// logged for it.
TEST_F(AnimationStateTest, UnknownAnimationOrTrackChangesNothing) {
    state.setAnimation(0, "attack", false);
    EXPECT_EQ(state.setAnimation(0, "nope", false), nullptr);
    EXPECT_EQ(state.addAnimation(0, "nope", false, 0), nullptr);
    EXPECT_EQ(state.setAnimation(-1, "attack", false), nullptr);
    ASSERT_NE(state.getCurrent(0), nullptr);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "attack");
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"0 start 0 attack"}));
}

TEST_F(AnimationStateTest, EventCarriesKeyAndDeclaredValues) {
    std::vector<Event> seen;
    // The events are copied, so they can be examined after the update has returned.
    recorder.onEvent = [&](const TrackEntry&, const Event& event) { seen.push_back(event); };
    state.setAnimation(0, "attack", false);
    // A key exactly at the end of the step is included: moving from 0 to 0.5 gives begin and hit,
    // so hit is at index 1.
    recorder.step(0.5f, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name(), "hit");
    EXPECT_EQ(seen[1].intValue, 7);       // the key's own value
    EXPECT_FLOAT_EQ(seen[1].floatValue, 1.5f);  // the declared default
    EXPECT_EQ(seen[1].stringValue, "x");
    EXPECT_FLOAT_EQ(seen[1].time, 0.5f);
}

// The hero's pattern: the completion of one track resets everything and starts another track.
TEST_F(AnimationStateTest, CompleteListenerReplacingTracksStopsTheOldEntryAndDefersTheNewOne) {
    recorder.onComplete = [&](const TrackEntry& entry) {
        // Without this guard, the completions of the looping idle on track 1 would clear and
        // restart the tracks again.
        if (entry.getTrackIndex() != 2) return;
        // This ends the very entry being reported, so the track index is read before it and the
        // entry is not used afterwards.
        state.clearTracks();
        state.setAnimation(1, "idle", true);
    };
    state.setAnimation(2, "attack", true);
    // Attack completes at 1.0 and the remaining 1.5 is dropped with it. Idle is started in the
    // same frame but gets none of that time, so its tick waits for the next update.
    recorder.step(2.5f, 1);
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"0 start 2 attack", "1 event 2 attack begin", "1 event 2 attack hit",
                                        "1 event 2 attack last", "1 complete 2 attack 1", "1 end 2 attack",
                                        "1 start 1 idle"}));
    recorder.lines.clear();
    recorder.step(0.25f, 1);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"2 event 1 idle tick"}));
}

TEST_F(AnimationStateTest, EventListenerReplacingItsOwnTrackStopsTheRestOfTheEntry) {
    recorder.onEvent = [&](const TrackEntry&, const Event& event) {
        // Only hit replaces the track. The idle that follows sends tick, which must not trigger
        // another replacement.
        if (event.name() == "hit") state.setAnimation(0, "idle", false);
    };
    state.setAnimation(0, "attack", false);
    // The step would reach last and the completion at 1.0, but both are dropped once hit at 0.5
    // has replaced attack. Idle reports its start here and no tick, because a set entry waits for
    // the next update.
    recorder.step(1.0f, 1);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"0 start 0 attack", "1 event 0 attack begin",
                                                        "1 event 0 attack hit", "1 end 0 attack", "1 start 0 idle"}));
}

TEST_F(AnimationStateTest, EntryQueuedFromTheCompleteListenerTakesTheRestOfTheStep) {
    recorder.onComplete = [&](const TrackEntry& entry) {
        // Queuing, unlike setting, lets the new entry use the rest of the running step. The name
        // check stops idle from queuing another idle each time it completes.
        if (entry.getAnimationName() == "attack") state.addAnimation(0, "idle", true, 0);
    };
    state.setAnimation(0, "attack", false);
    // Two steps of 0.75 make 1.5: attack ends at 1.0 in the second, leaving 0.5 for idle, which is
    // exactly one loop plus the tick of the next.
    recorder.step(0.75f, 2);
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"0 start 0 attack", "1 event 0 attack begin", "1 event 0 attack hit",
                                        "2 event 0 attack last", "2 complete 0 attack 1", "2 end 0 attack",
                                        "2 start 0 idle", "2 event 0 idle tick", "2 complete 0 idle 1",
                                        "2 event 0 idle tick"}));
}

TEST_F(AnimationStateTest, ListenerMayReplaceItself) {
    int replaced = 0;
    // This displaces the recorder's event listener. The first event reaches the outer function,
    // which swaps in the counter while it is still running; of the seven events the other six are
    // counted.
    state.setEventListener([&](const TrackEntry&, const Event&) {
        state.setEventListener([&](const TrackEntry&, const Event&) { ++replaced; });
    });
    state.setAnimation(0, "attack", true);
    state.update(2.0f);  // begin, hit, last, begin, hit, last, begin
    EXPECT_EQ(replaced, 6);
}

// The number of completions reported per update is capped, while the loop count stays true:
// 1,000,000 seconds over loops of 0.5 is 2,000,000.
TEST_F(AnimationStateTest, HugeStepOnAShortLoopIsBounded) {
    int completions = 0;
    recorder.onComplete = [&](const TrackEntry&) { ++completions; };
    state.setAnimation(0, "idle", true);
    state.update(1.0e6f);
    EXPECT_EQ(completions, AnimationState::kMaxLoopsPerUpdate);
    const TrackEntry* entry = state.getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getLoopCount(), 2000000);
    completions = 0;
    // Loops left unreported by the huge step are not made up later: one more loop gives one
    // completion.
    state.update(0.5f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
