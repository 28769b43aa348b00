/*
 * Draws one cell of the inventory grid and opens the item pop-up when it is tapped. Init can be
 * called again and again on the same cell, as the grid rebinds its cells at each refresh; OnClick
 * acts on whichever item was bound last. Frame and colour come from the rarity table, the slot
 * picture from the store's catalogue.
 */
#include "game/equipment/ItemEquipment.h"

#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiPopupEquipment.h"

namespace game {

void ItemEquipment::Awake() {
    if (btnClick)
        btnClick->onClick.Add(this, &ItemEquipment::OnClick);
}

void ItemEquipment::OnDestroy() {
    if (engine::Button* b = btnClick.Get())
        b->onClick.RemoveAll(this);
}

void ItemEquipment::Init(std::shared_ptr<Equipment> equipment) {
    BindedEquipment = std::move(equipment);
    // With null the old pictures stay; only the binding is cleared, which makes OnClick do
    // nothing.
    if (!BindedEquipment)
        return;
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    const DataRarityEffect* look = brain ? brain->RarityEffect() : nullptr;
    // Stored levels start at 0, so a stored 4 shows as "LV.5".
    if (txtLevel)
        txtLevel->SetText("LV." + std::to_string(BindedEquipment->CurrentLevel + 1));
    if (txtName && BindedEquipment->itemTemplate)
        txtName->SetText(GetName2(BindedEquipment->itemTemplate->name).value_or(""));
    if (iconEquipment)
        iconEquipment->sprite = ItemIcon(*BindedEquipment);
    if (imgBackground) {
        imgBackground->sprite = RarityBorder(look, BindedEquipment->Rarity);
        imgBackground->color = RarityColour(look, BindedEquipment->Rarity);
    }
    if (iconEquipmentType) {
        const EquipmentDataManager* store = EquipmentDataManager::Instance();
        const int slot = static_cast<int>(BindedEquipment->EquipmentType);
        // The slot number is used as an index into the icon table, so it has to be 0 to 4.
        if (store && store->Catalogue() && slot >= 0 && slot < kEquipmentTypeCount)
            iconEquipmentType->sprite =
                store->Catalogue()->dictEquipmentTypeIcons[static_cast<std::size_t>(slot)];
        // Set outside the check above, so the tint follows the rarity even when no slot picture
        // was found.
        iconEquipmentType->color = RarityColour(look, BindedEquipment->Rarity);
    }
}

void ItemEquipment::OnClick() {
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    UiPopupEquipment* popup = brain ? brain->UiPopupEquipment_.Get() : nullptr;
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (popup == nullptr || store == nullptr || !BindedEquipment)
        return;
    // The index is looked up at the tap rather than kept in the cell, because cells show the
    // sorted order and are rebound, so a cell's position says nothing about the item's place in
    // the store. The item is handed over before the pop-up is shown.
    popup->SetEquipmentToShow(BindedEquipment, store->FindEquipmentIndex(BindedEquipment));
    popup->Show(true);
}

}  // namespace game
