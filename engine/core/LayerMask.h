#pragma once
// A set of object layers as data: either the bit mask as a number, or a list of layer names
// (["Player", "Ally"]). A mask matches an object when the bit of the object's layer is set.
#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine {

struct LayerMask {
    std::uint32_t value = 0xFFFFFFFFu;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0; }
    bool Empty() const { return value == 0; }
};

// Unknown layer names are load errors naming the layer.
void from_json(const nlohmann::json& j, LayerMask& mask);
void to_json(nlohmann::json& j, const LayerMask& mask);

}  // namespace engine
