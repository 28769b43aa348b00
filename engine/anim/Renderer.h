#pragma once
// Renderer: what the client draws for an object: a simple shape in a colour, at the object's pose
// and scale. Drawn only while enabled on an active object (turning it off and on makes things
// blink).
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace engine {

enum class RenderShape { Box, Sphere, Capsule, Cylinder, Quad };
NLOHMANN_JSON_SERIALIZE_ENUM(RenderShape, {{RenderShape::Box, "Box"},
                                           {RenderShape::Sphere, "Sphere"},
                                           {RenderShape::Capsule, "Capsule"},
                                           {RenderShape::Cylinder, "Cylinder"},
                                           {RenderShape::Quad, "Quad"}})

struct RendererConfig {
    RenderShape shape = RenderShape::Box;
    glm::vec4 color{1.0f};   // RGBA 0..1
    glm::vec3 size{1.0f};    // metres along the local axes, before the object's scale
    glm::vec3 offset{0.0f};  // local offset of the shape's centre
    std::string label;       // optional text or glyph the client may draw on it
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RendererConfig, shape, color, size, offset, label)
};

class Renderer final : public Component, public RendererConfig {
public:
    using Config = RendererConfig;
    // Drawn this frame: enabled and on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace engine
