#pragma once
// The lobby's store of the player's equipment between sessions: the owned items that are not
// equipped, the item of each equipped slot, the blueprint counts and the inventory's sort choice.
// Everything lives in the preference store; the owned list is rebuilt from it by
// LoadAllEqquipments and written back by SaveAllEquipments after every change a screen makes.
//
// Stored forms (part of the save format):
//   "Pellam List All Equipments"      {"listEquipmentData":[{"Id","IsEquip","CurrentLevel",
//                                      "EquipmentType","Rarity"}, ...]} in list order
//   "Current Equipped <Slot>"         the slot's item with a copy of its template, or "" (empty)
//   "Info Resource Type:  <Kind>"     {"resourceType":int,"quantity":int} (two blanks: the prefix
//                                      ends in one and the key joins prefix and name with another)
//   "Current Inventory Sort Type"     int, a SortType
// A record that cannot be read is logged with its key and left out; the rest survives.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/DataStats.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/Resource.h"
#include "game/equipment/ResourceType.h"

namespace game {

struct EquipmentDataManagerConfig {
    // The catalogue under assets/ (items find their templates there). Without it nothing is
    // loaded and nothing is saved, so a broken install never erases an inventory.
    std::string dataItemTemplate = "data/equipment/item_templates.json";
    // The stat table under assets/: stored levels above their rarity's cap are brought back to it.
    // Empty: levels are not checked.
    std::string dataStats = "data/equipment/stats.json";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(EquipmentDataManagerConfig, dataItemTemplate, dataStats)
};

class EquipmentDataManager : public SimpleSceneSingleton<EquipmentDataManager>,
                             public EquipmentDataManagerConfig {
public:
    using Config = EquipmentDataManagerConfig;
    using EquipmentPtr = std::shared_ptr<Equipment>;

    static constexpr const char* kResourceKeyPrefix = "Info Resource Type: ";

    // ----- run-time state -----
    // The owned items that sit in no slot, in inventory order.
    std::vector<EquipmentPtr> ListAllEquipments;

    // The store that became active last; null when none is active.
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<EquipmentDataManager>::Instance;

    void Awake() override;

    // The catalogue and stat table, loaded when the component wakes; null when they cannot be read.
    const std::shared_ptr<const DataItemTemplate>& Catalogue() const { return m_catalogue; }
    const std::shared_ptr<const DataStats>& Stats() const { return m_stats; }
    // Replaces the catalogue and stat table (tests and tools).
    void SetData(std::shared_ptr<const DataItemTemplate> catalogue, std::shared_ptr<const DataStats> stats);
    // Attaches the catalogue's template of the item's Id; false (and no template) when there is none.
    bool AttachTemplate(Equipment& equipment) const;

    // ----- owned list -----
    void SaveAllEquipments();
    void LoadAllEqquipments();
    EquipmentPtr CreateNewEquipment(const std::string& id, int currentLevel, EquipmentType equipmentType,
                                    Rarity rarity, bool isEquip) const;
    bool IsInventory(const EquipmentPtr& equipment) const;
    // Marks it unequipped and appends it; does not save.
    void AddEquipment(const EquipmentPtr& equipment);
    // Removes that object (its first occurrence); does not save.
    void RemoveEquipment(const EquipmentPtr& equipment);
    // Null / ignored for an index outside the list.
    EquipmentPtr GetEquipmentByIndex(int index) const;
    void SetEquipmentByIndex(int index, const EquipmentPtr& equipment);
    int FindEquipmentIndex(const EquipmentPtr& equipment) const;

    // ----- sort choice -----
    static int GetCurrentSortTypeIndex();
    static void SetCurrentSortTypeIndex(int index);

    // ----- equipped slots -----
    static std::string EquippedKey(EquipmentType equipmentType);
    // Stores the item (marked equipped) or, for null, an empty slot. Written at once.
    void SetCurrentEquippedEquipment(EquipmentType equipmentType, const EquipmentPtr& equipment);
    // A new object each call; null for an empty slot, an unreadable record or a template that has
    // left the catalogue.
    EquipmentPtr GetCurrentEquippedEquipment(EquipmentType equipmentType) const;

    // ----- blueprints -----
    static std::string ResourceKey(ResourceType resourceType);
    // The stored record, or (resourceType, 0) when there is none or it cannot be read.
    Resource GetResource(ResourceType resourceType) const;
    // Replaces the stored record.
    void SetResource(ResourceType resourceType, const Resource& resource);
    // Adds `quantity` to the stored count, or stores a record of exactly `quantity` when there is
    // none. A sum past the int range saturates.
    void AddResource(ResourceType resourceType, int quantity);

private:
    void LoadData();
    // A stored level past its rarity's cap (an edited save) is read at the cap, with a warning.
    void ClampToCap(Equipment& item, const std::string& key) const;

    std::shared_ptr<const DataItemTemplate> m_catalogue;
    std::shared_ptr<const DataStats> m_stats;
};

}  // namespace game
