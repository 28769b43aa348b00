#pragma once
// LineRenderer: a polyline the client draws (laser beams, aim lines). Visible while enabled.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

struct LineRendererConfig {
    std::vector<glm::vec3> positions;  // world space, or the object's local space when !useWorldSpace
    float width = 0.1f;                // metres
    glm::vec4 color{1.0f};             // RGBA 0..1
    bool useWorldSpace = true;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LineRendererConfig, positions, width, color, useWorldSpace)
};

class LineRenderer final : public Component, public LineRendererConfig {
public:
    using Config = LineRendererConfig;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
    // Out-of-range indices are ignored.
    void SetPosition(int index, const glm::vec3& p) {
        if (index >= 0 && index < positionCount())
            positions[static_cast<std::size_t>(index)] = p;
    }
    glm::vec3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)]
                                                     : glm::vec3(0.0f);
    }
    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    // The points in world space, as the client draws them.
    std::vector<glm::vec3> WorldPositions() const {
        if (useWorldSpace)
            return positions;
        std::vector<glm::vec3> out;
        out.reserve(positions.size());
        for (const auto& p : positions)
            out.push_back(transform().TransformPoint(p));
        return out;
    }
};

}  // namespace engine
