#pragma once
// Kinds of reward items (cosmetics, pets, towers) whose ownership and use are saved by kind name.
#include <string>

namespace game {

enum class TypeEquipment {
    Mask = 0,
    Hat = 1,
    Skin = 2,
    Pet = 3,
    Weapon = 4,
    Tower = 5,
    Armor = 6,
    Shoe = 7,
    Backpack = 8
};

// The enumeration name used inside store keys ("Hat"); an out-of-range value gives its number.
std::string TypeEquipmentName(TypeEquipment type);

}  // namespace game
