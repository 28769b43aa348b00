/*
 * Converts a LayerMask from and to JSON; it is written back as a number whichever form was read,
 * so layer names do not survive a round trip.
 */
#include "game/combat/LayerMask.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace game {

void from_json(const nlohmann::json& j, LayerMask& mask) {
    if (j.is_number_unsigned() || j.is_number_integer()) {
        mask.value = j.get<std::uint32_t>();
        return;
    }
    // The default has every bit set, so it must be cleared before names can select anything:
    // layers 1 and 3 then give 2 | 8 = 10.
    mask.value = 0;
    for (const auto& name : j) {
        const int layer = engine::Layers::NameToLayer(name.get<std::string>());
        if (layer < 0) {
            engine::log::WarningText("Unknown layer name " + name.get<std::string>());
            continue;
        }
        mask.value |= 1u << layer;
    }
}

void to_json(nlohmann::json& j, const LayerMask& mask) {
    j = mask.value;
}

}  // namespace game
