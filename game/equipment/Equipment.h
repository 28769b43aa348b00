#pragma once
// An owned item, its stored form and the stored list of them.
//
// Items are distinct objects, always handled as shared pointers: two items with equal fields are
// still two items, and every membership test, lookup and removal compares the pointers.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/equipment/EquipmentTypes.h"
#include "game/equipment/ItemTemplate.h"

namespace game {

// The five stored fields of an item, in their stored order.
struct EquipmentData {
    std::string Id;
    bool IsEquip = false;
    int CurrentLevel = 0;
    game::EquipmentType EquipmentType = game::EquipmentType::Weapon;
    game::Rarity Rarity = game::Rarity::COMMON;

    EquipmentData() = default;
    EquipmentData(std::string id, bool isEquip, int currentLevel, game::EquipmentType equipmentType,
                  game::Rarity rarity);
};

class Equipment {
public:
    // The Id of the item's template.
    std::string Id;
    // True while the item sits in an equipped slot.
    bool IsEquip = false;
    // 0 for a new item; shown as CurrentLevel + 1.
    int CurrentLevel = 0;
    game::EquipmentType EquipmentType = game::EquipmentType::Weapon;
    game::Rarity Rarity = game::Rarity::COMMON;
    // The catalogue entry whose Id equals Id, attached from the catalogue after loading and after
    // creation (it keeps the catalogue alive); null until then.
    std::shared_ptr<const ItemTemplate> itemTemplate;

    Equipment(std::string id, bool isEquip, int currentLevel, game::EquipmentType equipmentType,
              game::Rarity rarity);
    Equipment(bool isEquip, int currentLevel, game::EquipmentType equipmentType, game::Rarity rarity);
    explicit Equipment(const EquipmentData& data);

    void SetItemTemplate(std::shared_ptr<const ItemTemplate> itemTemplate_);
    // Adds levels without looking at the cap: callers check it.
    void IncreaseLevel(int numberOfLevels);
    void ResetLevel() { CurrentLevel = 0; }
    void SetIsEquip(bool isEquip) { IsEquip = isEquip; }

    EquipmentData ToData() const;
    // The blueprint that pays for this item's levels: its template's, or its slot's without one.
    ResourceType UpgradeBlueprint() const;
};

// The stored container of the owned list.
struct AllEquipments {
    std::vector<EquipmentData> listEquipmentData;
};

// ----- stored texts -----
// {"Id":..,"IsEquip":..,"CurrentLevel":..,"EquipmentType":..,"Rarity":..} in that order.
nlohmann::ordered_json EquipmentDataJson(const EquipmentData& data);
// {"listEquipmentData":[record, ...]}.
std::string WriteAllEquipments(const AllEquipments& all);
// An equipped slot's record: the five fields and a copy of its template under "itemTemplate"
// (written for completeness, never read back).
std::string WriteEquippedRecord(const Equipment& equipment);

// One stored record, or nullopt with `why` saying what is wrong (not an object, a field missing
// or of the wrong type, an unknown slot or rarity, a negative level).
std::optional<EquipmentData> ReadEquipmentData(const nlohmann::ordered_json& record, std::string& why);
// The records of a stored list in order. A text that is not a list container gives nullopt; a
// record that cannot be read is left out and reported through `skipped` (its index and reason).
struct SkippedRecord {
    std::size_t index = 0;
    std::string why;
};
std::optional<AllEquipments> ReadAllEquipments(std::string_view text, std::vector<SkippedRecord>& skipped);

}  // namespace game
