/*
 * Shows the item picked as the base of a merge and lets a tap give it up. Init binds and paints
 * the item, or hides the picture when given null. A tap does not clear the slot here: it asks the
 * merge screen's top manager to drop the item and then signals the bottom manager.
 */
#include "game/equipment/ItemCurrentEquipment.h"

#include "game/equipment/EquipmentLook.h"
#include "game/equipment/MergeBotManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/ui/UiSound.h"

namespace game {

void ItemCurrentEquipment::Awake() {
    if (btnOnClick)
        btnOnClick->onClick.Add(this, &ItemCurrentEquipment::OnClick);
}

void ItemCurrentEquipment::OnDestroy() {
    if (engine::Button* b = btnOnClick.Get())
        b->onClick.RemoveAll(this);
}

void ItemCurrentEquipment::Init(std::shared_ptr<Equipment> equipment) {
    BindedEquipment = std::move(equipment);
    // Null is a normal input here: it hides the holder, and the widgets under it keep their old
    // content unseen.
    if (goItem)
        goItem->SetActive(BindedEquipment != nullptr);
    if (!BindedEquipment)
        return;
    ShowItemLook(*BindedEquipment, imgBorder.Get(), imgIcon.Get(), txtLevel.Get(), "Lv.");
}

void ItemCurrentEquipment::OnClick() {
    UiSound::Click();
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    UiMergeEquipment* screen = brain ? brain->UiMergeEquipment_.Get() : nullptr;
    if (screen == nullptr || screen->TopManager() == nullptr || screen->BotManager() == nullptr)
        return;
    // The item is given up before the signal goes out, so whoever listens to OnRefresh finds the
    // choice already removed.
    screen->TopManager()->RemoveMergedEquipment();
    screen->BotManager()->OnRefresh.Emit();
}

}  // namespace game
