#pragma once
// The small pieces of the level's camera rig: the follow target that rides above the soldier, the
// height lock of the rig, the framing switch and the holder of the camera references.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Camera.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

// FollowPlayer: moves its own object, the rig's follow target, to 10 metres above the soldier,
// only while a level is being played (the camera rests in the lobby and the bunker).
class FollowPlayer final : public engine::Component {
public:
    void LateUpdate() override;
};

// LockCameraY: keeps the camera at one height whatever the follow target does, by rewriting the
// height after the rig's body stage.
struct LockCameraYConfig {
    // Camera height above the ground, metres.
    float m_YPosition = 10.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LockCameraYConfig, m_YPosition)
};

class LockCameraY final : public engine::CameraExtension, public LockCameraYConfig {
public:
    using Config = LockCameraYConfig;

    void PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage,
                                   engine::CameraState& state, float deltaTime) override;
};

// CameraSwitcher: toggles between the world and the player framing by playing the rig animator's
// state of that framing. Meant for a button; nothing in play calls it.
enum class CameraState { World = 0, Player = 1 };

struct CameraSwitcherConfig {
    // Configured, not read.
    engine::SceneRef<engine::GameObject> CamWorld;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CameraSwitcherConfig, CamWorld)
};

class CameraSwitcher final : public engine::Component, public CameraSwitcherConfig {
public:
    using Config = CameraSwitcherConfig;

    CameraState camState = CameraState::World;

    void Awake() override;
    void SwitchCamera();
    void UpdateCameraAction();

private:
    engine::Ref<engine::Animator> animator;
};

// CameraController: where the rest of the game finds the camera and the listener. Left empty in
// data (the camera lives in another scene than the level's rig), both are the main camera.
struct CameraControllerConfig {
    engine::SceneRef<engine::Camera> camera;
    engine::SceneRef<engine::GameObject> audioListener;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CameraControllerConfig, camera, audioListener)
};

class CameraController final : public engine::Component, public CameraControllerConfig {
public:
    using Config = CameraControllerConfig;

    engine::Camera* Camera() const;
    engine::GameObject* AudioListener() const;
};

// CameraRotation: settings of an orbiting camera; nothing moves by them.
struct CameraRotationConfig {
    float rotationSpeed = 1.0f;
    float radius = 5.0f;
    engine::SceneRef<engine::Transform> midpoint;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CameraRotationConfig, rotationSpeed, radius, midpoint)
};

class CameraRotation final : public engine::Component, public CameraRotationConfig {
public:
    using Config = CameraRotationConfig;
};

}  // namespace game
