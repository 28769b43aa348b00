#pragma once
// The vocabulary of the equipment system. Every value is stored and configured as its number;
// reading any other number is a load error (content) or a skipped record (saves).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Crate kinds belong to the shop; the generator rolls by them.
#include "game/shop/ShopTypes.h"

namespace game {

// The five slots of the soldier. Slot n is paid with blueprint n (ResourceType).
enum class EquipmentType { Weapon = 0, Backpack = 1, Helmet = 2, Armor = 3, Boot = 4 };
inline constexpr int kEquipmentTypeCount = 5;

// The nine gun kinds, in the order of the soldier's guns and of the weapon catalogue.
enum class WeaponType {
    PISTOL = 0,
    UZI = 1,
    SHOTGUN = 2,
    AK47 = 3,
    MACHINEGUN = 4,
    ROCKETGUN = 5,
    FLAMEGUN = 6,
    TESLAGUN = 7,
    LAZERGUN = 8
};
inline constexpr int kWeaponTypeCount = 9;

// The six armour sets, from the weakest rank up.
enum class ItemSet { PRIVATE = 0, CORPORAL = 1, SERGEANT = 2, MAJOR = 3, COLONEL = 4, CAPTAIN = 5 };
inline constexpr int kItemSetCount = 6;

enum class Rarity { COMMON = 0, RARE = 1, EPIC = 2, MYTHICAL = 3, LEGENDARY = 4 };
inline constexpr int kRarityCount = 5;

// The line an item's rarity tier shows under its stats.
enum class EffectType { ATK = 0, DEF = 1, HP = 2, SKILL = 3 };
inline constexpr int kEffectTypeCount = 4;

enum class StatsType { HEALTH = 0, ATTACK = 1, DEFENSE = 2 };
inline constexpr int kStatsTypeCount = 3;

// The inventory's order; the sort button cycles through them.
enum class SortType { BYRARITY = 0, BYSLOT = 1, BYLEVEL = 2 };
inline constexpr int kSortTypeCount = 3;

// Member names as written ("Weapon", "LAZERGUN", "CAPTAIN"); an out-of-range value gives its number.
std::string EquipmentTypeName(EquipmentType type);
std::string WeaponTypeName(WeaponType type);
std::string ItemSetName(ItemSet set);
std::string RarityName(Rarity rarity);
std::string EffectTypeName(EffectType type);
std::string StatsTypeName(StatsType type);

// The enum of a stored number, or nullopt when the number names no member.
template <class E>
std::optional<E> EnumFromNumber(long long value, int count) {
    if (value < 0 || value >= count)
        return std::nullopt;
    return static_cast<E>(value);
}

// As numbers; anything but a member's number is a load error naming the range.
void from_json(const nlohmann::json& j, EquipmentType& value);
void to_json(nlohmann::json& j, const EquipmentType& value);
void from_json(const nlohmann::json& j, WeaponType& value);
void to_json(nlohmann::json& j, const WeaponType& value);
void from_json(const nlohmann::json& j, ItemSet& value);
void to_json(nlohmann::json& j, const ItemSet& value);
void from_json(const nlohmann::json& j, Rarity& value);
void to_json(nlohmann::json& j, const Rarity& value);
void from_json(const nlohmann::json& j, EffectType& value);
void to_json(nlohmann::json& j, const EffectType& value);
void from_json(const nlohmann::json& j, StatsType& value);
void to_json(nlohmann::json& j, const StatsType& value);
void from_json(const nlohmann::json& j, SortType& value);
void to_json(nlohmann::json& j, const SortType& value);

}  // namespace game
