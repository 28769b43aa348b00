/*
 * Checks the values that EaseValue returns for the easing curves. A table of points drives one
 * parameterized test that pins single values, while the plain tests check properties shared by
 * many curves: the end points, clamping of progress and symmetry. EaseName goes into most failure
 * messages, because a loop or table over curves would otherwise not say which one failed. No test
 * keeps state for another, so they can run in any order.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// This list is kept by hand and nothing here ties it to the enum. A curve added to Ease gets no
// end point or clamping check until it is added here too.
const std::vector<Ease> kAllEases = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// One row of the table: at progress t the curve must give expected, within 1e-5. For OutQuad at
// 0.25 that is 1 - 0.75 * 0.75 = 0.4375, and InBounce at 0.5 mirrors OutBounce, 1 - 0.765625 =
// 0.234375.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

class EaseAtPoint : public testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtPoint, MatchesTheCurve) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << " at " << p.t;
}

// Expected values worked out by hand from the textbook curves.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseAtPoint,
    testing::Values(EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InSine, 0.5f, 0.2928932f},
                    EasePoint{Ease::OutSine, 0.5f, 0.7071068f}, EasePoint{Ease::InQuad, 0.5f, 0.25f},
                    EasePoint{Ease::OutQuad, 0.5f, 0.75f}, EasePoint{Ease::OutQuad, 0.25f, 0.4375f},
                    EasePoint{Ease::InOutQuad, 0.25f, 0.125f}, EasePoint{Ease::InOutQuad, 0.75f, 0.875f},
                    EasePoint{Ease::InCubic, 0.5f, 0.125f}, EasePoint{Ease::OutCubic, 0.5f, 0.875f},
                    EasePoint{Ease::InOutCubic, 0.25f, 0.0625f}, EasePoint{Ease::InOutCubic, 0.75f, 0.9375f},
                    EasePoint{Ease::InQuint, 0.5f, 0.03125f}, EasePoint{Ease::OutQuint, 0.5f, 0.96875f},
                    EasePoint{Ease::InOutQuint, 0.25f, 0.015625f}, EasePoint{Ease::InExpo, 0.5f, 0.03125f},
                    EasePoint{Ease::OutCirc, 0.5f, 0.8660254f}, EasePoint{Ease::InBack, 0.5f, -0.0876975f},
                    EasePoint{Ease::OutBack, 0.5f, 1.0876975f}, EasePoint{Ease::OutBounce, 0.2f, 0.3025f},
                    EasePoint{Ease::OutBounce, 0.5f, 0.765625f}, EasePoint{Ease::OutBounce, 0.9f, 0.988125f},
                    EasePoint{Ease::InBounce, 0.5f, 0.234375f}));

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease ease : kAllEases) {
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << EaseName(ease);
    }
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    for (Ease ease : kAllEases) {
        // Exact equality works here because clamped progress gives the same input, so no rounding
        // can differ between the two calls.
        EXPECT_EQ(EaseValue(ease, -0.5f), EaseValue(ease, 0.0f)) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.5f), EaseValue(ease, 1.0f)) << EaseName(ease);
    }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    const Ease inOut[] = {Ease::InOutSine,  Ease::InOutQuad,  Ease::InOutCubic,
                          Ease::InOutQuart, Ease::InOutQuint, Ease::InOutExpo,
                          Ease::InOutCirc,  Ease::InOutBack,  Ease::InOutBounce};
    for (Ease ease : inOut) {
        EXPECT_NEAR(EaseValue(ease, 0.5f), 0.5f, 1e-5f) << EaseName(ease);
        for (float t : {0.1f, 0.2f, 0.35f}) {
            // Symmetry means the values at t and 1 - t add up to 1, as InOutQuad gives 0.125 at
            // 0.25 and 0.875 at 0.75. The tolerance is wider than elsewhere since two rounded
            // results and a rounded 1 - t are added.
            EXPECT_NEAR(EaseValue(ease, t) + EaseValue(ease, 1.0f - t), 1.0f, 1e-4f)
                << EaseName(ease) << " at " << t;
        }
    }
}

TEST(Ease, OutBackOvershootsByAboutTenPercent) {
    float peak = 0.0f;
    // Samples 1001 points, both ends included, which is fine enough to find the peak well within
    // the 0.005 tolerance.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, EaseValue(Ease::OutBack, static_cast<float>(i) / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);
}

}  // namespace
}  // namespace engine
