/*
 * Carries out the merge when its button is clicked and keeps the bar above the banner's border. A
 * click reads the base and materials from the top half, checks them against the store, raises the
 * base by one rarity, uses up the materials, saves, and then reloads the grid and clears the top
 * half. The checks all come before the first change, so a refused merge alters no item.
 */
#include "game/equipment/UiMergeBottomBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/MergeBotManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/ui/BlackBorderBanner.h"
#include "game/ui/UiSound.h"

namespace game {

void UiMergeBottomBar::Awake() {
    if (btnMerge)
        btnMerge->onClick.Add(this, &UiMergeBottomBar::OnClickBtnMerge);
}

void UiMergeBottomBar::OnDestroy() {
    if (engine::Button* b = btnMerge.Get())
        b->onClick.RemoveAll(this);
}

// Set anew each frame, so the bar follows a change in the banner's height or the canvas scale.
void UiMergeBottomBar::LateUpdate() {
    const BlackBorderBanner* banner = BlackBorderBanner::Instance();
    engine::RectTransform* bar = bottomBarRectTransform.Get();
    if (banner == nullptr || bar == nullptr)
        return;
    const engine::Canvas* canvas =
        parentCanvas ? parentCanvas.Get() : engine::Canvas::RootCanvasOf(gameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Divides the border height by the canvas scale to get canvas units: a height of 120 at scale
    // 1.5 gives 80. A scale of zero or less counts as 1, which avoids dividing by zero.
    bar->anchoredPosition.y = banner->GetBorderBannerHeight() / (scale > 0.0f ? scale : 1.0f);
}

void UiMergeBottomBar::OnClickBtnMerge() {
    UiSound::Click();
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    UiMergeEquipment* screen = brain ? brain->UiMergeEquipment_.Get() : nullptr;
    MergeTopManager* top = screen ? screen->TopManager() : nullptr;
    MergeBotManager* bot = screen ? screen->BotManager() : nullptr;
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (top == nullptr || bot == nullptr || store == nullptr || !top->CheckCanMerge()) {
        engine::log::InfoText("不能为空");
        return;
    }
    // Not null from here on, because CheckCanMerge requires a base; the code below dereferences it
    // untested.
    const std::shared_ptr<Equipment> base = top->CurrentEquipment();
    const std::vector<std::shared_ptr<Equipment>> materials = top->Materials();
    // Every part must still be where the grid found it: in the owned list, or equipped.
    auto placed = [&](const std::shared_ptr<Equipment>& item) {
        // An equipped item must be absent from the owned list and an unequipped one present in it,
        // so an item found in both places fails.
        return item->IsEquip ? !store->IsInventory(item) : store->IsInventory(item);
    };
    const bool allPlaced = placed(base) && std::all_of(materials.begin(), materials.end(), placed);
    // A LEGENDARY base is refused here, so the increment below never starts from that rarity.
    if (base->Rarity == Rarity::LEGENDARY || !allPlaced) {
        engine::log::Error(
            "UiMergeBottomBar: the chosen items no longer match the store; the grid is reloaded");
        bot->Init();
        top->RemoveMergedEquipment();
        return;
    }
    // Changes the shared object in place; the store is then given the same pointer, not a new
    // item.
    base->Rarity = static_cast<Rarity>(static_cast<int>(base->Rarity) + 1);
    // The base is written back before the materials go, so its index is looked up while the owned
    // list is still whole.
    if (base->IsEquip)
        store->SetCurrentEquippedEquipment(base->EquipmentType, base);
    else
        store->SetEquipmentByIndex(store->FindEquipmentIndex(base), base);
    for (const std::shared_ptr<Equipment>& material : materials) {
        // An equipped material is used up by emptying its slot, an owned one by leaving the list.
        if (material->IsEquip)
            store->SetCurrentEquippedEquipment(material->EquipmentType, nullptr);
        else
            store->RemoveEquipment(material);
    }
    store->SaveAllEquipments();
    // Init reloads the candidates from the store, so it has to follow the changes above or the
    // grid would still offer the used materials.
    bot->Init();
    top->RemoveMergedEquipment();
}

}  // namespace game
