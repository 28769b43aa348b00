/*
 * Converts between screen pixels and canvas units with one uniform factor, worked out on each call
 * from the screen size and the reference resolution. Nothing is cached, so a new screen size takes
 * effect at the next call.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
glm::vec2 CurrentScreenSize(glm::vec2 fallback) {
    const Input* input = Input::Current();
    if (input == nullptr || !input->hasScreenSize())
        return fallback;
    return input->screenSize();
}
}  // namespace

float Canvas::ScaleFactor() const {
    // The negated test also catches NaN, which `<= 0` would let through.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        return 1.0f;
    const glm::vec2 screen = CurrentScreenSize(referenceResolution);
    const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // With match 0.5, a 2160x1920 screen on a 1080x1920 reference has logs 1 and 0, giving 2^0.5,
    // about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::Size() const {
    return CurrentScreenSize(referenceResolution) / ScaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPixels) const {
    return screenPixels / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasUnits) const {
    return canvasUnits * ScaleFactor();
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // There is no early exit: a canvas found higher up replaces the one before.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>())
            found = c;
    }
    return found;
}

}  // namespace engine
