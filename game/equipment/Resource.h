#pragma once
// The player's count of one blueprint kind, as stored: {"resourceType": int, "quantity": int}.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/equipment/ResourceType.h"

namespace game {

struct Resource {
    ResourceType resourceType = ResourceType::Blueprint_Weapon;
    int quantity = 0;

    Resource() = default;
    Resource(ResourceType type, int amount) : resourceType(type), quantity(amount) {}
};

// The record's text, members in the order above.
std::string WriteResourceRecord(const Resource& resource);
// The record in `text`, or nullopt when it is not a JSON object with integer members
// "resourceType" (a blueprint kind) and "quantity".
std::optional<Resource> ReadResourceRecord(std::string_view text);

}  // namespace game
