/*
 * Drives the equipment screen: showing it and raising OnRefresh both end in Init, which
 * initialises the inventory, the equipped slots and the preview in turn, skipping those not set.
 */
#include "game/equipment/UiEquipmentSystem.h"

#include "game/combat/SkinChanger.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

void UiEquipmentSystem::Awake() {
    OnRefresh.Add(this, &UiEquipmentSystem::Refresh);
    if (btnBack)
        btnBack->onClick.Add(this, &UiEquipmentSystem::OnClickBtnBack);
}

void UiEquipmentSystem::OnDestroy() {
    // Handlers are bound to this object, so they are taken off before it goes; a later raise would
    // otherwise call into a destroyed screen.
    OnRefresh.RemoveAll(this);
    if (engine::Button* b = btnBack.Get())
        b->onClick.RemoveAll(this);
}

void UiEquipmentSystem::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Tests the canvas's own state after the base call, not the argument, so hiding rebuilds
    // nothing.
    if (isShow)
        Init();
}

void UiEquipmentSystem::Init() {
    if (inventoryManager)
        inventoryManager->Init();
    if (equipSlotManager)
        equipSlotManager->Init();
    if (auto* preview = previewCharacter.Get())
        preview->Init();
}

void UiEquipmentSystem::Refresh() {
    Init();
}

void UiEquipmentSystem::OnClickBtnBack() {
    UiSound::Click();
    if (UiController* ui = UiController::Instance())
        ui->OpenUiMainLobby();
}

}  // namespace game
