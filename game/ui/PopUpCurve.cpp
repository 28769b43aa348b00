/*
 * Reads a floating text's curve from JSON, samples it by time and writes it back. from_json drops
 * bad keys and sorts the rest, and Evaluate relies on that order for its search.
 */
#include "game/ui/PopUpCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace game {

float PopUpCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().x)
        return keys.front().y;
    if (time >= keys.back().x)
        return keys.back().y;
    // The checks above leave a time between the first and last keys, so both neighbours exist.
    // With keys (0, 1) and (2, 5), time 0.5 gives 1 + 4 * 0.5 / 2 = 2.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const glm::vec2& key) { return t < key.x; });
    const glm::vec2 b = *next, a = *(next - 1);
    const float span = b.x - a.x;
    return span > 0.0f ? a.y + (b.y - a.y) * (time - a.x) / span : b.y;
}

void from_json(const nlohmann::json& j, PopUpCurve& curve) {
    curve.keys.clear();
    if (!j.is_array()) {
        engine::log::Warning("a curve must be an array of [seconds, value] keys, got {}; it reads 0",
                             j.dump());
        return;
    }
    for (const auto& key : j) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
            engine::log::Warning("curve key {} is not [seconds, value]; skipped", key.dump());
            continue;
        }
        const glm::vec2 k{key[0].get<float>(), key[1].get<float>()};
        // An infinite key would spoil the interpolation, and a NaN time would break the sort's
        // ordering.
        if (!std::isfinite(k.x) || !std::isfinite(k.y)) {
            engine::log::Warning("curve key {} is not finite; skipped", key.dump());
            continue;
        }
        curve.keys.push_back(k);
    }
    // Stable, so keys sharing a time keep their array order; between other keys, the value jumps
    // there to the last of them.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
}

void to_json(nlohmann::json& j, const PopUpCurve& curve) {
    j = nlohmann::json::array();
    for (const glm::vec2& k : curve.keys)
        j.push_back({k.x, k.y});
}

}  // namespace game
