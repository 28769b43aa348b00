/*
 * Converts a LayerMask to and from JSON: it reads a number or a list of names resolved through
 * Layers, and writes a number.
 */
#include "engine/core/LayerMask.h"

#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"

namespace engine {

void from_json(const nlohmann::json& j, LayerMask& mask) {
    if (j.is_number_unsigned() || j.is_number_integer()) {
        // Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF, which matches all 32 layers.
        mask.value = static_cast<std::uint32_t>(j.get<std::int64_t>());
        return;
    }
    if (!j.is_array())
        throw std::runtime_error("a layer mask is a number or a list of layer names");
    mask.value = 0;
    for (const auto& name : j) {
        const int layer = Layers::NameToLayer(name.get<std::string>());
        if (layer < 0)
            throw std::runtime_error("unknown layer '" + name.get<std::string>() + "'");
        // Layers 0 and 3 give 1 | 8 = 9; an empty list leaves 0.
        mask.value |= 1u << layer;
    }
}

void to_json(nlohmann::json& j, const LayerMask& mask) {
    j = mask.value;
}

}  // namespace engine
