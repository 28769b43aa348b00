#pragma once
// Geometry and random-choice helpers shared by gameplay code. Angles are in degrees; the ground
// plane is XZ. Random draws use the engine's one seeded generator, so a seed replays them.
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace game {

// An axis-aligned box given by its corners.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

class NimbraExtensions {
public:
    NimbraExtensions() = delete;

    // Each of x, y and z drawn uniformly between the box's minimum and maximum on that axis.
    static glm::vec3 RandomPoint(const Bounds& bounds);

    // True when the pointer (or, while fingers are down, the first finger) is over an interface
    // element: the canvases' own hit test.
    static bool IsPointerOverUIObject();

    // Degrees to the ground direction (cos a, 0, sin a).
    static glm::vec3 GetVectorFromAngle(float angle);
    // Ground angle of a direction in [0, 360): atan2(z, x) of the normalised direction.
    static float GetAngleFromVector(const glm::vec3& direction);

    // A copy with each given component replaced.
    static glm::vec3 Set(const glm::vec3& vector, std::optional<float> x = {}, std::optional<float> y = {},
                         std::optional<float> z = {});
    static glm::vec2 Set(const glm::vec2& vector, std::optional<float> x = {}, std::optional<float> y = {});

    static glm::vec3 Move(const glm::vec3& vector3, const glm::vec3& direction) {
        return vector3 + direction;
    }
    // (x, z) of a 3D vector, and a ground vector (x, 0, y) back from 2D.
    static glm::vec2 ToVectorXZ(const glm::vec3& vector3) { return {vector3.x, vector3.z}; }
    static glm::vec3 ToVectorXZ(const glm::vec2& vector2) { return {vector2.x, 0.0f, vector2.y}; }

    // True when 1 - |dot(a, b)| is below `acceptableRange` (q and -q are the same rotation).
    static bool Approximately(const glm::quat& rotationA, const glm::quat& rotationB, float acceptableRange);

    // A uniformly chosen element; a default value for an empty list.
    template <class T>
    static T GetRandom(std::span<const T> list) {
        if (list.empty())
            return T{};
        return list[Index(list.size())];
    }
    template <class T>
    static T GetRandom(const std::vector<T>& list) {
        return GetRandom(std::span<const T>(list));
    }

    // Draws an element uniformly and removes it. Without `retainOrder` the last element fills the
    // drawn slot (constant time, the order changes); with it the later elements move up.
    template <class T>
    static T GetRandomAndRemove(std::vector<T>& list, bool retainOrder) {
        if (list.empty())
            return T{};
        const std::size_t index = Index(list.size());
        T drawn = std::move(list[index]);
        if (retainOrder) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            if (index + 1 != list.size())
                list[index] = std::move(list.back());
            list.pop_back();
        }
        return drawn;
    }

    // For each index from first to last, swaps with an index drawn from the whole range.
    template <class T>
    static void Shuffle(std::span<T> list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            std::swap(list[i], list[Index(list.size())]);
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }

private:
    // Uniform in [0, count); count must be above 0.
    static std::size_t Index(std::size_t count) {
        return static_cast<std::size_t>(engine::GameRandom().Range(0, static_cast<int>(count)));
    }
};

}  // namespace game
