#pragma once
// A line or block of text drawn in its rectangle.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEnums.h"

namespace engine {

struct TextConfig {
    std::string text;  // UTF-8
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    int fontSize = 40;  // canvas units (the height of a line)
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Texts usually sit on buttons and must not take the pointer from them.
    bool raycastTarget = false;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TextConfig, text, color, fontSize, alignment, raycastTarget)
};

class Text final : public Graphic, public TextConfig {
public:
    using Config = TextConfig;

    bool IsRaycastTarget() const override { return raycastTarget; }
    glm::vec4 Color() const override { return color; }
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
