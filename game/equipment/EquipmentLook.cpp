/*
 * Turns an item's rarity into what the screens draw: the picture comes from the item's template,
 * and the frame, title bar and colour from the rarity table. The table functions share one checked
 * lookup and turn a failed lookup into an empty sprite name or white. ShowItemLook puts the pieces
 * together on the widgets it is given.
 */
#include "game/equipment/EquipmentLook.h"

#include "game/equipment/DataRarityEffect.h"
#include "game/equipment/UiEquipmentSystemBrain.h"

namespace game {
namespace {

// The result points into the caller's table, so it must not be kept longer than the table. Null
// means no table or a rarity outside 0 to 4.
const RarityBasedSprite* Look(const DataRarityEffect* look, Rarity rarity) {
    const int r = static_cast<int>(rarity);
    if (look == nullptr || r < 0 || r >= kRarityCount)
        return nullptr;
    return &look->dictRarityBasedSprites[static_cast<std::size_t>(r)];
}

}  // namespace

std::string ItemIcon(const Equipment& equipment) {
    const int r = static_cast<int>(equipment.Rarity);
    if (!equipment.itemTemplate || r < 0 || r >= kRarityCount)
        return "";
    return equipment.itemTemplate->arrUpgradeIcons[static_cast<std::size_t>(r)];
}

std::string RarityBorder(const DataRarityEffect* look, Rarity rarity) {
    const RarityBasedSprite* s = Look(look, rarity);
    return s ? s->borderSprite : "";
}

std::string RarityTitleBar(const DataRarityEffect* look, Rarity rarity) {
    const RarityBasedSprite* s = Look(look, rarity);
    return s ? s->titleBarSprite : "";
}

glm::vec4 RarityColour(const DataRarityEffect* look, Rarity rarity) {
    const RarityBasedSprite* s = Look(look, rarity);
    if (s == nullptr)
        return glm::vec4(1.0f);
    return glm::vec4(s->rarityColor[0], s->rarityColor[1], s->rarityColor[2], s->rarityColor[3]);
}

void ShowItemLook(const Equipment& equipment, engine::Image* border, engine::Image* icon, engine::Text* level,
                  const char* levelPrefix) {
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    // Without the screen's brain the frame falls back to an empty sprite in white, while picture
    // and level are still shown.
    const DataRarityEffect* look = brain ? brain->RarityEffect() : nullptr;
    if (border) {
        border->sprite = RarityBorder(look, equipment.Rarity);
        border->color = RarityColour(look, equipment.Rarity);
    }
    if (icon)
        icon->sprite = ItemIcon(equipment);
    // Levels are stored from 0 and shown from 1: a stored 0 with the prefix "Lv." reads "Lv.1".
    if (level)
        level->SetText(levelPrefix + std::to_string(equipment.CurrentLevel + 1));
}

}  // namespace game
