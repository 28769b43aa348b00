/*
 * Shows one equipped item, or the empty look, and opens the item pop-up on a tap. Init is the
 * entry point: it stores the item that GetStat and OnClick read later, switches the pictures, then
 * sets the upgrade arrow. Stats come from EquipmentDataManager and the pop-up from
 * UiEquipmentSystemBrain; both are looked up on each call, and a missing one gives 0, a hidden
 * arrow or no pop-up.
 */
#include "game/equipment/ItemEquippedSlot.h"

#include "engine/core/Log.h"
#include "game/data/Profile.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiPopupEquipment.h"

namespace game {

void ItemEquippedSlot::Awake() {
    if (btnClick)
        btnClick->onClick.Add(this, &ItemEquippedSlot::OnClick);
}

void ItemEquippedSlot::OnDestroy() {
    if (engine::Button* b = btnClick.Get())
        b->onClick.RemoveAll(this);
}

void ItemEquippedSlot::Init(std::shared_ptr<Equipment> equipment) {
    BindedEquipment = std::move(equipment);
    if (!BindedEquipment) {
        if (imgBorder)
            imgBorder->gameObject().SetActive(false);
        // The empty-slot picture is shown and hidden through its alpha, 1 here and 0 for a filled
        // slot; its object is not switched on or off as the others are.
        if (imgEmptySlot)
            imgEmptySlot->color.a = 1.0f;
        if (imgIcon)
            imgIcon->gameObject().SetActive(false);
        if (txtLevel)
            txtLevel->SetText("");
        if (arrowCanUpgrade)
            arrowCanUpgrade->SetActive(false);
        return;
    }
    if (imgBorder)
        imgBorder->gameObject().SetActive(true);
    if (imgEmptySlot)
        imgEmptySlot->color.a = 0.0f;
    if (imgIcon)
        imgIcon->gameObject().SetActive(true);
    ShowItemLook(*BindedEquipment, imgBorder.Get(), imgIcon.Get(), txtLevel.Get(), "Lv.");
    if (txtName && BindedEquipment->itemTemplate)
        txtName->SetText(GetName2(BindedEquipment->itemTemplate->name).value_or(""));
    InitArrowCanUpgrade(*BindedEquipment);
}

int ItemEquippedSlot::GetStat() const {
    if (!BindedEquipment) {
        engine::log::DebugText("这个槽是空的。没有装备!!");
        return 0;
    }
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    const DataStats* stats = store ? store->Stats().get() : nullptr;
    const int slot = static_cast<int>(BindedEquipment->EquipmentType);
    // A type outside 0 to kEquipmentTypeCount - 1 is logged and counts as 0 before it can reach
    // SlotStat.
    if (slot < 0 || slot >= kEquipmentTypeCount) {
        engine::log::Error("This equipment type {} haven't been implemented!!", slot);
        return 0;
    }
    return stats ? stats->GetStatAmount(*BindedEquipment, DataStats::SlotStat(BindedEquipment->EquipmentType))
                 : 0;
}

void ItemEquippedSlot::InitArrowCanUpgrade(const Equipment& equipment) {
    if (!arrowCanUpgrade)
        return;
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    const DataStats* stats = store ? store->Stats().get() : nullptr;
    // The cap itself is excluded: with a cap of 9, an item at CurrentLevel 8 can still show the
    // arrow and one at 9 cannot. Testing stats first also covers *store, since stats is non-null
    // only when store is.
    const bool can = stats && equipment.CurrentLevel < stats->GetLevelCap(equipment.Rarity) &&
                     stats->IsCanLevelUp(equipment, Profile{}, *store);
    arrowCanUpgrade->SetActive(can);
}

void ItemEquippedSlot::OnClick() {
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    UiPopupEquipment* popup = brain ? brain->UiPopupEquipment_.Get() : nullptr;
    if (!BindedEquipment || popup == nullptr) {
        engine::log::InfoText(
            "Either this is an empty slot or this binded equipment is null so that pop up can't show up");
        return;
    }
    // Equipped items are not in the owned list.
    popup->SetEquipmentToShow(BindedEquipment, -1);
    popup->Show(true);
}

}  // namespace game
