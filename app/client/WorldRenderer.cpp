/*
 * Projects camera-space points to window pixels by perspective divide, dropping those nearer than
 * the near plane.
 */
#include "app/client/WorldRenderer.h"

namespace client {

std::optional<glm::vec3> ViewProjection::Project(const glm::vec3& world) const {
    const glm::vec4 c = worldToCamera * glm::vec4(world, 1.0f);
    if (c.z < nearPlane)
        return std::nullopt;
    const glm::vec2 screen = ToScreen(glm::vec3(c));
    return glm::vec3(screen, c.z);
}

glm::vec2 ViewProjection::ToScreen(const glm::vec3& c) const {
    const float half = height * 0.5f;
    // Both axes scale by half the height, keeping pixels square; y is subtracted because rows
    // count downward.
    return {width * 0.5f + c.x / c.z * focal * half, half - c.y / c.z * focal * half};
}

}  // namespace client
