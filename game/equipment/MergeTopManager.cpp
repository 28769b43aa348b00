/*
 * Keeps the merge being put together in the slot views themselves: the base and each material are
 * the BindedEquipment of a view, with no second list to hold in step. Choosing or removing a base
 * re-initialises the views, and the queries read them afresh at each call. Unset scene references
 * are skipped throughout. Items are matched by pointer, so an equal copy of a chosen item does not
 * count as chosen.
 */
#include "game/equipment/MergeTopManager.h"

namespace game {

void MergeTopManager::Init() {
    RemoveMergedEquipment();
}

// Choosing a base again also drops the materials already placed, since each slot is initialised
// with null.
void MergeTopManager::SelectMergedEquipment(const std::shared_ptr<Equipment>& equipment) {
    // The base is set first: the empty material slots take their hint from it.
    if (itemCurrentEquipment)
        itemCurrentEquipment->Init(equipment);
    if (itemResultEquipment)
        itemResultEquipment->Init(equipment);
    if (mergeMaterialsHolder)
        mergeMaterialsHolder->SetActive(true);
    for (const auto& slot : itemMergedMaterials) {
        if (slot)
            slot->Init(nullptr);
    }
}

void MergeTopManager::RemoveMergedEquipment() {
    if (itemCurrentEquipment)
        itemCurrentEquipment->Init(nullptr);
    if (itemResultEquipment)
        itemResultEquipment->Init(nullptr);
    for (const auto& slot : itemMergedMaterials) {
        if (slot)
            slot->Init(nullptr);
    }
    if (mergeMaterialsHolder)
        mergeMaterialsHolder->SetActive(false);
}

std::shared_ptr<Equipment> MergeTopManager::CurrentEquipment() const {
    const ItemCurrentEquipment* view = itemCurrentEquipment.Get();
    return view ? view->BindedEquipment : nullptr;
}

bool MergeTopManager::CheckCanMerge() const {
    // The empty() test is needed because a list without slots has no empty slot either and would
    // pass as filled. With two slots and one material, GetMaterialEmptySlot finds the second, so
    // the answer is false.
    return CurrentEquipment() != nullptr && !itemMergedMaterials.empty() && !CheckMaterialsSlot();
}

bool MergeTopManager::CheckIncludedInTopItems(const std::shared_ptr<Equipment>& equipment) const {
    // Null is refused first: with no base chosen, CurrentEquipment() is null too and the two would
    // compare equal.
    return equipment && (equipment == CurrentEquipment() || CheckIncludedInMaterialSlot(equipment));
}

bool MergeTopManager::CheckIncludedInMaterialSlot(const std::shared_ptr<Equipment>& equipment) const {
    return GetMaterialSlot(equipment) != nullptr;
}

ItemMergedMaterial* MergeTopManager::GetMaterialSlot(const std::shared_ptr<Equipment>& equipment) const {
    // An empty slot binds null, so a null search would otherwise return the first empty slot as a
    // match.
    if (!equipment)
        return nullptr;
    for (const auto& ref : itemMergedMaterials) {
        if (ItemMergedMaterial* slot = ref.Get(); slot && slot->BindedEquipment == equipment)
            return slot;
    }
    return nullptr;
}

bool MergeTopManager::CheckMaterialsSlot() const {
    return GetMaterialEmptySlot() != nullptr;
}

ItemMergedMaterial* MergeTopManager::GetMaterialEmptySlot() const {
    for (const auto& ref : itemMergedMaterials) {
        if (ItemMergedMaterial* slot = ref.Get(); slot && !slot->BindedEquipment)
            return slot;
    }
    return nullptr;
}

bool MergeTopManager::CheckRarityWithCurrentItem(const Equipment& equipment) const {
    const std::shared_ptr<Equipment> base = CurrentEquipment();
    return base && base->Rarity == equipment.Rarity;
}

std::vector<std::shared_ptr<Equipment>> MergeTopManager::Materials() const {
    std::vector<std::shared_ptr<Equipment>> list;
    for (const auto& ref : itemMergedMaterials) {
        // The list shares the slots' own objects, so a caller can look them up by pointer in the
        // store.
        if (const ItemMergedMaterial* slot = ref.Get(); slot && slot->BindedEquipment)
            list.push_back(slot->BindedEquipment);
    }
    return list;
}

}  // namespace game
