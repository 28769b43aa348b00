#pragma once
// Marks an object the player should be able to find when it is outside the camera's view: the
// client draws an arrow at the screen edge towards every active object whose marker is enabled.
// The zombies switch theirs on when they become active and off when they die.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

struct OffScreenIndicatorConfig {
    glm::vec4 color{1.0f, 0.2f, 0.2f, 1.0f};  // RGBA 0..1 of the edge arrow
    std::string icon;                         // sprite key drawn in the arrow; "" = arrow only
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(OffScreenIndicatorConfig, color, icon)
};

class OffScreenIndicator final : public engine::Component, public OffScreenIndicatorConfig {
public:
    using Config = OffScreenIndicatorConfig;

    // Whether the client should point at this object now.
    bool IsShown() const { return isActiveAndEnabled(); }
};

}  // namespace game
