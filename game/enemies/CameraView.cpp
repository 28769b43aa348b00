/*
 * Turns a world point into the camera's own space and projects it onto a 0..1 screen, where the
 * view test is a plain range check.
 */
#include "game/enemies/CameraView.h"

#include <cmath>

namespace game {

glm::vec3 WorldToViewportPoint(const CameraLens& lens, const glm::vec3& cameraPosition,
                               const glm::quat& cameraRotation, const glm::vec3& point) {
    const glm::vec3 local = glm::inverse(cameraRotation) * (point - cameraPosition);
    const float depth = local.z;
    // A point level with the camera would divide by zero; the centre is returned instead, and at
    // depth 0 IsInView still rejects it.
    if (std::abs(depth) < 1e-6f)
        return {0.5f, 0.5f, depth};
    const float halfHeight = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * lens.aspect;
    // +X of the camera is right on screen, +Y up.
    const float x = local.x / (depth * halfWidth);
    const float y = local.y / (depth * halfHeight);
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, depth};
}

bool IsInView(const CameraLens& lens, const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
              const glm::vec3& point) {
    const glm::vec3 v = WorldToViewportPoint(lens, cameraPosition, cameraRotation, point);
    // The depth test is needed because the division mirrors points behind the camera into the same
    // 0..1 range.
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

}  // namespace game
