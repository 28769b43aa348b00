/*
 * Maps the shop's enumerations to names and to JSON numbers and back. The public functions are
 * thin wrappers over two shared helpers, one tolerant and one strict: NameOf answers an unknown
 * value with its number, while ReadMember throws, so bad stored data stops the load.
 */
#include "game/shop/ShopTypes.h"

#include <array>
#include <cstddef>

namespace game {
namespace {

// N comes from the array, so the bounds check follows the size of the name list. With three names,
// value 1 gives the second name and value 7 gives "7".
template <std::size_t N>
std::string NameOf(const std::array<const char*, N>& names, int value) {
    if (value < 0 || value >= static_cast<int>(N))
        return std::to_string(value);
    return names[static_cast<std::size_t>(value)];
}

// A member's number, or a type_error naming the enumeration and its range.
int ReadMember(const nlohmann::json& j, const char* enumeration, int count) {
    // Fractions, strings and booleans fail this test, so 2.0 and "2" are refused even though they
    // look like a member.
    if (j.is_number_integer()) {
        // The range is checked at 64 bits before narrowing; otherwise 4294967297 could shrink to 1
        // and pass as a member.
        const auto value = j.get<long long>();
        if (value >= 0 && value < count)
            return static_cast<int>(value);
    }
    throw nlohmann::json::type_error::create(302,
                                             std::string(enumeration) + " must be a number from 0 to " +
                                                 std::to_string(count - 1) + ", not " + j.dump(),
                                             &j);
}

// Names are found by position, so their order must follow the enumeration values. A list shorter
// than its count still compiles and leaves null pointers at the end.
constexpr std::array<const char*, kCrateTypeCount> kCrateNames = {"NORMAL", "ADVANCE", "SUPER"};
constexpr std::array<const char*, kShopItemTypeCount> kShopItemNames = {"GEM", "GOLD", "DESIGN", "EQUIPMENT"};
constexpr std::array<const char*, kCurrencyTypeCount> kCurrencyNames = {"VIDEO", "FREE", "GOLD", "GEM"};
// These spellings also serve as preference keys for turret unlocks, so changing one loses the
// unlocks stored under it.
constexpr std::array<const char*, kTowerTypeShopCount> kTowerNames = {"Machine", "TeslaCoil", "Rocket",
                                                                      "Flamethrower", "Lazer"};

}  // namespace

std::string CrateTypeName(CrateType type) {
    return NameOf(kCrateNames, static_cast<int>(type));
}
std::string ShopItemTypeName(ShopItemType type) {
    return NameOf(kShopItemNames, static_cast<int>(type));
}
std::string CurrencyTypeName(CurrencyType type) {
    return NameOf(kCurrencyNames, static_cast<int>(type));
}
std::string TowerTypeShopName(TowerTypeShop type) {
    return NameOf(kTowerNames, static_cast<int>(type));
}

void to_json(nlohmann::json& j, const CrateType& value) {
    j = static_cast<int>(value);
}
// ReadMember throws before the assignment, so a failed read leaves the target unchanged; the other
// readers behave alike.
void from_json(const nlohmann::json& j, CrateType& value) {
    value = static_cast<CrateType>(ReadMember(j, "CrateType", kCrateTypeCount));
}
void to_json(nlohmann::json& j, const ShopItemType& value) {
    j = static_cast<int>(value);
}
void from_json(const nlohmann::json& j, ShopItemType& value) {
    value = static_cast<ShopItemType>(ReadMember(j, "ShopItemType", kShopItemTypeCount));
}
void to_json(nlohmann::json& j, const CurrencyType& value) {
    j = static_cast<int>(value);
}
void from_json(const nlohmann::json& j, CurrencyType& value) {
    value = static_cast<CurrencyType>(ReadMember(j, "CurrencyType", kCurrencyTypeCount));
}
void to_json(nlohmann::json& j, const TowerTypeShop& value) {
    j = static_cast<int>(value);
}
void from_json(const nlohmann::json& j, TowerTypeShop& value) {
    value = static_cast<TowerTypeShop>(ReadMember(j, "TowerTypeShop", kTowerTypeShopCount));
}

}  // namespace game
