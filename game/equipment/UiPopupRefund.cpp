/*
 * Offers to take an item back to its first level and pays out what its levels cost. The item is
 * bound before Show, and Init works out the refund and keeps it in refundGold and refundResource.
 * The level-down button pays exactly those amounts, resets and stores the item, and then refreshes
 * the equipment screen. Closing either way changes nothing, so it needs no refresh.
 */
#include "game/equipment/UiPopupRefund.h"

#include "game/data/Profile.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/PellamExtensions.h"
#include "game/equipment/StringHelper.h"
#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/ui/UiSound.h"

namespace game {

void UiPopupRefund::Awake() {
    if (btnClose)
        btnClose->onClick.Add(this, &UiPopupRefund::OnClickBtnClose);
    if (btnCloseBg)
        btnCloseBg->onClick.Add(this, &UiPopupRefund::OnClickBtnCloseBg);
    if (btnLevelDown)
        btnLevelDown->onClick.Add(this, &UiPopupRefund::OnClickBtnLevelDown);
}

void UiPopupRefund::OnDestroy() {
    for (auto* ref : {&btnClose, &btnCloseBg, &btnLevelDown}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void UiPopupRefund::SetBindedEquipment(std::shared_ptr<Equipment> equipment, int index) {
    bindedEquipment = std::move(equipment);
    bindedEquipmentIndex = index;
}

void UiPopupRefund::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Only a visible pop-up with a bound item is filled, and this is also where the refund amounts
    // are brought up to date.
    if (isShow && bindedEquipment)
        Init(bindedEquipment);
}

void UiPopupRefund::Init(const std::shared_ptr<Equipment>& equipment) {
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    const DataStats* stats = store ? store->Stats().get() : nullptr;
    if (!equipment || stats == nullptr)
        return;
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    const DataRarityEffect* look = brain ? brain->RarityEffect() : nullptr;
    // Both sides get the same icon, border and colour, because a refund changes the level but not
    // the rarity.
    for (auto* icon : {&imgIconEquipmentCurrent, &imgIconEquipmentRefund}) {
        if (engine::Image* image = icon->Get())
            image->sprite = ItemIcon(*equipment);
    }
    for (auto* background : {&imgBgEquipmentCurrent, &imgBgEquipmentRefund}) {
        if (engine::Image* image = background->Get()) {
            image->sprite = RarityBorder(look, equipment->Rarity);
            image->color = RarityColour(look, equipment->Rarity);
        }
    }
    // Fills both members from the item's present level, so it has to run before the level is
    // reset.
    stats->GetRefundGoldAndResources(*equipment, refundGold, refundResource);
    if (txtCurrentLevel)
        txtCurrentLevel->SetText("Lv." + std::to_string(equipment->CurrentLevel + 1));
    if (txtGoldRefund)
        txtGoldRefund->SetText("x" + PellamExtensions::FormatLargeNumber(refundGold));
    if (txtResourceRefund)
        txtResourceRefund->SetText("x" + std::to_string(refundResource));
}

void UiPopupRefund::OnClickBtnLevelDown() {
    UiSound::Click();
    OnClosePopupPressed();
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    // The pop-up is already closed at this point; without a store or an item nothing is paid.
    if (store == nullptr || !bindedEquipment)
        return;
    // Refunds of many levels pass the currency store's 32-bit range only on absurd saves: the
    // amount saturates there instead of turning into a loss.
    Profile{}.AddGold(GoldAsInt(refundGold), StringHelper::GOLD_REFUND);
    store->AddResource(bindedEquipment->UpgradeBlueprint(), refundResource);
    // The amounts were fixed in Init, so resetting after the payment does not alter them. A shown
    // refund of 900 gold and 12 blueprints adds just that.
    bindedEquipment->ResetLevel();
    UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    UiEquipmentSystem* screen = brain ? brain->UiEquipmentSystem_.Get() : nullptr;
    const InventoryManager* inventory = screen ? screen->inventoryManager.Get() : nullptr;
    // An item in the owned list is written back by its index, an equipped one through its slot,
    // where the index has no meaning.
    if (inventory && inventory->IsItemInInventory(bindedEquipment))
        store->SetEquipmentByIndex(bindedEquipmentIndex, bindedEquipment);
    else
        store->SetCurrentEquippedEquipment(bindedEquipment->EquipmentType, bindedEquipment);
    store->SaveAllEquipments();
    // The item pop-up under this one shows the old level and an item the refresh replaces: close it.
    if (UiPopupEquipment* popup = brain ? brain->UiPopupEquipment_.Get() : nullptr; popup && popup->IsShow())
        popup->Show(false);
    // Comes last, so the screen is rebuilt after the item is saved and the pop-up with the old
    // level is gone.
    if (screen)
        screen->OnRefresh.Emit();
}

void UiPopupRefund::OnClickBtnClose() {
    UiSound::Click();
    OnClosePopupPressed();
}

void UiPopupRefund::OnClickBtnCloseBg() {
    OnClosePopupPressed();
}

}  // namespace game
