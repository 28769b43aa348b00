/*
 * Keeps a shared list of enabled cameras, from which Main picks, and projects world points into
 * the view. IsInView and the member WorldToViewportPoint both end in the static overload, so they
 * share one projection.
 */
#include "engine/anim/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Camera* Camera::Main() {
    for (Camera* camera : s_enabled)
        if (camera->gameObject().tag() == "MainCamera")
            return camera;
    return s_enabled.empty() ? nullptr : s_enabled.front();
}

void Camera::OnEnable() {
    s_enabled.push_back(this);
}

void Camera::OnDisable() {
    // The list holds plain pointers, so a camera has to leave it before it is destroyed.
    std::erase(s_enabled, this);
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so the object's scale does not affect the view.
    return glm::inverse(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
}

glm::vec3 Camera::WorldToViewportPoint(const CameraConfig& lens, const glm::vec3& position,
                                       const glm::quat& rotation, const glm::vec3& point) {
    const glm::vec3 local = glm::inverse(rotation) * (point - position);
    const float depth = local.z;
    if (std::abs(depth) < 1e-6f)
        return {0.5f, 0.5f, depth};
    // At 60 degrees this is tan(30), about 0.577: at depth 10 a point 5.77 above the axis lands on
    // y = 1.
    const float halfHeight = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * lens.aspect;
    const float x = local.x / (depth * halfWidth);
    const float y = local.y / (depth * halfHeight);
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, depth};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& point) const {
    return WorldToViewportPoint(*this, transform().position(), transform().rotation(), point);
}

bool Camera::IsInView(const glm::vec3& point) const {
    const glm::vec3 v = WorldToViewportPoint(point);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

}  // namespace engine
