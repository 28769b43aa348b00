#pragma once
// How an item looks in the equipment screens: its picture at its rarity, the rarity's frame and
// colour. Shared by the inventory cells, the equipped slots and the pop-ups.
#include <glm/glm.hpp>
#include <string>

#include "game/equipment/Equipment.h"

namespace game {

class DataRarityEffect;

// The template's picture at the item's rarity; "" without a template.
std::string ItemIcon(const Equipment& equipment);
// The rarity's frame sprite and colour; plain white without a look table.
std::string RarityBorder(const DataRarityEffect* look, Rarity rarity);
std::string RarityTitleBar(const DataRarityEffect* look, Rarity rarity);
glm::vec4 RarityColour(const DataRarityEffect* look, Rarity rarity);

}  // namespace game
