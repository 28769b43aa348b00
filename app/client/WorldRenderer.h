#pragma once
// Draws the 3D world through the main camera's perspective projection: every visible Renderer
// shape, and the level's colliders that have no Renderer (ground, walls, obstacles) in stone
// colours. Shapes are depth-sorted back to front (painter's order) and shaded by face direction.
#include <SDL2/SDL.h>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {
class SceneManager;
}  // namespace engine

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

// The part of a convex polygon (camera space, +z ahead) at or beyond the near plane; empty when
// nothing of it is. A polygon crossing the plane gains a corner where each crossing edge meets it.
std::vector<glm::vec3> ClipToNearPlane(const std::vector<glm::vec3>& polygon, float nearPlane);

class WorldRenderer {
public:
    void Draw(SDL_Renderer* renderer, const engine::SceneManager& scenes, int width, int height);
    // The camera used by the last Draw (for health bars and labels drawn over the world).
    const ViewProjection& camera() const { return m_camera; }

private:
    ViewProjection m_camera;
};

}  // namespace client
