/*
 * Lists how many blueprints of each configured kind the player owns, and opens that list from a
 * button. Each showing runs Init, which matches the number of rows to the number of kinds, taking
 * rows from a pool or returning them, and then DisplayInfo writes the counts from the store.
 */
#include "game/equipment/UiPopupResources.h"

#include <algorithm>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/ui/UiSound.h"

namespace game {

void ItemResource::Init(const Resource& resource) {
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    const DataResources* resources = brain ? brain->Resources() : nullptr;
    const int kind = static_cast<int>(resource.resourceType);
    // The kind indexes the picture table, so a value out of range leaves the old picture; the
    // count is still written.
    if (imgIcon && resources && kind >= 0 && kind < kResourceTypeCount)
        imgIcon->sprite = resources->dictResourceInfos[static_cast<std::size_t>(kind)].iconResource;
    if (txtQuantity)
        txtQuantity->SetText("x" + std::to_string(resource.quantity));
}

void UiPopupResources::Awake() {
    if (btnClose)
        btnClose->onClick.Add(this, &UiPopupResources::OnClickBtnClose);
    if (btnCloseBg)
        btnCloseBg->onClick.Add(this, &UiPopupResources::OnClickBtnClose);
}

void UiPopupResources::OnDestroy() {
    for (auto* ref : {&btnClose, &btnCloseBg}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void UiPopupResources::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    if (isShow)
        Init();
}

void UiPopupResources::Init() {
    // Sorts the configured list itself, so the rows follow the order of the enum values.
    std::sort(listResourceTypes.begin(), listResourceTypes.end());
    while (listItemResources.size() < listResourceTypes.size()) {
        ItemResource* row = m_pool.Take(itemResourcePrefab, layoutTransform.Get(), "UiPopupResources");
        // Without this exit the loop would never end, since the row list stops growing when the
        // pool has nothing to give.
        if (row == nullptr)
            break;
        listItemResources.emplace_back(row);
    }
    while (listItemResources.size() > listResourceTypes.size()) {
        if (ItemResource* row = listItemResources.back().Get())
            m_pool.PutAway(row);
        // The entry goes even if its row no longer exists, so the list always shrinks. Going from
        // 5 rows to 3 kinds drops the last two.
        listItemResources.pop_back();
    }
    DisplayInfo(listResourceTypes);
}

void UiPopupResources::DisplayInfo(const std::vector<ResourceType>& list) {
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    // Both sizes bound the loop because Init may have stopped short of one row per kind.
    for (std::size_t i = 0; i < list.size() && i < listItemResources.size(); ++i) {
        // Without a store the row shows the kind with "x0".
        if (ItemResource* row = listItemResources[i].Get())
            row->Init(store ? store->GetResource(list[i]) : Resource(list[i], 0));
    }
}

void UiPopupResources::AutoAddResourceType() {
    // Cleared first, so repeated calls do not list a kind twice.
    listResourceTypes.clear();
    for (int kind = 0; kind < kResourceTypeCount; ++kind)
        listResourceTypes.push_back(static_cast<ResourceType>(kind));
}

void UiPopupResources::OnClickBtnClose() {
    UiSound::Click();
    OnClosePopupPressed();
}

void UiMiscellanies::Awake() {
    if (btnResources)
        btnResources->onClick.Add(this, &UiMiscellanies::OnClickBtnResources);
}

void UiMiscellanies::OnDestroy() {
    if (engine::Button* b = btnResources.Get())
        b->onClick.RemoveAll(this);
}

void UiMiscellanies::OnClickBtnResources() {
    UiSound::Click();
    UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    if (UICanvas* popup = brain ? brain->UiPopupResources_.Get() : nullptr)
        popup->Show(true);
}

}  // namespace game
