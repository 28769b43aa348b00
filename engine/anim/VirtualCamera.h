#pragma once
// VirtualCamera: a camera rig that decides where the main camera stands. Each frame, after the
// game's updates, it places a camera state behind its follow target (body stage), keeps its own
// look rotation (aim stage), adds shake noise (noise stage) and writes the result to the main
// Camera. Extensions on the same object may rewrite the state after each stage (a height lock,
// say). Time scale 0 freezes damping and noise, as a paused game should look.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace engine {

class Camera;
class Transform;
class VirtualCamera;

// The stages of one rig update, in order.
enum class CameraStage { Body, Aim, Noise, Finalize };

// What the rig is about to show. Extensions may change any of it.
struct CameraState {
    glm::vec3 rawPosition{0.0f};
    glm::quat rawOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

// A component on the rig's object that hooks into its stages.
class CameraExtension : public Component {
public:
    virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                           float deltaTime) = 0;
};

struct VirtualCameraConfig {
    // The object followed; empty: the rig stays where its object stands.
    SceneRef<Transform> follow;
    // World-space offset of the camera from the follow target, metres.
    glm::vec3 followOffset{0.0f, 8.0f, -12.6f};
    // Seconds over which about two thirds of a gap to the target is closed; 0 = rigid.
    float damping = 0.0f;
    // Lens: vertical field of view in degrees.
    float fieldOfView = 60.0f;
    // Shake: amplitude in metres (0 = still) and how fast it wobbles, Hz.
    float noiseAmplitude = 0.0f;
    float noiseFrequency = 12.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(VirtualCameraConfig, follow, followOffset, damping,
                                                fieldOfView, noiseAmplitude, noiseFrequency)
};

class VirtualCamera final : public Component, public VirtualCameraConfig {
public:
    using Config = VirtualCameraConfig;

    // The state written to the main camera by the last update.
    const CameraState& state() const { return m_state; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void RunExtensions(const std::vector<CameraExtension*>& extensions, CameraStage stage, float deltaTime);

    CameraState m_state;
    bool m_placed = false;
};

}  // namespace engine
