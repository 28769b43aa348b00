/*
 * Checks the engine's rotation, angle and smoothing helpers against known directions and values.
 * Angles are in degrees, forward is +Z, and a positive yaw turns forward towards +X. Rotations are
 * compared by what they do to a vector or by the angle between them, within a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace {
using namespace engine::math;

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, LookRotationPointsForwardAlongDirection) {
    struct Case {
        glm::vec3 dir;
    } cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{-1, 0, 0}},      {{0, 0, -1}},
                 {{1, 0, 1}}, {{0, 1, 0}}, {{0.3f, -0.5f, 2}}};
    // Not all inputs have unit length, so the expected vector is normalized; (0, 1, 0) lies along
    // the up axis, where up gives no sideways hint.
    for (const auto& c : cases) {
        glm::quat q = LookRotation(c.dir);
        ExpectVec(q * kForward, glm::normalize(c.dir));
    }
    ExpectVec(LookRotation({1, 0, 0}) * kRight, {0, 0, -1});  // turning right keeps up up
    // A zero direction has no heading, so forward must stay unchanged.
    ExpectVec(LookRotation({0, 0, 0}) * kForward, kForward);
}

TEST(MathTest, EulerRoundTripsAndYawTurnsForwardToRight) {
    ExpectVec(Euler(0, 90, 0) * kForward, {1, 0, 0});
    ExpectVec(Euler(90, 0, 0) * kForward, {0, -1, 0});  // positive pitch looks down
    const glm::vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 180, 0}, {350, 5, 90}};
    for (const auto& a : angles) {
        glm::quat q = Euler(a);
        // Compares rotations instead of angles, since different triples can mean the same turn,
        // such as yaw 270 and -90.
        glm::quat back = Euler(EulerAngles(q));
        EXPECT_LT(Angle(q, back), 0.01f) << a.x << "," << a.y << "," << a.z;
    }
}

TEST(MathTest, RotateTowardsAndMoveTowardsStopAtTheTarget) {
    glm::quat from = kIdentity, to = Euler(0, 90, 0);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 30), from), 30.0f, 0.01f);
    EXPECT_LT(Angle(RotateTowards(from, to, 120), to), 0.01f);
    ExpectVec(MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 3), {3, 0, 0});
    ExpectVec(MoveTowards(glm::vec3(0), glm::vec3(1, 0, 0), 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
    // Takes the short way across 0: 10 - 350 = -340, which wraps to 20.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 300; ++i) {
        // v carries the speed from one call to the next, so it must outlive the loop body.
        x = SmoothDamp(x, 10.0f, v, 0.3f, 1000.0f, 1.0f / 60);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    glm::vec3 vel(0), p(0);
    for (int i = 0; i < 300; ++i)
        p = SmoothDamp(p, glm::vec3(0, 0, 5), vel, 0.2f, 2.0f, 1.0f / 60);
    // Capped at speed 2, the 5 units take at least 2.5 s of the 5 s simulated.
    ExpectVec(p, {0, 0, 5}, 1e-2f);
}

TEST(MathTest, SignedAngleAroundUp) {
    EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(kForward, -kRight, kUp), -90.0f, 1e-3f);
    EXPECT_NEAR(Angle(kForward, -kForward), 180.0f, 1e-3f);
}

}  // namespace
