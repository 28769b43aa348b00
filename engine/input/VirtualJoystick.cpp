/*
 * Turns a touch, a mouse press or a fed stick into a pair of axes. Update lets Capture claim a
 * touch that began this frame, or a mouse press when there are no touches, then follows that one
 * holder until it lifts and recomputes m_axes from its canvas offset to m_center. Direction
 * answers with those axes, or with the input's stick when nothing holds the joystick and a feed
 * has come since the last SetAxes or Reset.
 */
#include "engine/input/VirtualJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec2 VirtualJoystick::Shape(glm::vec2 axes) const {
    // A NaN would fail both length comparisons below and reach the caller.
    if (!std::isfinite(axes.x) || !std::isfinite(axes.y))
        return glm::vec2(0.0f);
    const float length = glm::length(axes);
    if (length > 1.0f)
        axes /= length;
    if (length < deadZone)
        return glm::vec2(0.0f);
    return axes;
}

namespace {
std::uint64_t StickFeeds() {
    const Input* input = Input::Current();
    return input != nullptr ? input->stickFeeds() : 0;
}
}  // namespace

glm::vec2 VirtualJoystick::Direction() const {
    if (!IsHeld()) {
        const Input* input = Input::Current();
        if (input != nullptr && input->stickFeeds() > m_stickFeedsSeen)
            return Shape(input->stick());
    }
    return m_axes;
}

void VirtualJoystick::SetAxes(float horizontal, float vertical) {
    m_axes = Shape({horizontal, vertical});
    // Counts earlier feeds as seen, so an old stick value can't override the axes just set.
    m_stickFeedsSeen = StickFeeds();
}

void VirtualJoystick::Reset() {
    m_axes = glm::vec2(0.0f);
    m_finger = kNone;
    m_stickFeedsSeen = StickFeeds();
}

glm::vec2 VirtualJoystick::ToCanvas(glm::vec2 screenPoint) const {
    const Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    return canvas != nullptr ? canvas->ScreenToCanvas(screenPoint) : screenPoint;
}

bool VirtualJoystick::Capture(glm::vec2 screenPoint, int finger) {
    const auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr)
        return false;
    const Rect area = rt->ScreenRect();
    const glm::vec2 p = ToCanvas(screenPoint);
    if (!area.Contains(p))
        return false;
    m_finger = finger;
    // A floating stick starts with zero axes, since its centre is the press itself.
    m_center = floating ? p : area.center();
    return true;
}

void VirtualJoystick::Update() {
    const Input* input = Input::Current();
    if (input == nullptr)
        return;
    if (const auto* rt = GetComponent<RectTransform>(); rt != nullptr && !IsHeld() && !floating) {
        m_center = rt->ScreenRect().center();
    }

    if (!IsHeld()) {
        for (const Touch& t : input->touches()) {
            // Only a touch that began this frame can capture, so a finger sliding in from outside
            // is ignored.
            if (t.phase == TouchPhase::Began && Capture(t.position, t.fingerId))
                break;
        }
        if (!IsHeld() && input->touchCount() == 0 && input->primaryDown())
            Capture(input->pointerPosition(), kMouse);
        if (!IsHeld())
            return;
    }

    glm::vec2 position;
    if (m_finger == kMouse) {
        if (!input->primaryHeld()) {
            Reset();
            return;
        }
        position = input->pointerPosition();
    } else {
        const Touch* t = input->FindTouch(m_finger);
        if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            Reset();
            return;
        }
        position = t->position;
    }
    // Keeps the division valid for a zero or negative range. With a range of 120, an offset of 60
    // units gives 0.5.
    const float range = handleRange > 0.0f ? handleRange : 1.0f;
    m_axes = Shape((ToCanvas(position) - m_center) / range);
}

}  // namespace engine
