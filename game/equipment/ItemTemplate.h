#pragma once
// One catalogue entry: an item the player can own, in every rarity. Authored in
// assets/data/equipment/item_templates.json and never changed while the game runs.
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "game/equipment/EquipmentTypes.h"
#include "game/equipment/ResourceType.h"

namespace game {

struct ItemTemplate {
    // True for the nine guns, false for the four armour slots.
    bool isWeapon = false;
    // Set bonuses are not played; the flag is kept for the catalogue tools.
    bool isItemSetEffect = false;
    // The key by which owned items find their template within its slot; equal to `name`.
    std::string Id;
    // Index of the model that shows the item on the soldier: for weapons the soldier's gun
    // (0 = pistol .. 8 = lazer gun); for armour 1.. in catalogue order (0 is the bare model).
    int ordinalNumber = 0;
    // English upper-case display name ("CORPORAL ARMOR"); GetName2 gives the shown form.
    std::string name;
    std::string description;
    // The blueprint that pays for this item's levels: the one of its slot.
    ResourceType resourceToUpgrade = ResourceType::Blueprint_Weapon;
    // The effect line each rarity tier shows, indexed by Rarity.
    std::array<EffectType, kRarityCount> arrEffects{};
    // Sprite id of the item's picture at each rarity, indexed by Rarity.
    std::array<std::string, kRarityCount> arrUpgradeIcons{};
    WeaponType weaponType = WeaponType::PISTOL;
    ItemSet itemSet = ItemSet::PRIVATE;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemTemplate, isWeapon, isItemSetEffect, Id, ordinalNumber,
                                                name, description, resourceToUpgrade, arrEffects,
                                                arrUpgradeIcons, weaponType, itemSet)
};

}  // namespace game
