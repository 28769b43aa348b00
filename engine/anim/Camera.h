#pragma once
// Camera: the lens through which the world is seen. It sits on the camera object and looks along
// the object's +Z axis (+X right, +Y up on screen). The client draws with it and the game asks it
// what the player can see (zombies spawn outside the view). The host writes the screen's aspect.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct CameraConfig {
    // Vertical field of view in degrees (typically 40..70).
    float fieldOfView = 60.0f;
    // Width over height of the screen; portrait phones are below 1. Written by the host.
    float aspect = 9.0f / 16.0f;
    // Near and far clip distances in metres.
    float nearClip = 0.3f;
    float farClip = 500.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CameraConfig, fieldOfView, aspect, nearClip, farClip)
};

class Camera final : public Component, public CameraConfig {
public:
    using Config = CameraConfig;

    // The camera the player looks through: the enabled one tagged "MainCamera", else the first
    // enabled camera; null when there is none.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

    // World to camera space (camera looks along +Z in that space).
    glm::mat4 WorldToCameraMatrix() const;
    // Viewport coordinates of a world point: x and y run 0..1 across the view (0,0 bottom left),
    // z is the depth in metres along the camera's forward axis (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& point) const;
    // In view when 0 <= x <= 1, 0 <= y <= 1 and the point is in front of the camera.
    bool IsInView(const glm::vec3& point) const;

    // The same projection for a lens at any pose (for views with no camera object).
    static glm::vec3 WorldToViewportPoint(const CameraConfig& lens, const glm::vec3& position,
                                          const glm::quat& rotation, const glm::vec3& point);

private:
    // Enabled cameras in the order they were enabled.
    static inline std::vector<Camera*> s_enabled;
};

}  // namespace engine
