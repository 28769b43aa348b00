// Sequences: timeline placement, order of callbacks, loops and controls.
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Each test gets its own manager, targets and event list. Tweens write to x and y, and completions
// and callbacks push names to events, so comparing that vector checks both which ones fired and in
// what order.
class SequenceTest : public testing::Test {
protected:
    // A linear tween of `target` that records its completion under `name`.
    Tween Move(float& target, float end, float duration, std::string name) {
        // Both lambdas hold a reference to the target, which must therefore outlive the tween; the
        // tests pass fixture members. The start value comes from the getter, and end is an
        // absolute value rather than an offset.
        return tweens.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { events.push_back(name); });
    }
    std::function<void()> Record(std::string name) {
        return [this, name] { events.push_back(name); };
    }
    // Passes the same time as scaled and unscaled delta, so tweens advance equally whichever clock
    // they use.
    void Step(float seconds) { tweens.Advance(seconds, seconds); }

    TweenManager tweens;
    float x = 0.0f;
    float y = 0.0f;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackLayOutTheTimeline) {
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 1.0f, 1.0f, "x to 1"))
        .Join(Move(y, 1.0f, 0.5f, "y to 1"))
        .AppendInterval(0.5f)
        .AppendCallback(Record("callback"))
        .Append(Move(x, 3.0f, 1.0f, "x to 3"))
        .OnComplete(Record("sequence"));
    // The first tween takes 1.0, the interval 0.5 and the last tween 1.0. The joined tween lies
    // inside the first one's span and a callback has no length, so neither adds to the total.
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);

    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 1.0f) << "the joined tween runs alongside the first";
    Step(0.75f);  // 1.25: inside the interval
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"y to 1", "x to 1"}));
    Step(0.75f);  // 2.0
    // The last tween begins at 1.5, after the interval, so at 2.0 it is halfway from 1 to 3. Its
    // start must be read when its turn comes: read while the sequence was being built, it would
    // have been 0 and the value here 1.5.
    EXPECT_FLOAT_EQ(x, 2.0f) << "the last tween starts from where the first one left x";
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"y to 1", "x to 1", "callback", "x to 3", "sequence"}));
    EXPECT_EQ(tweens.Count(), 0) << "the sequence and its tweens are gone";
}

TEST_F(SequenceTest, OneLongStepPlaysEverythingInTimelineOrder) {
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 1.0f, 1.0f, "x to 1"))
        .Insert(0.25f, Move(y, 1.0f, 0.25f, "y ends at 0.5"))
        .InsertCallback(0.75f, Record("callback at 0.75"))
        .AppendCallback(Record("callback at 1"))
        .Append(Move(x, 5.0f, 1.0f, "x to 5"))
        .OnComplete(Record("sequence"));
    // One step far longer than the 2.0 timeline must still visit each item in time order, not in
    // the order it was added. At time 1 the tween that ends there reports before the callback
    // appended after it.
    Step(10.0f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"y ends at 0.5", "callback at 0.75", "x to 1",
                                                "callback at 1", "x to 5", "sequence"}));
}

TEST_F(SequenceTest, InsertPlacesATweenAtAFixedTime) {
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 1.0f, 1.0f, "x")).Insert(0.5f, Move(y, 2.0f, 1.0f, "y"));
    // The inserted tween runs from 0.5 to 1.5 and so stretches the sequence beyond the end of the
    // appended one.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(y, 2.0f);
}

TEST_F(SequenceTest, InsertedCallbackAtTimeZeroFiresOnTheFirstStep) {
    Sequence sequence = tweens.CreateSequence();
    // Inserted callbacks do not lengthen this timeline, as the interval already covers both times.
    // The one at 0 sits right on the starting position, where a check for times strictly after the
    // previous position would miss it.
    sequence.AppendInterval(1.0f).InsertCallback(0.0f, Record("at 0")).InsertCallback(0.5f, Record("at 0.5"));
    Step(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0"}));
    Step(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0", "at 0.5"}));
}

TEST_F(SequenceTest, DelayOnANestedTweenShiftsItWithinTheTimeline) {
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 1.0f, 1.0f, "x").SetDelay(0.5f)).AppendCallback(Record("after"));
    // The nested delay counts as part of the length, 0.5 + 1.0, which pushes the appended callback
    // to 1.5. At 1.0 the tween has been moving for 0.5 and is halfway.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"x", "after"}));
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineFromItsStartValues) {
    int steps = 0;
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 2.0f, 1.0f, "x"))
        .InsertCallback(0.0f, Record("begin"))
        .AppendCallback(Record("end"))
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; })
        .OnComplete(Record("sequence"));
    // This step crosses the end of the first loop. The 0.5 left over carries into the second loop,
    // where x goes from 0 to 2 and so stands at 1.
    Step(1.5f);
    EXPECT_FLOAT_EQ(x, 1.0f) << "the second loop starts again from 0";
    EXPECT_EQ(steps, 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 2.0f);
    // Callbacks on the timeline fire once per loop, while the sequence's own completion fires
    // once, after the last loop. The step callback also counts that last loop, hence 2.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "x", "end", "begin", "x", "end", "sequence"}));
    EXPECT_EQ(steps, 2);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 1.0f, 1.0f, "x to 1"))
        .Append(Move(x, 3.0f, 1.0f, "x to 3"))
        .SetLoops(2, LoopType::Yoyo);
    Step(2.0f);
    EXPECT_FLOAT_EQ(x, 3.0f);
    // At 2.5 the playhead is back at 1.5 on the timeline, halfway through the tween from 1 to 3,
    // which gives 2. At 3.5 it is at 0.5, inside the tween from 0 to 1.
    Step(0.5f);  // backwards through the second tween first
    EXPECT_FLOAT_EQ(x, 2.0f);
    Step(1.0f);  // then the first, which leaves its own value standing
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    // Auto-kill was not turned off, so ending the last loop also ends the handle, even though the
    // playhead finished at the start of the timeline.
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, PausingTheSequenceHoldsItsTweens) {
    Tween inner = Move(x, 1.0f, 1.0f, "x");
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(inner);
    Step(0.25f);
    sequence.Pause();
    EXPECT_FALSE(inner.IsPlaying()) << "a nested tween reports its sequence's state";
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    sequence.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTest, RewindRestoresTheFirstTweensStartValues) {
    x = 10.0f;
    Sequence sequence = tweens.CreateSequence();
    // Auto-kill is off so that the handle still works for the restart after the timeline has been
    // rewound.
    sequence.Append(Move(x, 20.0f, 1.0f, "a")).Append(Move(x, 30.0f, 1.0f, "b")).SetAutoKill(false);
    Step(1.5f);
    // By 1.5 the first tween has finished at 20 and the second is halfway from 20 to 30.
    EXPECT_FLOAT_EQ(x, 25.0f);
    sequence.Rewind();
    // Undoing must reach back past the second tween's start of 20 to the first one's 10. Restoring
    // in forward order would leave x at 20.
    EXPECT_FLOAT_EQ(x, 10.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 10.0f) << "rewound sequences stay paused";
    sequence.Restart();
    Step(2.0f);
    EXPECT_FLOAT_EQ(x, 30.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "a", "b"})) << "b had not completed before the rewind";
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweens) {
    Tween inner = Move(x, 1.0f, 1.0f, "x");
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(inner);
    Step(0.5f);
    // Killing takes the nested tween along and leaves x at its present value; no completion is
    // recorded.
    sequence.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(tweens.Count(), 0);
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, ANestedTweenIsDrivenOnlyByItsSequence) {
    LogCapture log;
    Tween inner = Move(x, 1.0f, 1.0f, "x");
    Sequence sequence = tweens.CreateSequence();
    sequence.AppendInterval(1.0f).Append(inner);
    // Both calls on the nested handle are refused with a log message and change nothing. The tween
    // still plays in its place after the interval, and at 1.5 it is halfway.
    inner.Pause();
    inner.Kill();
    EXPECT_TRUE(log.ContainsSubstring("control the sequence instead"));
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.0f) << "not advanced by the manager on its own";
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTest, SequencesNest) {
    Sequence inner = tweens.CreateSequence();
    inner.Append(Move(x, 1.0f, 1.0f, "x")).AppendCallback(Record("inner done"));
    Sequence outer = tweens.CreateSequence();
    outer.AppendInterval(0.5f).Append(inner).Append(Move(y, 1.0f, 1.0f, "y"));
    // The inner sequence counts with its full length of 1.0, giving 0.5 + 1.0 + 1.0. At 2.0 it has
    // ended, its trailing callback included, and y is halfway.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"x", "inner done"}));
}

TEST_F(SequenceTest, RefusesContentThatCannotBePlaced) {
    LogCapture log;
    Tween started = Move(y, 1.0f, 1.0f, "y");
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 1.0f, 1.0f, "x"));
    // This step starts the sequence and also the loose tween, which the manager drives itself
    // until a sequence takes it. That sets up both refusals below.
    Step(0.25f);

    sequence.Append(started);
    EXPECT_TRUE(log.ContainsSubstring("after the sequence started"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);

    Sequence other = tweens.CreateSequence();
    other.Append(started);
    EXPECT_TRUE(log.ContainsSubstring("already started"));
    // A refused tween adds no time, so the sequence stays empty.
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
}

TEST_F(SequenceTest, CallbackKillingItsOwnSequenceStopsTheRestOfTheTimeline) {
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 1.0f, 1.0f, "x"))
        .AppendCallback([&] { sequence.Kill(); })
        .AppendCallback(Record("after the kill"))
        .Append(Move(y, 1.0f, 1.0f, "y"));
    // The step is long enough to reach the end of the timeline, so the kill has to take effect in
    // the middle of an advance: neither the later callback nor the y tween may run.
    Step(10.0f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"x"}));
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(SequenceTest, NestedTweenRestartingItsSequenceReplaysItFromTheStart) {
    int restarts = 0;
    Sequence sequence = tweens.CreateSequence();
    // The counter lets the first completion restart the sequence and stops the second from doing
    // so; without it the sequence would restart each time x finished. Sequence and counter are
    // captured by reference and outlive the steps below.
    sequence.Append(Move(x, 1.0f, 0.5f, "x").OnComplete([&] {
        if (++restarts < 2)
            sequence.Restart();
    }));
    sequence.Append(Move(y, 1.0f, 0.5f, "y"));
    Step(0.75f);  // x completes and restarts everything; the rest of this step is dropped
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    // The replay takes 0.5 for x and 0.5 for y, so this step plays it exactly to its end.
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(restarts, 2);
}

TEST_F(SequenceTest, UnscaledSequenceRunsAtTimeScaleZero) {
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(Move(x, 1.0f, 1.0f, "x")).SetUpdate(true);
    // The first argument is scaled time and the second unscaled. With SetUpdate(true) the sequence
    // follows the second, so it moves while game time stands still.
    tweens.Advance(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

}  // namespace
}  // namespace engine
