/*
 * Fills the merge screen's grid with the items that can take part in a merge and runs its filter
 * panel. Init gathers the owned and equipped items into one list, and both forms of Refresh work
 * from that list: filter, fit the number of cells, sort, display. The form without an argument
 * follows the chosen filter and is driven by OnRefresh; the one with an item follows that item's
 * slot and rarity, is driven by OnMergeItemChanged and adds locks and ticks. Cells come from a
 * pool and report taps back through the same two events.
 */
#include "game/equipment/MergeBotManager.h"

#include <algorithm>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/ui/UiSound.h"

namespace game {
namespace {

MergeTopManager* Top() {
    const UiEquipmentSystemBrain* brain = UiEquipmentSystemBrain::Instance();
    UiMergeEquipment* screen = brain ? brain->UiMergeEquipment_.Get() : nullptr;
    return screen ? screen->TopManager() : nullptr;
}

}  // namespace

void MergeBotManager::Awake() {
    // Refresh is overloaded, so the casts name which form each event calls.
    OnRefresh.Add(this, static_cast<void (MergeBotManager::*)()>(&MergeBotManager::Refresh));
    OnMergeItemChanged.Add(this,
                           static_cast<void (MergeBotManager::*)(EquipmentPtr)>(&MergeBotManager::Refresh));
    if (btnMergeAll)
        btnMergeAll->onClick.Add(this, &MergeBotManager::OnClickBtnMergeAll);
    if (btnFilter)
        btnFilter->onClick.Add(this, &MergeBotManager::OnClickBtnFilter);
    if (btnFilterClose)
        btnFilterClose->onClick.Add(this, &MergeBotManager::CloseFilterChoices);
    for (int i = 0; i < kFilterTypeCount; ++i) {
        ButtonFilter* filter = btnFilterTypes[static_cast<std::size_t>(i)].Get();
        // Each button gets its own key, made of this object and the index, and its lambda copies i
        // so that it still knows its filter after the loop ends.
        if (filter && filter->btnChoose)
            filter->btnChoose->onClick.Add(engine::ListenerKey::Of(this, i),
                                           [this, i] { OnClickBtnBehaviour(i); });
    }
}

void MergeBotManager::OnDestroy() {
    OnRefresh.RemoveAll(this);
    OnMergeItemChanged.RemoveAll(this);
    for (auto* ref : {&btnMergeAll, &btnFilter, &btnFilterClose}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
    for (const auto& ref : btnFilterTypes) {
        if (ButtonFilter* filter = ref.Get(); filter && filter->btnChoose)
            filter->btnChoose->onClick.RemoveAll(this);
    }
}

void MergeBotManager::Init() {
    currentFilterType = FilterType::ALL;
    // This comes after the filter is reset because the call also marks the current filter's icon
    // and button.
    ToggleFilterChoices(false);
    listAllEquipmentsIncludeEquipped.clear();
    if (EquipmentDataManager* store = EquipmentDataManager::Instance()) {
        store->LoadAllEqquipments();
        // The store is loaded before its list is copied. Refresh filters this copy and does not go
        // back to the store, so Init has to run again to pick up a changed inventory. Equipped
        // items are added separately, after the owned ones.
        listAllEquipmentsIncludeEquipped = store->ListAllEquipments;
        for (int slot = 0; slot < kEquipmentTypeCount; ++slot) {
            if (EquipmentPtr item = store->GetCurrentEquippedEquipment(static_cast<EquipmentType>(slot)))
                listAllEquipmentsIncludeEquipped.push_back(std::move(item));
        }
    }
    Refresh();
}

void MergeBotManager::Refresh() {
    std::vector<EquipmentPtr> list = FilterByType(currentFilterType);
    // With nothing to show, FitCells has already put the cells away, so there is nothing left to
    // sort or draw.
    if (!FitCells(list.size()))
        return;
    Sort(list);
    Display(list);
}

void MergeBotManager::Refresh(EquipmentPtr equipment) {
    if (!equipment)
        return;
    std::vector<EquipmentPtr> list = FilterByType(*equipment);
    if (!FitCells(list.size()))
        return;
    Sort(list);
    DisplayWhileMerging(list);
}

std::vector<MergeBotManager::EquipmentPtr> MergeBotManager::FilterByType(FilterType filterType) const {
    std::vector<EquipmentPtr> list;
    const int filter = static_cast<int>(filterType);
    if (filter < 0 || filter >= kFilterTypeCount)
        return list;
    for (const EquipmentPtr& item : listAllEquipmentsIncludeEquipped) {
        // ALL keeps each item below LEGENDARY, which has no higher rarity to merge into. The other
        // filter values run one ahead of the slots: value 3 keeps the items of slot 2.
        const bool keep = filterType == FilterType::ALL
                              ? item->Rarity != Rarity::LEGENDARY
                              : CheckTypeAndRarity(*item, static_cast<EquipmentType>(filter - 1));
        if (keep)
            list.push_back(item);
    }
    return list;
}

std::vector<MergeBotManager::EquipmentPtr> MergeBotManager::FilterByType(const Equipment& equipment) const {
    std::vector<EquipmentPtr> list;
    const int slot = static_cast<int>(equipment.EquipmentType);
    if (slot < 0 || slot >= kEquipmentTypeCount) {
        engine::log::Error("This equipment type {} hasn't been implemented!!!", slot);
        return list;
    }
    for (const EquipmentPtr& item : listAllEquipmentsIncludeEquipped) {
        // Items of a lower rarity than the given one stay in the list too; DisplayWhileMerging
        // decides which of them are locked.
        if (CheckTypeAndRarity(*item, equipment.EquipmentType, equipment.Rarity))
            list.push_back(item);
    }
    return list;
}

void MergeBotManager::Sort(std::vector<EquipmentPtr>& list) {
    // Highest rarity first. The sort is stable, so items of equal rarity keep their order in the
    // gathered list, owned before equipped, and do not jump about between redraws.
    std::stable_sort(list.begin(), list.end(),
                     [](const EquipmentPtr& a, const EquipmentPtr& b) { return a->Rarity > b->Rarity; });
}

void MergeBotManager::Display(const std::vector<EquipmentPtr>& list) {
    // Both sizes limit the loop because the pool may have supplied fewer cells than there are
    // items.
    for (std::size_t i = 0; i < list.size() && i < listItemUiEquipment.size(); ++i) {
        if (ItemMergeEquipment* cell = listItemUiEquipment[i].Get())
            cell->Init(list[i], false, false);
    }
}

void MergeBotManager::DisplayWhileMerging(const std::vector<EquipmentPtr>& list) {
    const MergeTopManager* top = Top();
    for (std::size_t i = 0; i < list.size() && i < listItemUiEquipment.size(); ++i) {
        ItemMergeEquipment* cell = listItemUiEquipment[i].Get();
        if (cell == nullptr)
            continue;
        const bool tick = top && top->CheckIncludedInTopItems(list[i]);
        // A tick wins over a lock, so the base and chosen materials can still be tapped to drop
        // them. Other items are locked unless their rarity passes the check against the base; if
        // the top manager cannot be found, each cell is locked and none is ticked.
        const bool lock = !tick && !(top && top->CheckRarityWithCurrentItem(*list[i]));
        cell->Init(list[i], lock, tick);
    }
}

void MergeBotManager::ToggleFilterChoices(bool flag) {
    if (filterChoices)
        filterChoices->SetActive(flag);
    const int current = static_cast<int>(currentFilterType);
    // The marks are redrawn on opening and on closing alike, so a caller that changes the filter
    // sets it before calling this.
    for (int i = 0; i < kFilterTypeCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (engine::GameObject* icon = arrFilterIcons[index].Get())
            icon->SetActive(i == current);
        if (ButtonFilter* button = btnFilterTypes[index].Get())
            button->ToggleImageBackground(i == current);
    }
}

void MergeBotManager::SetFilterType(FilterType filterType) {
    currentFilterType = filterType;
}

void MergeBotManager::OnClickBtnFilter() {
    UiSound::Click();
    const engine::GameObject* panel = filterChoices.Get();
    // A missing panel counts as closed, so the call then asks for it to open, which only redraws
    // the marks.
    ToggleFilterChoices(!(panel && panel->activeSelf()));
}

void MergeBotManager::OnClickBtnBehaviour(int id) {
    UiSound::Click();
    if (id < 0 || id >= kFilterTypeCount) {
        engine::log::Error("MergeBotManager: no filter {}", id);
        return;
    }
    SetFilterType(static_cast<FilterType>(id));
    ToggleFilterChoices(false);
    // The event is raised instead of calling Refresh directly, so other listeners of OnRefresh
    // hear of the new filter as well.
    OnRefresh.Emit();
}

void MergeBotManager::OnClickBtnMergeAll() {}

void MergeBotManager::CloseFilterChoices() {
    ToggleFilterChoices(false);
}

bool MergeBotManager::CheckTypeAndRarity(const Equipment& item, EquipmentType equipmentType) {
    return item.EquipmentType == equipmentType && item.Rarity != Rarity::LEGENDARY;
}

bool MergeBotManager::CheckTypeAndRarity(const Equipment& item, EquipmentType equipmentType,
                                         Rarity maxRarity) {
    return item.EquipmentType == equipmentType && item.Rarity <= maxRarity;
}

// Makes the number of cells match count and returns whether there is anything to draw. With 12
// cells and 9 items, three cells go back from the end; with 9 cells and 12 items, three are taken.
// The result depends on count alone, so it is true even when the pool ran short.
bool MergeBotManager::FitCells(std::size_t count) {
    // Only the difference in count is taken from or given back to the pool.
    while (listItemUiEquipment.size() < count) {
        ItemMergeEquipment* cell = m_pool.Take(itemEquipmentPrefab, layoutTransform.Get(), "MergeBotManager");
        // Without this exit a pool that gives no cell would keep the loop running for ever, as the
        // list would not grow.
        if (cell == nullptr)
            break;
        listItemUiEquipment.emplace_back(cell);
    }
    while (listItemUiEquipment.size() > count) {
        if (ItemMergeEquipment* cell = listItemUiEquipment.back().Get()) {
            // The item is released here so that a cell waiting in the pool does not keep it alive.
            cell->bindedEquipment.reset();
            m_pool.PutAway(cell);
        }
        // The entry is removed even when its cell no longer exists, which keeps the loop moving
        // towards count.
        listItemUiEquipment.pop_back();
    }
    return count > 0;
}

}  // namespace game
