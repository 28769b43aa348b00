// Rigidbody motion under the fixed step: gravity, forces, impulses, drag, constraints, kinematic
// following, and the time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    engine::Rigidbody* Body(const glm::vec3& position) {
        auto* c = Sphere("Body", position, 0.5f);
        return c->gameObject().AddComponent<engine::Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityStepByStep) {
    auto* rb = Body({0, 100, 0});
    const int n = 50;
    Steps(n);
    // Semi-implicit Euler: v_k = -g k dt, y_n = y_0 - g dt² n (n + 1) / 2.
    const double g = 9.81, dt = 0.02;
    const double expectedY = 100.0 - g * dt * dt * n * (n + 1) / 2.0;
    EXPECT_NEAR(rb->transform().position().y, expectedY, 1e-3);
    EXPECT_NEAR(rb->velocity().y, -g * dt * n, 1e-3);
    EXPECT_EQ(world.StepCount(), static_cast<std::uint64_t>(n));
}

TEST_F(RigidbodyTest, PausedGameStepsNothingAndTimeScaleSetsTheStepRate) {
    auto* rb = Body({0, 100, 0});
    engine.time().SetTimeScale(0);
    engine.RunFrames(60, 1.0 / 60.0);
    EXPECT_EQ(world.StepCount(), 0u);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 100.0f);

    engine.time().SetTimeScale(0.5f);
    engine.RunFrames(60, 1.0 / 60.0);  // 0.5 s of game time at 50 Hz
    EXPECT_EQ(world.StepCount(), 25u);
    engine.time().SetTimeScale(1);
    engine.RunFrames(60, 1.0 / 60.0);
    EXPECT_EQ(world.StepCount(), 75u);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRules) {
    struct Case {
        engine::ForceMode mode;
        float mass;
        glm::vec3 push;
        glm::vec3 expectedVelocity;
    };
    const std::vector<Case> cases = {
        {engine::ForceMode::Impulse, 2.0f, {4, 0, 0}, {2, 0, 0}},         // J / m
        {engine::ForceMode::VelocityChange, 2.0f, {4, 0, 0}, {4, 0, 0}},  // mass ignored
        {engine::ForceMode::Force, 2.0f, {100, 0, 0}, {1, 0, 0}},         // F / m * dt over one step
        {engine::ForceMode::Acceleration, 2.0f, {100, 0, 0}, {2, 0, 0}},  // a * dt
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        auto* rb = Body({static_cast<float>(i++) * 10.0f, 0, 0});
        rb->useGravity = false;
        rb->mass = c.mass;
        Steps(1);
        rb->AddForce(c.push, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-4f);
        Steps(1);  // continuous forces last one step only
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-4f);
    }
}

TEST_F(RigidbodyTest, DragDecaysVelocityExponentially) {
    auto* rb = Body({0, 0, 0});
    rb->useGravity = false;
    rb->drag = 1.0f;
    rb->SetVelocity({10, 0, 0});
    Steps(50);  // 1 s
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::exp(-1.0f), 0.01f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    auto* rb = Body({0, 10, 0});
    rb->freezePositionY = true;
    rb->SetVelocity({1, 0, 0});
    rb->SetAngularVelocity({0, 3, 0});
    rb->freezeRotationY = true;
    Steps(50);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 10.0f);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::abs(rb->transform().rotation().w), 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndMovePosition) {
    auto* rb = Body({0, 5, 0});
    rb->isKinematic = true;
    Steps(20);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 5.0f);  // no gravity on kinematic bodies
    rb->MovePosition({3, 5, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(rb->transform().position().x, 3.0f);
    auto hit = world.Raycast({0, 5, 0}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    // Switching to dynamic at run time hands it to the simulation.
    rb->isKinematic = false;
    Steps(10);
    EXPECT_LT(rb->transform().position().y, 5.0f);
}

TEST_F(RigidbodyTest, DynamicBodyRestsOnAStaticFloorAndIsPushedByAKinematicWall) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* rb = Body({0, 0.5f, 0});
    Steps(50);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    auto* wall = Box("Wall", {-1.0f, 0.5f, 0}, {0.5f, 1, 4});
    Kinematic(wall);
    for (int i = 0; i < 50; ++i) {
        wall->transform().SetPosition(wall->transform().position() + glm::vec3(0.04f, 0, 0));
        Steps(1);
    }
    // The wall's face ends at x = -1 + 2 + 0.25 = 1.25; the ball (radius 0.5) is ahead of it.
    EXPECT_GT(rb->transform().position().x, 1.6f);
}

TEST_F(RigidbodyTest, MovedByCodeIsTeleportedKeepingVelocity) {
    auto* rb = Body({0, 0, 0});
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->transform().SetPosition({50, 0, 0});
    Steps(50);
    EXPECT_NEAR(rb->transform().position().x, 51.0f, 1e-3f);
}

// A body on a child object goes where its parent takes it, however the steps in between went: here
// a rotation the body asked for wins its step (the parent's move before it is given up, as for
// any pending move), and the parent's next move must still reach the body.
TEST_F(RigidbodyTest, ABodyOnAChildFollowsItsParentsMoveAfterAStepOfItsOwnMove) {
    auto* parent = Make("Parent", {0, 0, 0});
    auto* c = Sphere("Child", {0, 0, 0}, 0.5f);
    c->transform().SetParent(&parent->transform(), false);
    auto* rb = c->gameObject().AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    Steps(1);
    parent->transform().SetPosition({10, 0, 0});
    rb->MoveRotation(engine::math::Euler(0, 90, 0));
    Steps(1);
    EXPECT_NEAR(c->transform().position().x, 0.0f, 1e-3f);  // the body's own move took the step
    parent->transform().SetPosition({20, 0, 0});
    Steps(1);
    EXPECT_NEAR(c->transform().position().x, 10.0f, 1e-3f);
}

TEST_F(RigidbodyTest, NonFinitePoseIsLoggedAndIgnoredUntilFixed) {
    auto* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    Kinematic(ball);
    Steps(1);
    engine::LogCapture capture;
    const float nan = std::nanf("");
    ball->transform().SetPosition({nan, 0, 0});
    Steps(3);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.ContainsSubstring("'Ball' has a non-finite position"));
    EXPECT_TRUE(world.Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f).has_value());  // still at its last good pose
    ball->transform().SetPosition({3, 0, 0});
    auto hit = world.Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

TEST_F(RigidbodyTest, ColliderWithoutAnyFinitePoseYetWaitsForOne) {
    engine::LogCapture capture;
    auto* ball = Sphere("Ball", {std::nanf(""), 0, 0}, 0.5f);
    Kinematic(ball);
    Steps(3);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(world.Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f).has_value());
    ball->transform().SetPosition({3, 0, 0});
    Steps(1);
    auto hit = world.Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
