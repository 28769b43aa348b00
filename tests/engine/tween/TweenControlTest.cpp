// Controls on a tween handle: pause, play, restart, rewind, complete, kill, loops.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Gives each test one manager, one float to animate and a count of completions. The tweens capture
// the fixture itself, so its members are what they read and write.
class TweenControlTest : public testing::Test {
protected:
    // Linear easing keeps the expected values simple: the value is the start plus the distance
    // times the elapsed share of the duration.
    Tween Float(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completions; });
    }
    void Step(float seconds) { tweens.Advance(seconds, seconds); }

    TweenManager tweens;
    float value = 0.0f;
    int completions = 0;
};

TEST_F(TweenControlTest, PauseHoldsTheValueAndPlayResumesFromIt) {
    Tween tween = Float(1.0f, 1.0f);
    Step(0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenControlTest, KillLeavesTheValueWhereItIsWithoutCompleting) {
    Tween tween = Float(1.0f, 1.0f);
    Step(0.25f);
    tween.Kill();
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenControlTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    Tween tween = Float(1.0f, 1.0f).SetAutoKill(false);
    Step(0.25f);
    // Passing true finishes the tween before killing it, so the setter gets the end value and the
    // completion callback runs within this call, with no step needed.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive()) << "killed even though auto-kill is off";
    tween.Kill(true);
    tween.Restart();
    Step(1.0f);
    EXPECT_EQ(completions, 1) << "a dead handle does nothing";
}

TEST_F(TweenControlTest, CompleteJumpsToTheEndEvenWhilePaused) {
    Tween tween = Float(4.0f, 1.0f).SetDelay(1.0f).Pause();
    // Completing skips the delay as well as the remaining time and ignores the pause. Auto-kill
    // still applies afterwards, so the handle goes dead.
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenControlTest, WithoutAutoKillACompletedTweenReplaysOnRestart) {
    Tween tween = Float(2.0f, 1.0f).SetAutoKill(false);
    Step(1.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();  // play does not replay a completed tween
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.0f);

    // The start value is written at once, before any step. It is the remembered 0, not a new
    // reading of the target, which stands at 2 by now.
    tween.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f) << "back to the start value read on the first run";
    EXPECT_FALSE(tween.IsComplete());
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenControlTest, RestartWaitsForTheDelayAgain) {
    Tween tween = Float(1.0f, 1.0f).SetDelay(0.5f).SetAutoKill(false);
    // Half of this step is spent on the delay and half on moving. After the restart the first 0.25
    // falls within the delay again, and the next 0.5 uses up its rest and moves for 0.25.
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    tween.Restart();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenControlTest, RewindRestoresTheStartAndStaysPaused) {
    value = 3.0f;
    // From 3 to 7 the halfway value is 5. After the rewind a quarter of the way gives 3 + 4 * 0.25
    // = 4, which shows that the start was restored too.
    Tween tween = Float(7.0f, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    tween.Rewind();
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    tween.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 4.0f);
}

// The tween handle is not kept, as the manager owns the running tween and a handle merely refers
// to it.
TEST_F(TweenControlTest, RestartLoopsBeginAgainFromTheStart) {
    int steps = 0;
    Float(1.0f, 1.0f).SetLoops(3).OnStepComplete([&] { ++steps; });
    Step(1.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(steps, 1);
    // Now at 2.5, halfway through the third loop. Two loops have ended, yet completion waits for
    // the last one.
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(completions, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControlTest, YoyoLoopsPlayBackwardsOnOddLoops) {
    Float(1.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    Step(0.75f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f) << "0.25 s into the way back";
    Step(0.75f);
    // A yoyo with an even number of loops ends where it began, so the tween completes at 0 and not
    // at its end value.
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControlTest, InfiniteLoopsNeverCompleteUntilTold) {
    Tween tween = Float(1.0f, 0.5f).SetLoops(-1);
    // 41 steps of 0.25 make 10.25 s, and at 0.5 s per loop that is 20 whole loops and half of the
    // next. Ending mid-loop lets the value 0.5 show the position within a loop.
    for (int i = 0; i < 41; ++i)
        Step(0.25f);  // 20.5 loops
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(tween.CompletedLoops(), 20);
    EXPECT_FLOAT_EQ(value, 0.5f);
    tween.Complete();  // ends the loop in progress
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenControlTest, DefaultHandleIsInactiveAndIgnoresEverything) {
    Tween none;
    EXPECT_FALSE(none.IsActive());
    // Setters on an empty handle must still return something chainable, and the controls must do
    // nothing. The duration reads as 0.
    none.SetDelay(1.0f).SetLoops(2).Play();
    none.Restart();
    none.Kill(true);
    EXPECT_FLOAT_EQ(none.Duration(), 0.0f);
}

TEST_F(TweenControlTest, HandleToAFreedSlotDoesNotReachTheTweenReusingIt) {
    Tween first = Float(1.0f, 0.25f);
    Step(0.25f);  // completes and frees the slot
    float other = 0.0f;
    // Created after the first tween has freed its slot, so it can take that slot over. The old
    // handle must notice that its tween is gone, or the calls below would kill or pause this one.
    Tween second =
        tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    first.Kill();
    first.Pause();
    Step(0.5f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(other, 0.5f);
}

TEST_F(TweenControlTest, SetDelayAfterTheStartIsRefusedWithAWarning) {
    LogCapture log;
    Tween tween = Float(1.0f, 1.0f);
    Step(0.25f);
    // The refused delay leaves the running tween untouched: it keeps moving and reaches 0.5 after
    // two steps of 0.25.
    tween.SetDelay(5.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(log.ContainsSubstring("SetDelay after the tween started"));
}

}  // namespace
}  // namespace engine
