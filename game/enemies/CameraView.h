#pragma once
// The view test of the level's camera: a perspective frustum placed at a transform that looks
// along its +Z axis. The spawner keeps zombies out of it. The transform is read at every test, so
// a camera that follows the soldier is seen where it is now.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace game {

struct CameraLens {
    // Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    // Width over height of the screen (portrait phones are below 1).
    float aspect = 9.0f / 16.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CameraLens, fieldOfView, aspect)
};

// Viewport coordinates of a world point: x and y run 0..1 across the view (0,0 bottom left), z is
// the depth in metres along the camera's forward axis (negative behind it).
glm::vec3 WorldToViewportPoint(const CameraLens& lens, const glm::vec3& cameraPosition,
                               const glm::quat& cameraRotation, const glm::vec3& point);

// In view when 0 <= x <= 1, 0 <= y <= 1 and the depth is positive.
bool IsInView(const CameraLens& lens, const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
              const glm::vec3& point);

}  // namespace game
