#pragma once
// A curve over time for the floating texts: keys of (seconds, value), read from a scene as an
// array of [t, v] pairs. Between keys the value runs straight from one key to the next; before
// the first key it holds the first value, after the last the last. An empty curve reads 0.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <vector>

namespace game {

struct PopUpCurve {
    // Sorted by time once read; keys that are not two finite numbers are logged and left out.
    std::vector<glm::vec2> keys;

    float Evaluate(float time) const;
    // Time of the last key (0 when empty), seconds.
    float Duration() const { return keys.empty() ? 0.0f : keys.back().x; }
};

void from_json(const nlohmann::json& j, PopUpCurve& curve);
void to_json(nlohmann::json& j, const PopUpCurve& curve);

}  // namespace game
