// Value tweens: what they write, when, and with which time.
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// Each test gets a fresh fixture, so value starts at 0 and no tween carries over. Time moves just
// when a test calls Advance, whose first argument is scaled time and whose second is unscaled
// time, so results never depend on a clock.
class TweenTest : public testing::Test {
protected:
    // The start value isn't passed in: the tween reads it through the getter. Linear easing makes
    // an expected value the plain fraction of elapsed time, and returning the handle lets a test
    // chain more settings or replace the ease.
    Tween Float(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    TweenManager tweens;
    float value = 0.0f;
};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    tweens.Advance(0.5f, 0.5f);
    // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, WritesEasedValuesAndEndsExactlyOnTheEndValue) {
    Tween tween = Float(10.0f, 2.0f).SetEase(Ease::InQuad);
    tweens.Advance(1.0f, 1.0f);
    // The second SetEase replaces the linear one from Float. One of two seconds is progress 0.5,
    // so InQuad gives 0.5^2 * 10 = 2.5.
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(tween.Elapsed(), 1.0f);
    tweens.Advance(1.5f, 1.5f);  // overshooting the end clamps to it
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive()) << "auto-kill is on by default";
    // The finished tween leaves the manager, yet its handle can still be asked and answers that it
    // is inactive.
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    int writes = 0;
    // Counting updates shows writes that value alone would hide, such as writing 0 over 0.
    Float(10.0f, 1.0f).SetDelay(0.5f).OnUpdate([&] { ++writes; });
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(writes, 0) << "nothing is written during the delay";
    value = 4.0f;  // something else moved the value meanwhile
    // The two quarter seconds use up the delay exactly, so the tween stands at progress 0 and
    // takes 4 as its start.
    tweens.Advance(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    tweens.Advance(0.5f, 0.5f);
    // Halfway from 4 to 10 is 4 + 0.5 * 6 = 7. A start read at creation would give 5 here.
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, CallbacksFireOnceEachInOrder) {
    std::vector<std::string> events;
    // Without auto-kill the finished tween stays in the manager, so a callback that wrongly
    // repeated would have the chance to do so.
    Float(1.0f, 0.5f)
        .SetAutoKill(false)
        .OnStart([&] { events.push_back("start"); })
        .OnStepComplete([&] { events.push_back("step"); })
        .OnComplete([&] { events.push_back("complete"); });
    // The tween ends on the second step, and the other eight run past its end.
    for (int i = 0; i < 10; ++i)
        tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "complete"}));
}

TEST_F(TweenTest, ZeroTimeScaleStopsScaledTweensButNotUnscaledOnes) {
    float unscaledValue = 0.0f;
    int scaledWrites = 0;
    Float(1.0f, 1.0f).OnUpdate([&] { ++scaledWrites; });
    tweens.To([&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // Scaled time stands still while unscaled time runs 0.5 + 0.25 = 0.75 seconds. SetUpdate(true)
    // is what ties the second tween to the unscaled argument.
    tweens.Advance(0.0f, 0.5f);
    tweens.Advance(0.0f, 0.25f);
    EXPECT_EQ(scaledWrites, 0);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(unscaledValue, 0.75f);
    // The roles are swapped: now just the scaled tween moves.
    tweens.Advance(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(unscaledValue, 0.75f) << "an unscaled tween ignores scaled time";
}

// The tween lasts one second, so elapsed is also its progress from start to end.
struct CounterCase {
    int start;
    int end;
    float elapsed;
    int expected;
};

class CounterRounding : public testing::TestWithParam<CounterCase> {};

TEST_P(CounterRounding, WritesTheEasedValueRoundedToNearest) {
    const CounterCase& c = GetParam();
    // This suite doesn't derive from TweenTest, so it needs a manager of its own.
    TweenManager tweens;
    int counter = c.start;
    tweens.To([&] { return counter; }, [&](int v) { counter = v; }, c.end, 1.0f).SetEase(Ease::Linear);
    tweens.Advance(c.elapsed, c.elapsed);
    EXPECT_EQ(counter, c.expected);
}

// The fractions are exact in binary, so 1.5 and -1.5 are true ties and not values that merely lie
// close to one. Truncation would fail the second case, where 0.75 must become 1.
INSTANTIATE_TEST_SUITE_P(Counters, CounterRounding,
                         testing::Values(CounterCase{0, 3, 0.125f, 0},    // 0.375
                                         CounterCase{0, 3, 0.25f, 1},     // 0.75
                                         CounterCase{0, 3, 0.5f, 2},      // 1.5: halves round away from 0
                                         CounterCase{0, 3, 0.75f, 2},     // 2.25
                                         CounterCase{0, -3, 0.5f, -2},    // -1.5
                                         CounterCase{100, 0, 0.25f, 75},  // counting down
                                         CounterCase{0, 3, 1.0f, 3}));

TEST_F(TweenTest, VectorsAndColoursMoveComponentWise) {
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec2 size{2.0f, 4.0f};
    tweens
        .To([&] { return position; }, [&](glm::vec3 v) { position = v; }, glm::vec3{4.0f, -2.0f, 8.0f}, 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4{1.0f, 0.0f, 0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return size; }, [&](glm::vec2 v) { size = v; }, glm::vec2{0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear);
    // One Advance moves all three tweens a quarter of the way: position.y goes 0 to -0.5, the
    // green channel 1 to 0.75 and size.x 2 to 1.5. These numbers are exact in binary, so the
    // comparisons need no tolerance.
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(position, glm::vec3(1.0f, -0.5f, 2.0f));
    EXPECT_EQ(colour, glm::vec4(1.0f, 0.75f, 0.75f, 0.75f));
    EXPECT_EQ(size, glm::vec2(1.5f, 3.0f));
}

TEST_F(TweenTest, RotationsSlerpAlongTheShorterArc) {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::quat rotation = glm::angleAxis(glm::radians(350.0f), up);
    const glm::quat end = glm::angleAxis(glm::radians(30.0f), up);  // 40 degrees away, through 0
    // The two quaternions have a negative dot product, cos(160 degrees), so interpolating them
    // without flipping one sign would take the 320 degree way round.
    tweens.To([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, end, 1.0f).SetEase(Ease::Linear);
    // A quarter of the 40 degrees is 10, and 350 + 10 is a full turn, hence the expected angle of
    // 0. The long way would be at 270.
    tweens.Advance(0.25f, 0.25f);
    const glm::vec3 forward = rotation * glm::vec3{0.0f, 0.0f, 1.0f};
    const glm::vec3 expected = glm::angleAxis(glm::radians(0.0f), up) * glm::vec3{0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(glm::distance(forward, expected), 0.0f, 1e-4f);
    tweens.Advance(0.75f, 0.75f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(rotation, end)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 5.0f;
    Float(2.0f, 1.0f).SetRelative();
    tweens.Advance(1.0f, 1.0f);
    // The end is 5 + 2. Taken as an absolute end, the 2 would pull the value down instead.
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, FromWritesTheGivenValueAtOnceAndReturnsToTheCurrentOne) {
    value = 5.0f;
    // From swaps the ends: the tween runs from the given 1 back to the 5 found in value, so
    // halfway is 1 + 0.5 * 4 = 3.
    Float(1.0f, 1.0f).From();
    EXPECT_FLOAT_EQ(value, 1.0f) << "written when From is called, before any advance";
    tweens.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, JumpHopsOverTheStraightPathAndLandsOnTheEnd) {
    // Height 2 and two hops in one second make each hop half a second long, while x and z move
    // evenly over the whole second.
    glm::vec3 position{0.0f, 1.0f, 0.0f};
    tweens
        .Jump([&] { return position; }, [&](glm::vec3 p) { position = p; }, glm::vec3{8.0f, 1.0f, 4.0f}, 2.0f,
              2, 1.0f)
        .SetEase(Ease::Linear);
    tweens.Advance(0.25f, 0.25f);  // top of the first hop
    // A quarter of the way along the path gives x = 2 and z = 1, and the hop's full height is
    // added to the path's y of 1.
    EXPECT_NEAR(position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(position.y, 3.0f, 1e-5f);
    EXPECT_NEAR(position.z, 1.0f, 1e-5f);
    tweens.Advance(0.25f, 0.25f);  // touching down between the hops
    EXPECT_NEAR(position.y, 1.0f, 1e-5f);
    tweens.Advance(0.125f, 0.125f);  // halfway up the second hop: 4 * 0.25 * 0.75 of the height
    EXPECT_NEAR(position.y, 1.0f + 2.0f * 0.75f, 1e-5f);
    tweens.Advance(0.375f, 0.375f);
    EXPECT_NEAR(glm::distance(position, glm::vec3(8.0f, 1.0f, 4.0f)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, DelayedCallFiresAfterItsSecondsOnce) {
    int calls = 0;
    tweens.DelayedCall(0.5f, [&] { ++calls; });
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    tweens.Advance(0.25f, 0.25f);
    // This extra step runs after the call has fired and would expose a second one.
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, ZeroDurationTweenEndsOnItsFirstStep) {
    int completions = 0;
    // With no duration there is no fraction of time to compute, so one small step must both write
    // the end value and complete the tween.
    Float(3.0f, 0.0f).OnComplete([&] { ++completions; });
    tweens.Advance(0.01f, 0.01f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace engine
