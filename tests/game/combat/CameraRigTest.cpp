// The level camera on the shipped content: it rests in the lobby, rides above the soldier at its
// locked height in play, shakes and flashes on hits, and zooms in on a win.
#include <gtest/gtest.h>

#include "engine/anim/Camera.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/combat/CameraEffect.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "support/GameFixture.h"

namespace {

using testing_support::GameFixture;
using testing_support::kFrameStep;

// Boots the shipped game to the lobby and resolves the camera, its effect, the rig beside that
// effect and the soldier. The pointers are borrowed from the running scene. A failed ASSERT in
// SetUp keeps the test body from running, so the tests use them without null checks.
class CameraRigTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToLobby());
        camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        effect = eng->scenes().FindObjectOfType<game::CameraEffect>();
        ASSERT_NE(effect, nullptr);
        rig = effect->GetComponent<engine::VirtualCamera>();
        ASSERT_NE(rig, nullptr);
        soldier = game::PlayerStateMachine::Instance();
        ASSERT_NE(soldier, nullptr);
    }
    // Adding 0.5 before the cast rounds to the nearest frame; plain truncation would lose a frame
    // whenever the division lands just under a whole number.
    void Seconds(double s) { eng->RunFrames(static_cast<int>(s / kFrameStep + 0.5), kFrameStep); }

    engine::Camera* camera = nullptr;
    game::CameraEffect* effect = nullptr;
    engine::VirtualCamera* rig = nullptr;
    game::PlayerStateMachine* soldier = nullptr;
};

TEST_F(CameraRigTest, RestsInTheLobbyThenFollowsTheSoldierAtItsLockedHeightInPlay) {
    const glm::vec3 lobbyView = camera->transform().position();
    EXPECT_TRUE(camera->IsInView(soldier->transform().position()));
    // The soldier is moved before the level starts, so a rig that already followed him would shift
    // the camera away from lobbyView.
    soldier->transform().SetPosition({6, 0.05f, 4});
    Seconds(1);
    EXPECT_NEAR(glm::distance(camera->transform().position(), lobbyView), 0.0f, 1e-3f)
        << "the follow target does not move outside play";

    game::GameManager::Instance()->StartLevel();
    Seconds(2);
    const glm::vec3 s = soldier->transform().position();
    const glm::vec3 c = camera->transform().position();
    EXPECT_NEAR(c.y, 18.0f, 1e-3f) << "height locked whatever the target's height";
    EXPECT_NEAR(c.x, s.x, 0.05f);
    // The camera trails 12.6 behind him on z. Only x and z depend on the soldier; y stays at 18.
    EXPECT_NEAR(c.z, s.z - 12.6f, 0.05f);
    EXPECT_TRUE(camera->IsInView(s));

    // Far across the arena he is still in view once the rig has caught up.
    soldier->transform().SetPosition({-15, 0.05f, 18});
    Seconds(2);
    EXPECT_TRUE(camera->IsInView(soldier->transform().position()));
    EXPECT_NEAR(camera->transform().position().x, -15.0f, 0.1f);
}

TEST_F(CameraRigTest, ShakeRunsAtFullStrengthUntilItsTimeAfterTheLastBlastThenStopsAtOnce) {
    const float strength = effect->_intensity;
    const float time = effect->_time;
    ASSERT_GT(strength, 0.0f);
    game::EventManager::Broadcast(game::Events::PlayerVibratedEvent);
    Seconds(0.1);
    game::EventManager::Broadcast(game::Events::PlayerVibratedEvent);
    // This samples 0.05 s before the second blast's period ends, which is 0.05 s after the first
    // one's would have. A shake that was not restarted would already read zero here.
    Seconds(time - 0.05);
    EXPECT_FLOAT_EQ(rig->noiseAmplitude, strength) << "the second blast restarted the full period";
    Seconds(0.1);
    EXPECT_FLOAT_EQ(rig->noiseAmplitude, 0.0f);
    // Zero amplitude alone could leave an offset drifting back, so the camera position must hold
    // still as well.
    const glm::vec3 still = camera->transform().position();
    Seconds(0.2);
    EXPECT_NEAR(glm::distance(camera->transform().position(), still), 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, AHurtFlashesTheOverlayFromFullToNothingOverItsDuration) {
    engine::Image* overlay = effect->_bloodOverlay.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);
    game::EventManager::Broadcast(game::Events::PlayerDamagedEvent);
    eng->Frame(kFrameStep);
    const float first = overlay->color.a;
    EXPECT_GT(first, 0.9f);
    // Half way through, the bounds are loose on purpose: the alpha must have dropped but still be
    // visible, whatever the exact fade curve.
    Seconds(effect->_appearDuration / 2);
    EXPECT_LT(overlay->color.a, first);
    EXPECT_GT(overlay->color.a, 0.2f);
    Seconds(effect->_appearDuration / 2 + 0.1);
    EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);
}

TEST_F(CameraRigTest, AWinHalvesTheFieldOfViewOverTwoSeconds) {
    const float start = camera->fieldOfView;
    game::EventManager::Broadcast(game::Events::LevelWinEvent);
    Seconds(1);
    // The zoom is linear: from a field of view of 60 it would be 45 after one second and 30 from
    // two seconds on.
    EXPECT_NEAR(camera->fieldOfView, start * 0.75f, start * 0.02f);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, start * 0.5f);
    Seconds(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, start * 0.5f) << "the zoom ends where it got to";
}

}  // namespace
