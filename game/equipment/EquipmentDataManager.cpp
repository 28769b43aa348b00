/*
 * Keeps the player's equipment in step with the preference store. Awake loads the catalogue and
 * stat table, against which LoadAllEqquipments and GetCurrentEquippedEquipment check what they
 * read: each item needs a template and is held to its level cap. The owned list is edited in
 * memory and reaches the store only through SaveAllEquipments, so it has to be loaded before it is
 * saved. Equipped slots, blueprint counts and the sort choice are written directly by their
 * setters.
 */
#include "game/equipment/EquipmentDataManager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "game/core/DataAssets.h"
#include "game/equipment/StringHelper.h"

namespace game {

void EquipmentDataManager::Awake() {
    LoadData();
}

void EquipmentDataManager::LoadData() {
    m_catalogue = LoadDataAsset<DataItemTemplate>(dataItemTemplate, "EquipmentDataManager");
    m_stats = LoadDataAsset<DataStats>(dataStats, "EquipmentDataManager");
}

// Changes only the object in memory; the stored text keeps the old level until the item is written
// again. With a cap of 30, level 45 becomes 30 and level 30 stays.
void EquipmentDataManager::ClampToCap(Equipment& item, const std::string& key) const {
    if (!m_stats)
        return;
    const int cap = m_stats->GetLevelCap(item.Rarity);
    if (item.CurrentLevel > cap) {
        engine::log::Warning(
            "EquipmentDataManager: '{}' item {} is at level {} past its cap {}; read at the cap", key,
            item.Id, item.CurrentLevel, cap);
        // A negative cap gives level 0, since ReadEquipmentData refuses negative levels and such
        // an item could not be read back.
        item.CurrentLevel = std::max(cap, 0);
    }
}

// Items that already hold a template keep the one from the earlier catalogue, and keep that
// catalogue alive, until AttachTemplate runs on them again.
void EquipmentDataManager::SetData(std::shared_ptr<const DataItemTemplate> catalogue,
                                   std::shared_ptr<const DataStats> stats) {
    m_catalogue = std::move(catalogue);
    m_stats = std::move(stats);
}

// Looks in the item's own slot for its Id. A miss also clears a template attached earlier, so the
// item never keeps a stale one.
bool EquipmentDataManager::AttachTemplate(Equipment& equipment) const {
    const ItemTemplate* found =
        m_catalogue ? m_catalogue->FindTemplate(equipment.EquipmentType, equipment.Id) : nullptr;
    // The template shares the catalogue's lifetime, so an item keeps its catalogue alive.
    equipment.SetItemTemplate(found ? std::shared_ptr<const ItemTemplate>(m_catalogue, found) : nullptr);
    return found != nullptr;
}

// ----- owned list -----

void EquipmentDataManager::SaveAllEquipments() {
    if (!m_catalogue) {
        // The list was never loaded against a catalogue; writing it would erase the stored one.
        engine::log::Error("EquipmentDataManager: no catalogue, the equipment list is not saved");
        return;
    }
    AllEquipments all;
    all.listEquipmentData.reserve(ListAllEquipments.size());
    // Each pointer is dereferenced unchecked, so the list must hold no null; AddEquipment and
    // SetEquipmentByIndex turn null away for this reason.
    for (const EquipmentPtr& item : ListAllEquipments)
        all.listEquipmentData.push_back(item->ToData());
    engine::Prefs().SetString(StringHelper::LIST_ALL_EQUIPMENT, WriteAllEquipments(all));
    engine::log::DebugText("Saved all equipments");
}

void EquipmentDataManager::LoadAllEqquipments() {
    // Cleared before anything can fail, so a failed load leaves an empty list and a repeated load
    // does not double the items. Pointers held from before no longer match any entry.
    ListAllEquipments.clear();
    if (!m_catalogue) {
        engine::log::Error("EquipmentDataManager: no catalogue, the equipment list is not loaded");
        return;
    }
    const std::string key = StringHelper::LIST_ALL_EQUIPMENT;
    // A missing key is the normal state of a new player and gives an empty list without an error.
    if (engine::Prefs().HasKey(key)) {
        std::vector<SkippedRecord> skipped;
        const std::optional<AllEquipments> stored =
            ReadAllEquipments(engine::Prefs().GetString(key), skipped);
        if (!stored)
            engine::log::Error("EquipmentDataManager: '{}' does not hold an equipment list; starting empty",
                               key);
        for (const SkippedRecord& s : skipped)
            engine::log::Error("EquipmentDataManager: '{}' item {} cannot be read ({}); left out", key,
                               s.index, s.why);
        if (stored) {
            ListAllEquipments.reserve(stored->listEquipmentData.size());
            for (const EquipmentData& data : stored->listEquipmentData) {
                auto item = std::make_shared<Equipment>(data);
                // Items whose template has left the catalogue are dropped, as the catalogue decides.
                if (!AttachTemplate(*item))
                    continue;
                ClampToCap(*item, key);
                ListAllEquipments.push_back(std::move(item));
            }
        }
    }
    engine::log::DebugText("Loaded all equipments");
}

// The new item belongs to no list or slot and has no template yet. The caller attaches one with
// AttachTemplate, then adds or equips the item and saves.
EquipmentDataManager::EquipmentPtr EquipmentDataManager::CreateNewEquipment(
    const std::string& id, int currentLevel, EquipmentType equipmentType, Rarity rarity, bool isEquip) const {
    return std::make_shared<Equipment>(id, isEquip, currentLevel, equipmentType, rarity);
}

bool EquipmentDataManager::IsInventory(const EquipmentPtr& equipment) const {
    return FindEquipmentIndex(equipment) >= 0;
}

// Nothing checks whether the item is already listed: adding the same object twice gives two
// entries, and RemoveEquipment takes out one at a time.
void EquipmentDataManager::AddEquipment(const EquipmentPtr& equipment) {
    if (!equipment)
        return;
    equipment->SetIsEquip(false);
    ListAllEquipments.push_back(equipment);
}

void EquipmentDataManager::RemoveEquipment(const EquipmentPtr& equipment) {
    const auto it = std::find(ListAllEquipments.begin(), ListAllEquipments.end(), equipment);
    if (it != ListAllEquipments.end())
        ListAllEquipments.erase(it);
}

EquipmentDataManager::EquipmentPtr EquipmentDataManager::GetEquipmentByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= ListAllEquipments.size())
        return nullptr;
    return ListAllEquipments[static_cast<std::size_t>(index)];
}

// Replaces the entry in place, so the order of the others holds. IsEquip is left as it is, unlike
// in AddEquipment.
void EquipmentDataManager::SetEquipmentByIndex(int index, const EquipmentPtr& equipment) {
    if (index < 0 || static_cast<std::size_t>(index) >= ListAllEquipments.size() || !equipment)
        return;
    ListAllEquipments[static_cast<std::size_t>(index)] = equipment;
}

// Searches from the front by pointer, so the cost grows with the list, and gives -1 when the
// object is absent. IsInventory relies on that -1.
int EquipmentDataManager::FindEquipmentIndex(const EquipmentPtr& equipment) const {
    const auto it = std::find(ListAllEquipments.begin(), ListAllEquipments.end(), equipment);
    return it == ListAllEquipments.end() ? -1 : static_cast<int>(it - ListAllEquipments.begin());
}

// ----- sort choice -----

int EquipmentDataManager::GetCurrentSortTypeIndex() {
    return engine::Prefs().GetInt(StringHelper::CURRENT_INVENTORY_SORT_TYPE, 0);
}

// The index is stored as given, without a range check; a reader that turns it into a SortType has
// to allow for that.
void EquipmentDataManager::SetCurrentSortTypeIndex(int index) {
    engine::Prefs().SetInt(StringHelper::CURRENT_INVENTORY_SORT_TYPE, index);
}

// ----- equipped slots -----

std::string EquipmentDataManager::EquippedKey(EquipmentType equipmentType) {
    // The slot's name is part of the key, so a change to what EquipmentTypeName returns would
    // leave items already stored under the old key unread.
    return std::string(StringHelper::CURRENT_EQUIPPED) + " " + EquipmentTypeName(equipmentType);
}

// Touches only the slot's record. An item coming from the owned list must also be removed there
// and the list saved, or it is stored in both places.
void EquipmentDataManager::SetCurrentEquippedEquipment(EquipmentType equipmentType,
                                                       const EquipmentPtr& equipment) {
    if (!equipment) {
        engine::Prefs().SetString(EquippedKey(equipmentType), "");
        return;
    }
    // Marked before writing, because the flag is part of the record.
    equipment->SetIsEquip(true);
    engine::Prefs().SetString(EquippedKey(equipmentType), WriteEquippedRecord(*equipment));
}

// Since each call builds a new object, the result is not found in the owned list by IsInventory,
// and a level added to it is lost unless the item is passed back to SetCurrentEquippedEquipment.
EquipmentDataManager::EquipmentPtr EquipmentDataManager::GetCurrentEquippedEquipment(
    EquipmentType equipmentType) const {
    const std::string key = EquippedKey(equipmentType);
    if (!engine::Prefs().HasKey(key))
        return nullptr;
    const std::string text = engine::Prefs().GetString(key);
    if (text.empty())
        return nullptr;
    const std::optional<nlohmann::ordered_json> record = engine::ParseJson(text);
    // This default reason survives only when parsing fails; for parsed text ReadEquipmentData
    // replaces it with the field at fault.
    std::string why = "not JSON";
    std::optional<EquipmentData> data = record ? ReadEquipmentData(*record, why) : std::nullopt;
    if (!data) {
        engine::log::Error("EquipmentDataManager: '{}' cannot be read ({}); the slot reads as empty", key,
                           why);
        return nullptr;
    }
    auto item = std::make_shared<Equipment>(*data);
    // The slot reads as empty but its record stays in the store, so the item returns if its
    // template does.
    if (!AttachTemplate(*item))
        return nullptr;
    ClampToCap(*item, key);
    // Set whatever the record says, since an item read from a slot counts as equipped.
    item->SetIsEquip(true);
    return item;
}

// ----- blueprints -----

std::string EquipmentDataManager::ResourceKey(ResourceType resourceType) {
    return std::string(kResourceKeyPrefix) + " " + ResourceTypeName(resourceType);
}

// An unreadable record is reported but not overwritten here; the next SetResource or AddResource
// replaces it.
Resource EquipmentDataManager::GetResource(ResourceType resourceType) const {
    const std::string key = ResourceKey(resourceType);
    if (!engine::Prefs().HasKey(key))
        return Resource(resourceType, 0);
    if (std::optional<Resource> stored = ReadResourceRecord(engine::Prefs().GetString(key)))
        return *stored;
    engine::log::Error("EquipmentDataManager: '{}' does not hold a blueprint record; reading 0", key);
    return Resource(resourceType, 0);
}

// The key comes from the argument and the stored type from `resource`, and the two are not
// compared, so callers pass a matching pair.
void EquipmentDataManager::SetResource(ResourceType resourceType, const Resource& resource) {
    engine::Prefs().SetString(ResourceKey(resourceType), WriteResourceRecord(resource));
}

// A stored 5 plus 3 becomes 8. A negative quantity subtracts, and the result may fall below zero
// because nothing stops it there; callers check the balance before spending.
void EquipmentDataManager::AddResource(ResourceType resourceType, int quantity) {
    const std::string key = ResourceKey(resourceType);
    engine::log::DebugText("---------------------");
    if (engine::Prefs().HasKey(key)) {
        std::optional<Resource> stored = ReadResourceRecord(engine::Prefs().GetString(key));
        if (stored) {
            engine::log::DebugText("数量：" + std::to_string(stored->quantity));
            // Summed as long long so that the int limits can be applied afterwards: 2147483647
            // plus 1 stays 2147483647.
            const long long sum = static_cast<long long>(stored->quantity) + quantity;
            stored->quantity = static_cast<int>(
                std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            SetResource(resourceType, *stored);
            return;
        }
        engine::log::Error("EquipmentDataManager: '{}' does not hold a blueprint record; it now holds {}",
                           key, quantity);
    }
    SetResource(resourceType, Resource(resourceType, quantity));
}

}  // namespace game
