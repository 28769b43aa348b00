/*
 * Draws random points, converts between ground angles and directions, tests the pointer against
 * the interface and does small vector and rotation work. The functions hold no state of their own,
 * but RandomPoint advances the engine's shared generator and so shifts the draws that follow it.
 */
#include "game/core/NimbraExtensions.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRaycast.h"

namespace game {

glm::vec3 NimbraExtensions::RandomPoint(const Bounds& bounds) {
    auto& random = engine::GameRandom();
    // Separate statements fix the order x, y, z, so the same seed gives the same point.
    const float x = random.Range(bounds.min.x, bounds.max.x);
    const float y = random.Range(bounds.min.y, bounds.max.y);
    const float z = random.Range(bounds.min.z, bounds.max.z);
    return {x, y, z};
}

bool NimbraExtensions::IsPointerOverUIObject() {
    const engine::Input* input = engine::Input::Current();
    if (input != nullptr && input->touchCount() > 0)
        return engine::IsFirstTouchOverInterface();
    return engine::IsPointerOverInterface();
}

glm::vec3 NimbraExtensions::GetVectorFromAngle(float angle) {
    const float radians = angle * engine::math::kDeg2Rad;
    return {std::cos(radians), 0.0f, std::sin(radians)};
}

float NimbraExtensions::GetAngleFromVector(const glm::vec3& direction) {
    const glm::vec3 n = engine::math::SafeNormalize(direction);
    float angle = std::atan2(n.z, n.x) * engine::math::kRad2Deg;
    // atan2 yields -180 to 180 degrees; the direction (0, 0, -1) gives -90, which becomes 270.
    if (angle < 0)
        angle += 360.0f;
    return angle;
}

glm::vec3 NimbraExtensions::Set(const glm::vec3& vector, std::optional<float> x, std::optional<float> y,
                                std::optional<float> z) {
    return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z)};
}

glm::vec2 NimbraExtensions::Set(const glm::vec2& vector, std::optional<float> x, std::optional<float> y) {
    return {x.value_or(vector.x), y.value_or(vector.y)};
}

bool NimbraExtensions::Approximately(const glm::quat& rotationA, const glm::quat& rotationB,
                                     float acceptableRange) {
    // For unit quaternions the dot product is the cosine of half the angle between them. Rotations
    // 90 degrees apart give 1 - 0.707 = 0.293, while a range of 0.01 accepts up to about 16
    // degrees.
    return 1.0f - std::abs(glm::dot(rotationA, rotationB)) < acceptableRange;
}

}  // namespace game
