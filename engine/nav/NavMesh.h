#pragma once
// The navigation mesh of the loaded level (an engine Subsystem), baked with Recast from the
// static colliders flagged as navigation sources: flagged colliders on a ground layer are the
// walkable floor, every other flagged solid collider is an obstacle whose footprint is cut out
// (so its inside never counts as walkable). The walkable surface is pulled in from walls and
// obstacles by the agent radius.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ConfigErrors.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

class Scene;

struct NavMeshSettings {
    float agentRadius = 0.5f;     // metres kept between an agent's centre and walls
    float agentHeight = 2.0f;     // metres of head room an agent needs
    float agentMaxClimb = 0.4f;   // metres of ledge an agent steps up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;       // metres per voxel across; smaller is finer and slower
    float cellHeight = 0.1f;      // metres per voxel up
    // Layers whose flagged colliders are floor; flagged colliders on other layers are obstacles.
    std::vector<std::string> groundLayers{"Ground"};

    // Values Recast cannot bake with, each named by its field; a level's surface is checked as
    // its scene loads.
    void Validate(ConfigErrors& errors) const;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(NavMeshSettings, agentRadius, agentHeight, agentMaxClimb,
                                                agentMaxSlope, cellSize, cellHeight, groundLayers)
};

// Declares a level's navigation settings in its scene; NavMesh::Bake(scene) uses the first one.
class NavMeshSurface final : public Component, public NavMeshSettings {
public:
    using Config = NavMeshSettings;
};

class NavMesh final : public Subsystem {
public:
    NavMesh();
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The current engine's navigation mesh, added on first use.
    static NavMesh& Get();

    // Settings used when the scene declares no NavMeshSurface.
    NavMeshSettings settings;

    // Replaces the mesh with one baked from the scene's active navigation sources. Returns false
    // (logged, mesh left empty) when the settings are unusable or nothing walkable is found.
    bool Bake(Scene& scene);
    bool Bake(Scene& scene, const NavMeshSettings& with);
    void Clear();
    bool IsBaked() const;

    // The nearest walkable point within maxDistance metres of `point`, if any.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;

    // The walkable surface as triangles: three indices per triangle into the vertex list.
    const std::vector<glm::vec3>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    std::size_t PolygonCount() const { return m_polygonCount; }
    // Milliseconds the last bake took.
    double lastBakeMilliseconds() const { return m_lastBakeMs; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<glm::vec3> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::size_t m_polygonCount = 0;
    double m_lastBakeMs = 0;
};

// Registers the navigation components with the component registry (called at start-up).
void RegisterNavComponents();

}  // namespace engine
