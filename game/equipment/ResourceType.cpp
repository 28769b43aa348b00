/*
 * Converts blueprint kinds to names and to and from JSON numbers, checking the range against
 * kResourceTypeCount.
 */
#include "game/equipment/ResourceType.h"

#include <array>
#include <stdexcept>

namespace game {

std::string ResourceTypeName(ResourceType type) {
    // Indexed by the enum's number, so the order here must follow ResourceType.
    static constexpr std::array<const char*, kResourceTypeCount> kNames = {
        "Blueprint_Weapon", "Blueprint_Backpack", "Blueprint_Helmet", "Blueprint_Armor", "Blueprint_Boot"};
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kResourceTypeCount)
        return std::to_string(index);
    return kNames[static_cast<std::size_t>(index)];
}

void from_json(const nlohmann::json& j, ResourceType& type) {
    if (!j.is_number_integer())
        throw std::runtime_error("a blueprint kind is a number from 0 to " +
                                 std::to_string(kResourceTypeCount - 1));
    // Read as 64 bits so that a number such as 4294967296 is refused rather than possibly cut down
    // to 0, a valid kind. `type` is assigned only after both checks, so a throw leaves it
    // unchanged.
    const auto value = j.get<long long>();
    if (value < 0 || value >= kResourceTypeCount)
        throw std::runtime_error("no blueprint kind " + std::to_string(value) + " (0 to " +
                                 std::to_string(kResourceTypeCount - 1) + ")");
    type = static_cast<ResourceType>(value);
}

void to_json(nlohmann::json& j, const ResourceType& type) {
    j = static_cast<int>(type);
}

}  // namespace game
