/*
 * Fills the inventory grid from the owned items and keeps it in the chosen order. Init copies the
 * owned list, brings the number of cells in line with it and emits onRefreshDisplay; Awake must
 * have run first, since it ties that signal to RefreshDisplay. RefreshDisplay reads the stored
 * sort choice, sorts a second copy and binds the cells by position. The sort button only stores
 * the next choice and emits the same signal, so it reuses the snapshot.
 */
#include "game/equipment/InventoryManager.h"

#include <algorithm>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/PellamExtensions.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/ui/UiSound.h"

namespace game {

void InventoryManager::Awake() {
    onRefreshDisplay.Add(this, &InventoryManager::RefreshDisplay);
    if (btnSort)
        btnSort->onClick.Add(this, &InventoryManager::OnClickBtnSort);
    if (btnMerge)
        btnMerge->onClick.Add(this, &InventoryManager::OnClickBtnMerge);
}

void InventoryManager::OnDestroy() {
    // Takes back what Awake added, so that neither the signal nor a button still in the scene
    // calls a destroyed component.
    onRefreshDisplay.RemoveAll(this);
    if (engine::Button* b = btnSort.Get())
        b->onClick.RemoveAll(this);
    if (engine::Button* b = btnMerge.Get())
        b->onClick.RemoveAll(this);
}

void InventoryManager::Init() {
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (store == nullptr)
        return;
    store->LoadAllEqquipments();
    // Copies the pointers, not the items: a changed level shows at the next refresh, but an added
    // or removed item needs another Init.
    listAllEquipments = store->ListAllEquipments;
    // Only the difference in count is taken from or given back to the pool.
    while (listItemEquipments.size() < listAllEquipments.size()) {
        ItemEquipment* cell = m_pool.Take(itemEquipmentPrefab, layoutTransform.Get(), "InventoryManager");
        // Without a cell the list can't grow, so going on would loop forever. The grid then has
        // fewer cells than items, which DisplayInfo allows for.
        if (cell == nullptr)
            break;
        listItemEquipments.emplace_back(cell);
    }
    while (listItemEquipments.size() > listAllEquipments.size()) {
        if (ItemEquipment* cell = listItemEquipments.back().Get()) {
            // A cell resting in the pool should not keep an item alive.
            cell->BindedEquipment.reset();
            m_pool.PutAway(cell);
        }
        // Outside the check, so an entry whose cell is gone is dropped too and the loop always
        // ends.
        listItemEquipments.pop_back();
    }
    if (!listAllEquipments.empty())
        onRefreshDisplay.Emit();
}

void InventoryManager::RefreshDisplay() {
    const int sort = EquipmentDataManager::GetCurrentSortTypeIndex();
    if (txtSort)
        txtSort->SetText(PellamExtensions::DisplayStringSortType(static_cast<SortType>(sort)));
    Sort(static_cast<SortType>(sort));
    DisplayInfo(listAllEquipmentsSorted);
}

void InventoryManager::Sort(SortType sortType) {
    // Starts again from the owned order each time, so ties never depend on the sort used before.
    listAllEquipmentsSorted = listAllEquipments;
    auto& list = listAllEquipmentsSorted;
    switch (sortType) {
        case SortType::BYRARITY:
            std::stable_sort(list.begin(), list.end(), [](const EquipmentPtr& a, const EquipmentPtr& b) {
                // Highest rarity first; the level sort also runs downwards, while the slot sort
                // runs up from the weapon.
                return a->Rarity > b->Rarity;
            });
            break;
        case SortType::BYSLOT:
            std::stable_sort(list.begin(), list.end(), [](const EquipmentPtr& a, const EquipmentPtr& b) {
                return a->EquipmentType < b->EquipmentType;
            });
            break;
        case SortType::BYLEVEL:
            std::stable_sort(list.begin(), list.end(), [](const EquipmentPtr& a, const EquipmentPtr& b) {
                return a->CurrentLevel > b->CurrentLevel;
            });
            break;
    }
}

void InventoryManager::DisplayInfo(const std::vector<EquipmentPtr>& list) {
    for (std::size_t i = 0; i < list.size() && i < listItemEquipments.size(); ++i) {
        if (ItemEquipment* cell = listItemEquipments[i].Get())
            cell->Init(list[i]);
    }
}

bool InventoryManager::IsItemInInventory(const EquipmentPtr& equipment) const {
    // Compares pointers, so another item with the same values does not match, and looks only at
    // the snapshot from the last Init.
    return std::find(listAllEquipments.begin(), listAllEquipments.end(), equipment) !=
           listAllEquipments.end();
}

void InventoryManager::OnClickBtnSort() {
    UiSound::Click();
    int next = EquipmentDataManager::GetCurrentSortTypeIndex() + 1;
    // From the last choice, 2, the next would be 3 and wraps to 0; a stored number out of range
    // also ends at 0.
    if (next >= kSortTypeCount || next < 0)
        next = 0;
    EquipmentDataManager::SetCurrentSortTypeIndex(next);
    onRefreshDisplay.Emit();
}

void InventoryManager::OnClickBtnMerge() {
    UiSound::Click();
    if (UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance())
        brain->ShowUiMergeEquipment(true);
}

}  // namespace game
