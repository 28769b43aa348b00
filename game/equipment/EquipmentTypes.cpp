/*
 * Gives the equipment enums their printed names and their JSON form. Names are looked up by
 * position in a table, while JSON holds the plain number, which is checked against the member
 * count on reading. Both depend on the members being numbered from 0 without gaps, so a new member
 * needs its count raised and, where the enum has a name table, a name at the matching position.
 */
#include "game/equipment/EquipmentTypes.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace game {
namespace {

// N comes from the table, which is sized by the enum's count. A count raised without a new name
// leaves a null entry, and a string can't be built from that. A number outside the table is
// printed as it is: rarity 7 gives "7".
template <std::size_t N>
std::string NameOf(const std::array<const char*, N>& names, int value) {
    if (value < 0 || value >= static_cast<int>(N))
        return std::to_string(value);
    return names[static_cast<std::size_t>(value)];
}

template <class E>
void ReadNumber(const nlohmann::json& j, E& value, int count, std::string_view what) {
    // Refuses fractions and quoted numbers; without this, 2.7 would be cut to 2 and pass as a
    // member.
    if (!j.is_number_integer())
        throw std::runtime_error(std::string(what) + " is a number from 0 to " + std::to_string(count - 1));
    // Read wide so that the range check sees the real number. Cut to 32 bits, 4294967296 would
    // become 0 and pass as the first member.
    const auto number = j.get<long long>();
    const std::optional<E> member = EnumFromNumber<E>(number, count);
    if (!member)
        throw std::runtime_error("no " + std::string(what) + " " + std::to_string(number) + " (0 to " +
                                 std::to_string(count - 1) + ")");
    // Assigned only after both checks, so a failed read leaves the target as it was.
    value = *member;
}

}  // namespace

std::string EquipmentTypeName(EquipmentType type) {
    static constexpr std::array<const char*, kEquipmentTypeCount> kNames = {"Weapon", "Backpack", "Helmet",
                                                                            "Armor", "Boot"};
    return NameOf(kNames, static_cast<int>(type));
}

std::string WeaponTypeName(WeaponType type) {
    // UZI comes before SHOTGUN here, as in the enum; the generator's roll order has them the other
    // way round.
    static constexpr std::array<const char*, kWeaponTypeCount> kNames = {
        "PISTOL", "UZI", "SHOTGUN", "AK47", "MACHINEGUN", "ROCKETGUN", "FLAMEGUN", "TESLAGUN", "LAZERGUN"};
    return NameOf(kNames, static_cast<int>(type));
}

std::string ItemSetName(ItemSet set) {
    static constexpr std::array<const char*, kItemSetCount> kNames = {"PRIVATE", "CORPORAL", "SERGEANT",
                                                                      "MAJOR",   "COLONEL",  "CAPTAIN"};
    return NameOf(kNames, static_cast<int>(set));
}

std::string RarityName(Rarity rarity) {
    static constexpr std::array<const char*, kRarityCount> kNames = {"COMMON", "RARE", "EPIC", "MYTHICAL",
                                                                     "LEGENDARY"};
    return NameOf(kNames, static_cast<int>(rarity));
}

std::string EffectTypeName(EffectType type) {
    static constexpr std::array<const char*, kEffectTypeCount> kNames = {"ATK", "DEF", "HP", "SKILL"};
    return NameOf(kNames, static_cast<int>(type));
}

std::string StatsTypeName(StatsType type) {
    static constexpr std::array<const char*, kStatsTypeCount> kNames = {"HEALTH", "ATTACK", "DEFENSE"};
    return NameOf(kNames, static_cast<int>(type));
}

// The JSON library finds these functions through the namespace of the enum, so they have to stay
// in namespace game, outside the unnamed one.
#define ZD_ENUM_JSON(E, count, what)                    \
    void from_json(const nlohmann::json& j, E& value) { \
        ReadNumber(j, value, count, what);              \
    }                                                   \
    void to_json(nlohmann::json& j, const E& value) {   \
        j = static_cast<int>(value);                    \
    }

// Each line must match a pair of declarations in the header. The count sets the accepted range:
// for Rarity it is 5, so 4 is read and 5 throws.
ZD_ENUM_JSON(EquipmentType, kEquipmentTypeCount, "an equipment slot")
ZD_ENUM_JSON(WeaponType, kWeaponTypeCount, "a weapon kind")
ZD_ENUM_JSON(ItemSet, kItemSetCount, "an item set")
ZD_ENUM_JSON(Rarity, kRarityCount, "a rarity")
ZD_ENUM_JSON(EffectType, kEffectTypeCount, "an effect type")
ZD_ENUM_JSON(StatsType, kStatsTypeCount, "a stats type")
ZD_ENUM_JSON(SortType, kSortTypeCount, "a sort type")

#undef ZD_ENUM_JSON

}  // namespace game
