/*
 * Draws one cell of the merge grid and turns a tap into a change of the merge. MergeBotManager
 * calls Init with the item and its lock and tick flags; the tap handler reads them back together
 * with the base held by MergeTopManager. It then drops the base, empties or fills a material slot,
 * or picks a new base, and raises one of MergeBotManager's events so that the grid is redrawn.
 */
#include "game/equipment/ItemMergeEquipment.h"

#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/MergeBotManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/ui/UiSound.h"

namespace game {

void ItemMergeEquipment::Awake() {
    if (btnClick)
        btnClick->onClick.Add(this, &ItemMergeEquipment::OnClickBtnClick);
}

void ItemMergeEquipment::OnDestroy() {
    if (engine::Button* b = btnClick.Get())
        b->onClick.RemoveAll(this);
}

void ItemMergeEquipment::Init(std::shared_ptr<Equipment> equipment, bool isLock_, bool isTick_) {
    bindedEquipment = std::move(equipment);
    isLock = isLock_;
    isTick = isTick_;
    if (panelLock)
        panelLock->SetActive(isLock);
    if (panelTick)
        panelTick->SetActive(isTick);
    // The flags are stored and drawn even without an item; the rest needs one to read.
    if (!bindedEquipment)
        return;
    ShowItemLook(*bindedEquipment, imgBorder.Get(), imgIcon.Get(), txtLevel.Get(), "LV.");
    if (txtName && bindedEquipment->itemTemplate)
        txtName->SetText(GetName2(bindedEquipment->itemTemplate->name).value_or(""));
    if (panelEquipped)
        panelEquipped->SetActive(bindedEquipment->IsEquip);
}

void ItemMergeEquipment::OnClickBtnClick() {
    UiSound::Click();
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    UiMergeEquipment* screen = brain ? brain->UiMergeEquipment_.Get() : nullptr;
    MergeTopManager* top = screen ? screen->TopManager() : nullptr;
    MergeBotManager* bot = screen ? screen->BotManager() : nullptr;
    if (top == nullptr || bot == nullptr || !bindedEquipment || isLock)
        return;
    // Keeps the item alive while the views it sits in are rebuilt.
    const std::shared_ptr<Equipment> item = bindedEquipment;
    const std::shared_ptr<Equipment> base = top->CurrentEquipment();
    if (isTick) {
        // Dropping the base ends the merge, so OnRefresh is raised: it redraws by the chosen
        // filter, without locks or ticks. Changes to a material and the choice of a base end in
        // OnMergeItemChanged instead.
        if (item == base) {
            top->RemoveMergedEquipment();
            bot->OnRefresh.Emit();
            return;
        }
        ItemMergedMaterial* slot = top->GetMaterialSlot(item);
        if (slot == nullptr)
            return;
        slot->Init(nullptr);
    } else if (base) {
        if (item == base) {
            top->RemoveMergedEquipment();
            bot->OnRefresh.Emit();
            return;
        }
        // After a filter change nothing is locked or ticked, so this test decides.
        const bool accepted = item->EquipmentType == base->EquipmentType &&
                              top->CheckRarityWithCurrentItem(*item) &&
                              !top->CheckIncludedInMaterialSlot(item);
        // If the item is not accepted or no slot is free, the tap changes nothing and no event is
        // raised.
        ItemMergedMaterial* empty = accepted ? top->GetMaterialEmptySlot() : nullptr;
        if (empty == nullptr)
            return;
        empty->Init(item);
    } else {
        top->SelectMergedEquipment(item);
    }
    // The item's own slot and rarity now filter the grid. The merge is changed first because the
    // redraw takes its ticks and locks from MergeTopManager.
    bot->OnMergeItemChanged.Emit(item);
}

}  // namespace game
