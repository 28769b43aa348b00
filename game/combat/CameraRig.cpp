/*
 * Small, independent camera behaviours that share no state and do not call each other. One places
 * its object above the soldier each LateUpdate, and one overrides the height when the virtual
 * camera calls it back. The other two act on demand: one toggles an animator state, the other
 * resolves references with a fallback.
 */
#include "game/combat/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/GameFSM.h"
#include "game/core/GameManager.h"

namespace game {

void FollowPlayer::LateUpdate() {
    GameManager* manager = GameManager::Instance();
    // Without a manager, a state controller or a running level, the target keeps the last position
    // it was given.
    if (!manager || !manager->GameStateController() ||
        manager->GameStateController()->CurrentGameState != GameState::IN_GAME)
        return;
    PlayerStateMachine* soldier = PlayerStateMachine::Instance();
    if (!soldier)
        return;
    transform().SetPosition(soldier->transform().position() + glm::vec3(0.0f, 10.0f, 0.0f));
}

void LockCameraY::PostPipelineStageCallback(engine::VirtualCamera& /*camera*/, engine::CameraStage stage,
                                            engine::CameraState& state, float /*deltaTime*/) {
    // Only y is replaced, and only at this stage, so x and z stay as the rig computed them.
    if (stage == engine::CameraStage::Body)
        state.rawPosition.y = m_YPosition;
}

void CameraSwitcher::Awake() {
    camState = CameraState::World;
    animator = GetComponent<engine::Animator>();
}

void CameraSwitcher::SwitchCamera() {
    // The state must flip before the action, which picks the animation from it. Awake sets World
    // without playing anything, so the first switch goes to Player.
    camState = camState == CameraState::World ? CameraState::Player : CameraState::World;
    UpdateCameraAction();
}

void CameraSwitcher::UpdateCameraAction() {
    if (engine::Animator* a = animator.Get())
        a->Play(camState == CameraState::Player ? "PlayerCamera" : "WorldCamera");
}

}  // namespace game

namespace game {

engine::Camera* CameraController::Camera() const {
    return camera.Get() ? camera.Get() : engine::Camera::Main();
}

engine::GameObject* CameraController::AudioListener() const {
    if (audioListener.Get())
        return audioListener.Get();
    // This is the configured camera if there is one, so the listener falls back to that before the
    // main camera.
    engine::Camera* main = Camera();
    return main ? &main->gameObject() : nullptr;
}

}  // namespace game
