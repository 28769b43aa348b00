/*
 * Fills the preview of what a merge would give. Init switches between the prompt and the result
 * panels and, with a base, hands over to DisplayResultInformation. That raises the rarity by one
 * step for the frame and picture, while the level stays the same. Level caps and stats come from
 * DataStats, once for the current rarity and once for the raised one.
 */
#include "game/equipment/ItemMergeResultEquipment.h"

#include "engine/core/Log.h"
#include "game/core/CommonConst.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/DataStats.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystemBrain.h"

namespace game {

void ItemMergeResultEquipment::Init(const std::shared_ptr<Equipment>& equipment) {
    if (goItem)
        goItem->SetActive(equipment != nullptr);
    if (textHolder)
        textHolder->SetActive(equipment != nullptr);
    if (textDescription) {
        textDescription->gameObject().SetActive(equipment == nullptr);
        if (!equipment)
            textDescription->SetText(std::string(CommonConst::Instance().SELECTEQUIPMENT()));
    }
    if (equipment)
        DisplayResultInformation(*equipment);
}

void ItemMergeResultEquipment::DisplayResultInformation(const Equipment& equipment) {
    const int next = static_cast<int>(equipment.Rarity) + 1;
    // The range is tested before the cast, so raised is a real rarity below. On failure the
    // pictures and texts keep their former content.
    if (next >= kRarityCount) {
        engine::log::Error("ItemMergeResultEquipment: a {} item has no higher rarity",
                           RarityName(equipment.Rarity));
        return;
    }
    const Rarity raised = static_cast<Rarity>(next);
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    const DataRarityEffect* look = brain ? brain->RarityEffect() : nullptr;
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    const DataStats* stats = store ? store->Stats().get() : nullptr;
    if (imgBorder) {
        imgBorder->sprite = RarityBorder(look, raised);
        imgBorder->color = RarityColour(look, raised);
    }
    // ItemIcon takes a whole item, so the raised rarity goes into a copy and the base itself is
    // not changed.
    Equipment after = equipment;
    after.Rarity = raised;
    if (imgIcon)
        imgIcon->sprite = ItemIcon(after);
    if (txtName) {
        const auto name = equipment.itemTemplate ? GetName2(equipment.itemTemplate->name) : std::nullopt;
        txtName->SetText(name.value_or(""));
    }
    const bool chinese = CommonConst::Instance().isChinesization;
    // Levels are stored from 0 and shown from 1: CurrentLevel 4 reads "LV.5".
    if (txtLevel)
        txtLevel->SetText((chinese ? "等级." : "LV.") + std::to_string(equipment.CurrentLevel + 1));
    if (stats == nullptr)
        return;
    // The cap counts from 0 too, so a cap of 9 is shown as 10.
    if (txtCurrentLevel)
        txtCurrentLevel->SetText(std::to_string(stats->GetLevelCap(equipment.Rarity) + 1));
    if (txtResultLevel)
        txtResultLevel->SetText(std::to_string(stats->GetLevelCap(raised) + 1));
    const StatsType stat = DataStats::SlotStat(equipment.EquipmentType);
    if (txtStatType)
        txtStatType->SetText(stat == StatsType::ATTACK ? (chinese ? "攻击力" : "ATTACK")
                                                       : (chinese ? "生命值" : "HEALTH"));
    if (txtCurrentStat)
        txtCurrentStat->SetText(std::to_string(stats->GetStatAmount(equipment, stat)));
    // This overload takes slot, rarity and level apart. Only the rarity differs from the current
    // stat above, so the two numbers show what the merge alone changes.
    if (txtResultStat)
        txtResultStat->SetText(std::to_string(
            stats->GetStatAmount(equipment.EquipmentType, stat, raised, equipment.CurrentLevel)));
}

}  // namespace game
