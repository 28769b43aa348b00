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
    // Id in the interface text table (TextTable): when set, `text` is taken from the table, in the
    // chosen language, as the object wakes. An id the table lacks is logged and `text` kept.
    std::string textId;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    int fontSize = 40;  // canvas units (the height of a line)
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Texts usually sit on buttons and must not take the pointer from them.
    bool raycastTarget = false;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TextConfig, text, textId, color, fontSize, alignment,
                                                raycastTarget)
};

class Text final : public Graphic, public TextConfig {
public:
    using Config = TextConfig;

    bool IsRaycastTarget() const override { return raycastTarget; }
    glm::vec4 Color() const override { return color; }
    void SetText(std::string value) { text = std::move(value); }
    void Awake() override;
};

}  // namespace engine
