#pragma once
// An on-screen stick with two axes in -1..1. A touch (or a mouse press) that begins inside the
// joystick's rectangle takes the stick until it ends; the axes are the offset of the finger from
// the stick's centre divided by the handle range, clamped to the unit circle, and zero inside
// the dead zone. Outside the dead zone the raw value is kept (no rescaling), so a small push just
// past it moves slowly. A front end or test can also set the axes directly, with the same clamping
// and dead zone; while no finger holds it, the stick fed to the input (keys, a gamepad, the
// headless bot) steers it too, from the first feed after the last reset.
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace engine {

struct VirtualJoystickConfig {
    // Axis magnitude below which the stick reads zero, 0..1.
    float deadZone = 0.1f;
    // Canvas units of finger travel for a full deflection.
    float handleRange = 120.0f;
    // The centre jumps to where the finger comes down (else it is the rectangle's centre).
    bool floating = true;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(VirtualJoystickConfig, deadZone, handleRange, floating)
};

class VirtualJoystick final : public Component, public VirtualJoystickConfig {
public:
    using Config = VirtualJoystickConfig;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    glm::vec2 Direction() const;
    // Whether a finger or the mouse holds the stick now.
    bool IsHeld() const { return m_finger != kNone; }
    // Centre of the stick and the handle's offset from it, in canvas units (for drawing).
    glm::vec2 Center() const { return m_center; }
    glm::vec2 HandleOffset() const { return Direction() * handleRange; }

    // Sets the axes as a stick would report them (clamped to the unit circle, dead zone applied).
    void SetAxes(float horizontal, float vertical);
    // Back to rest: zero axes and no finger holding it.
    void Reset();

    void Update() override;
    void OnDisable() override { Reset(); }

private:
    static constexpr int kNone = -2;
    static constexpr int kMouse = -1;
    // Offset in canvas units from the centre -> axes.
    glm::vec2 Shape(glm::vec2 offset) const;
    bool Capture(glm::vec2 screenPoint, int finger);
    glm::vec2 ToCanvas(glm::vec2 screenPoint) const;

    glm::vec2 m_axes{0.0f};
    glm::vec2 m_center{0.0f};
    int m_finger = kNone;
    // The input's stick feeds counted at the last SetAxes or Reset: only later feeds steer.
    std::uint64_t m_stickFeedsSeen = 0;
};

}  // namespace engine
