// The camera's view test, the main-camera choice, and the rig that places it: following with an
// offset, extensions rewriting a stage, shake noise and the lens it hands on.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Camera.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/Engine.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The scene below is a reference taken from this engine, so the engine has to stay declared
    // first: members are built in declaration order.
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("view");
};

TEST_F(CameraTest, ViewportMapsTheCentreToTheMiddleTheEdgesToZeroAndOneAndBehindToNegativeDepth) {
    auto* go = scene.CreateGameObject("Main Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    const glm::vec3 centre = cam->WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-5f);
    // The top edge of a 60 degree view, 10 m out, is tan(30) * 10 m up; the right edge is that
    // times the portrait aspect across.
    const float up = std::tan(glm::radians(30.0f)) * 10;
    EXPECT_NEAR(cam->WorldToViewportPoint({0, up, 10}).y, 1.0f, 1e-4f);
    // Ten metres out the visible half-height is 5.77 m, and times the default aspect of 9/16 that
    // leaves a half-width of 3.25 m. This is why x = 10 is out of view below until the aspect
    // becomes 2, which widens the half-width to 11.5 m.
    EXPECT_NEAR(cam->WorldToViewportPoint({up * 9 / 16, 0, 10}).x, 1.0f, 1e-4f);
    EXPECT_TRUE(cam->IsInView({0, 0, 10}));
    EXPECT_FALSE(cam->IsInView({0, 0, -10}));
    EXPECT_FALSE(cam->IsInView({10, 0, 10})) << "beyond the narrow portrait width";
    cam->aspect = 2.0f;
    EXPECT_TRUE(cam->IsInView({10, 0, 10})) << "a landscape screen sees it";

    // Moved and turned: the view goes with the object.
    go->transform().SetPositionAndRotation({0, 18, -12}, glm::quat(glm::radians(glm::vec3(90, 0, 0))));
    // A pitch of 90 degrees turns forward from +z to straight down, so this point lies on the view
    // axis, 18 m from the camera.
    EXPECT_TRUE(cam->IsInView({0, 0, -12})) << "straight below";
    // The origin is 12 m off that axis, while the half-height at 18 m is only tan(30) * 18 = 10.4
    // m.
    EXPECT_FALSE(cam->IsInView({0, 0, 0}));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCameraElseTheFirstEnabled) {
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    auto* other = scene.CreateGameObject("Minimap")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), other);
    auto* go = scene.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    auto* main = go->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), main);
    // Deactivating the object is enough to drop its camera from the choice, though the component
    // itself was never disabled. The untagged camera takes over again.
    go->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

// Pins the height after the body stage and counts the stages it sees.
class HeightLock final : public engine::CameraExtension {
public:
    void PostPipelineStageCallback(engine::VirtualCamera&, engine::CameraStage stage,
                                   engine::CameraState& state, float) override {
        // The hook runs for each stage, so the height is written only on the body stage; x and z
        // keep what the rig worked out.
        if (stage == engine::CameraStage::Body)
            state.rawPosition.y = 10.0f;
        ++stages;
    }
    int stages = 0;
};

// Adds a tagged main camera, a target at the origin and a rig that follows it. The tests move the
// target or change the rig, run frames, then read the result from the camera's own transform,
// which they never write themselves.
class RigTest : public CameraTest {
protected:
    void SetUp() override {
        auto* camGo = scene.CreateGameObject("Main Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<engine::Camera>();
        target = scene.CreateGameObject("Target");
        rigGo = scene.CreateGameObject("Rig");
        rigGo->transform().SetEulerAngles({55, 0, 0});
        rig = rigGo->AddComponent<engine::VirtualCamera>();
        rig->follow.Set(&target->transform());
        // Added to the target's position without being turned by the rig's 55 degree pitch: a
        // target at (5, 10, 3) puts the camera at (5, 18, -9).
        rig->followOffset = {0, 8, -12};
    }
    engine::Camera* cam = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* rigGo = nullptr;
    engine::VirtualCamera* rig = nullptr;
};

TEST_F(RigTest, TheMainCameraStandsAtTheTargetPlusTheOffsetWithTheRigsLookAndLens) {
    target->transform().SetPosition({5, 10, 3});
    rig->fieldOfView = 45.0f;
    engine.RunFrames(1, 1.0 / 60);
    const glm::vec3 at = cam->transform().position();
    EXPECT_NEAR(glm::distance(at, glm::vec3(5, 18, -9)), 0.0f, 1e-4f);
    // One rotation times the inverse of the other is the identity when they agree, so the angle
    // left over is the difference between them.
    EXPECT_NEAR(glm::angle(cam->transform().rotation() * glm::inverse(rigGo->transform().rotation())), 0.0f,
                1e-4f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);

    // An extension rewrites the height after the body stage; it sees all four stages.
    auto* lock = rigGo->AddComponent<HeightLock>();
    // Without the extension the height would be 30 + 8 = 38; the lock makes it 10 and leaves x and
    // z following the target.
    target->transform().SetPosition({-2, 30, 0});
    engine.RunFrames(1, 1.0 / 60);
    EXPECT_NEAR(glm::distance(cam->transform().position(), glm::vec3(-2, 10, -12)), 0.0f, 1e-4f);
    // The extension joined after the first frame, so the count covers exactly one update.
    EXPECT_EQ(lock->stages, 4);
}

TEST_F(RigTest, DampingClosesTheGapOverTimeAndAPausedGameHoldsTheCamera) {
    rig->damping = 0.5f;
    engine.RunFrames(1, 1.0 / 60);  // the first update snaps
    EXPECT_NEAR(cam->transform().position().z, -12.0f, 1e-4f);
    target->transform().SetPosition({0, 0, 10});
    engine.RunFrames(1, 1.0 / 60);
    const float afterOne = cam->transform().position().z;
    EXPECT_GT(afterOne, -12.0f);
    EXPECT_LT(afterOne, -11.0f) << "one frame closes only a little of a 10 m gap";
    engine.RunFrames(180, 1.0 / 60);
    EXPECT_NEAR(cam->transform().position().z, -2.0f, 0.05f);

    target->transform().SetPosition({0, 0, 30});
    // With the scale at 0 frames still run but game time stands still. Otherwise the camera would
    // set off towards z = 30 - 12 = 18.
    engine.time().SetTimeScale(0.0f);
    engine.RunFrames(30, 1.0 / 60);
    EXPECT_NEAR(cam->transform().position().z, -2.0f, 0.05f);
}

TEST_F(RigTest, NoiseShakesTheCameraAcrossTheViewWithinItsAmplitudeAndStopsWhenCleared) {
    rig->noiseAmplitude = 0.5f;
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrames(1, 1.0 / 60);
        const glm::vec3 off = cam->transform().position() - glm::vec3(0, 8, -12);
        largest = std::max(largest, glm::length(off));
        // The shake moves along two axes by up to 0.5 each, so the furthest it can reach is the
        // diagonal, 0.5 * sqrt(2) = 0.71. Measuring from the fixed unshaken position also shows
        // that offsets don't add up from frame to frame.
        EXPECT_LE(glm::length(off), 0.5f * std::sqrt(2.0f) + 1e-4f);
        // Across the view only: no movement along the look direction.
        EXPECT_NEAR(glm::dot(off, rigGo->transform().forward()), 0.0f, 1e-4f);
    }
    // Guards against a pass with no shake at all, since a still camera would meet both limits in
    // the loop.
    EXPECT_GT(largest, 0.2f);
    rig->noiseAmplitude = 0.0f;
    engine.RunFrames(1, 1.0 / 60);
    EXPECT_NEAR(glm::distance(cam->transform().position(), glm::vec3(0, 8, -12)), 0.0f, 1e-4f);
}

}  // namespace
