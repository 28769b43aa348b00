#pragma once
// How an item looks in the equipment screens: its picture at its rarity, the rarity's frame and
// colour. Shared by the inventory cells, the equipped slots and the pop-ups.
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"

namespace game {

class DataRarityEffect;

// The template's picture at the item's rarity; "" without a template.
std::string ItemIcon(const Equipment& equipment);
// The rarity's frame sprite and colour; plain white without a look table.
std::string RarityBorder(const DataRarityEffect* look, Rarity rarity);
std::string RarityTitleBar(const DataRarityEffect* look, Rarity rarity);
glm::vec4 RarityColour(const DataRarityEffect* look, Rarity rarity);

// Paints an item view the way every equipment screen shows an item: the rarity's frame in its
// colour on `border`, the item's picture on `icon`, `levelPrefix` and the shown level on `level`.
// Any of them may be null.
void ShowItemLook(const Equipment& equipment, engine::Image* border, engine::Image* icon, engine::Text* level,
                  const char* levelPrefix);

}  // namespace game
