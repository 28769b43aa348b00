#pragma once
// A pulse that draws the eye: from its start the object grows to 1.5 times its size over 2 s,
// waits 1 s, shrinks back over 2 s, and does it again for as long as it is active (out-quad ease
// both ways, game time).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class Scale final : public engine::Component {
public:
    static constexpr float kGrowth = 1.5f;
    static constexpr float kStepSeconds = 2.0f;
    static constexpr float kHoldSeconds = 1.0f;

    glm::vec3 _originalScale{1.0f};
    glm::vec3 _scaleTo{1.0f};

    void Start() override;
    void OnEnable() override;

    // The scale `seconds` into a pulse (grow, hold, shrink; then it repeats).
    glm::vec3 ScaleAt(float seconds) const;

private:
    engine::Routine Pulse();
    bool m_started = false;
};

}  // namespace game
