#pragma once
// The main camera's projection as the interface sees it: where a world point lands on the canvas
// (health bars, damage numbers and off-screen arrows are drawn over the world with it).
#include <glm/glm.hpp>
#include <optional>

namespace client {

struct ViewProjection {
    glm::mat4 worldToCamera{1.0f};
    float focal = 1.0f;  // 1 / tan(vertical fov / 2)
    float width = 0, height = 0;
    float nearPlane = 0.1f;
    // Window pixels (top-left origin) and depth of a world point; empty behind the camera.
    std::optional<glm::vec3> Project(const glm::vec3& world) const;
    // Window pixels of a camera-space point in front of the camera.
    glm::vec2 ToScreen(const glm::vec3& cameraSpace) const;
};

}  // namespace client
