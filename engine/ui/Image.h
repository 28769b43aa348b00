#pragma once
// A sprite drawn in its rectangle, tinted by a colour. The fill amount hides part of it (health
// bars, cool-down wheels): 1 shows all, 0 nothing.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEnums.h"

namespace engine {

struct ImageConfig {
    // Key into the client's sprite set and the sprite size table ("" = a plain coloured box).
    std::string sprite;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA 0..1
    FillMethod fillMethod = FillMethod::None;
    // 0..1; only used when fillMethod is not None.
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right,
    // 2 top, 3 left (where the filled arc starts).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool raycastTarget = true;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ImageConfig, sprite, color, fillMethod, fillAmount,
                                                fillOrigin, fillClockwise, raycastTarget)
};

class Image final : public Graphic, public ImageConfig {
public:
    using Config = ImageConfig;

    bool IsRaycastTarget() const override { return raycastTarget; }
    glm::vec4 Color() const override { return color; }

    // Clamped to 0..1.
    void SetFillAmount(float amount);
    void SetAlpha(float alpha) { color.a = alpha; }
    // Gives the rectangle the sprite's size from the sprite table; logs and keeps the size when
    // the sprite is not in the table or the object has no RectTransform. Returns whether it did.
    bool SetNativeSize();
};

}  // namespace engine
