#pragma once
// A set of object layers as written in data: a list of layer names (["Enemy", "Ally"]) or a raw
// bit mask (a number). An unknown name is logged and left out of the mask.
#include <cstdint>
#include <nlohmann/json.hpp>

namespace game {

struct LayerMask {
    std::uint32_t value = 0xFFFFFFFFu;  // every layer unless data says otherwise

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }
    bool Empty() const { return value == 0; }
};

void from_json(const nlohmann::json& j, LayerMask& mask);
void to_json(nlohmann::json& j, const LayerMask& mask);

}  // namespace game
