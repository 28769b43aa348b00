/*
 * Runs one material slot of the merge screen. Init does all the drawing: with an item it shows its
 * look, and with null it reads the current base from MergeTopManager for the hint. A tap empties
 * the slot and then tells MergeBotManager, whose grid is redrawn around the base. The screen is
 * reached through UiEquipmentSystemBrain on each call, and a missing link means no hint or no
 * event.
 */
#include "game/equipment/ItemMergedMaterial.h"

#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/MergeBotManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/ui/UiSound.h"

namespace game {
namespace {

UiMergeEquipment* MergeScreen() {
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    return brain ? brain->UiMergeEquipment_.Get() : nullptr;
}

}  // namespace

void ItemMergedMaterial::Awake() {
    if (btnClick)
        btnClick->onClick.Add(this, &ItemMergedMaterial::OnClick);
}

void ItemMergedMaterial::OnDestroy() {
    if (engine::Button* b = btnClick.Get())
        b->onClick.RemoveAll(this);
}

void ItemMergedMaterial::Init(std::shared_ptr<Equipment> equipment) {
    BindedEquipment = std::move(equipment);
    if (goItem)
        goItem->SetActive(BindedEquipment != nullptr);
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    const DataRarityEffect* look = brain ? brain->RarityEffect() : nullptr;
    if (!BindedEquipment) {
        UiMergeEquipment* screen = MergeScreen();
        const MergeTopManager* top = screen ? screen->TopManager() : nullptr;
        // The base is read at this moment, so it has to be set or cleared before the slots are
        // emptied, or the hint follows the former one.
        const std::shared_ptr<Equipment> base = top ? top->CurrentEquipment() : nullptr;
        if (engine::Image* hint = imgBgType.Get()) {
            hint->gameObject().SetActive(base != nullptr);
            const EquipmentDataManager* store = EquipmentDataManager::Instance();
            // -1 stands for no base; the range test below keeps it out of the icon array.
            const int slot = base ? static_cast<int>(base->EquipmentType) : -1;
            if (base && store && store->Catalogue() && slot >= 0 && slot < kEquipmentTypeCount)
                hint->sprite = store->Catalogue()->dictEquipmentTypeIcons[static_cast<std::size_t>(slot)];
            if (base)
                hint->color = RarityColour(look, base->Rarity);
        }
        return;
    }
    if (imgBgType)
        imgBgType->gameObject().SetActive(false);
    ShowItemLook(*BindedEquipment, imgBorder.Get(), imgIcon.Get(), txtLevel.Get(), "Lv.");
}

void ItemMergedMaterial::OnClick() {
    UiSound::Click();
    if (!BindedEquipment)
        return;
    // The slot is emptied before the event, since the redraw asks MergeTopManager which items are
    // in use.
    Init(nullptr);
    UiMergeEquipment* screen = MergeScreen();
    MergeTopManager* top = screen ? screen->TopManager() : nullptr;
    MergeBotManager* bot = screen ? screen->BotManager() : nullptr;
    // The base is sent, not the item just removed, so the grid is filtered by the base's slot and
    // rarity.
    if (top && bot && top->CurrentEquipment())
        bot->OnMergeItemChanged.Emit(top->CurrentEquipment());
}

}  // namespace game
