/*
 * Turns an equipment kind into its name through a fixed table.
 */
#include "game/data/TypeEquipment.h"

#include <array>

namespace game {

std::string TypeEquipmentName(TypeEquipment type) {
    // The order must match the enum's numbers, Mask at 0 to Backpack at 8, or store keys would be
    // built from the wrong name.
    static constexpr std::array<const char*, 9> kNames = {"Mask",  "Hat",   "Skin", "Pet",     "Weapon",
                                                          "Tower", "Armor", "Shoe", "Backpack"};
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(kNames.size()))
        return std::to_string(index);
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace game
