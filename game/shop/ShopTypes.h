#pragma once
// The shop's enumerations. Stored and configured as their numbers wherever they are persisted
// (daily offers, the shop data asset); a number outside an enumeration is a load error.
#include <nlohmann/json.hpp>
#include <string>

namespace game {

// The three crate kinds of the supplies panels.
enum class CrateType { NORMAL = 0, ADVANCE = 1, SUPER = 2 };

// What a daily offer sells: gems, gold, blueprints (DESIGN) or one item of equipment.
enum class ShopItemType { GEM = 0, GOLD = 1, DESIGN = 2, EQUIPMENT = 3 };

// How an offer is paid: a rewarded video, nothing, gold or gems.
enum class CurrencyType { VIDEO = 0, FREE = 1, GOLD = 2, GEM = 3 };

// Turret kinds sold by the turret shop; the member name is also the store key of its unlock.
enum class TowerTypeShop { Machine = 0, TeslaCoil = 1, Rocket = 2, Flamethrower = 3, Lazer = 4 };

inline constexpr int kCrateTypeCount = 3;
inline constexpr int kShopItemTypeCount = 4;
inline constexpr int kCurrencyTypeCount = 4;
inline constexpr int kTowerTypeShopCount = 5;

// Member names ("EQUIPMENT", "TeslaCoil"); a value outside the enumeration gives its number.
std::string CrateTypeName(CrateType type);
std::string ShopItemTypeName(ShopItemType type);
std::string CurrencyTypeName(CurrencyType type);
std::string TowerTypeShopName(TowerTypeShop type);

// As numbers. Reading anything but a member's number throws nlohmann::json::type_error.
void to_json(nlohmann::json& j, const CrateType& value);
void from_json(const nlohmann::json& j, CrateType& value);
void to_json(nlohmann::json& j, const ShopItemType& value);
void from_json(const nlohmann::json& j, ShopItemType& value);
void to_json(nlohmann::json& j, const CurrencyType& value);
void from_json(const nlohmann::json& j, CurrencyType& value);
void to_json(nlohmann::json& j, const TowerTypeShop& value);
void from_json(const nlohmann::json& j, TowerTypeShop& value);

}  // namespace game
