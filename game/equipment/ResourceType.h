#pragma once
// The blueprint kinds, one per equipment slot: blueprint n pays for the upgrades of slot n.
// Stored and configured as their numbers.
#include <nlohmann/json.hpp>
#include <string>

namespace game {

enum class ResourceType {
    Blueprint_Weapon = 0,
    Blueprint_Backpack = 1,
    Blueprint_Helmet = 2,
    Blueprint_Armor = 3,
    Blueprint_Boot = 4
};

inline constexpr int kResourceTypeCount = 5;

// The member name ("Blueprint_Helmet"), used inside store keys; an out-of-range value gives its
// number.
std::string ResourceTypeName(ResourceType type);

// As a number; reading anything but a kind's number is a load error.
void from_json(const nlohmann::json& j, ResourceType& type);
void to_json(nlohmann::json& j, const ResourceType& type);

}  // namespace game
