#pragma once
// The equipment catalogue: per slot, its icon and the ordered list of item templates. Read once
// from assets/data/equipment/item_templates.json, where both maps are objects keyed by the slot's
// member name ("Weapon", "Backpack", ...); a key that names no slot, or a field that does not
// belong to a template, fails the load naming the field.
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/equipment/EquipmentTypes.h"
#include "game/equipment/ItemTemplate.h"

namespace engine {
class Random;
}

namespace game {

class DataItemTemplate {
public:
    // Sprite id of each slot's icon, indexed by EquipmentType.
    std::array<std::string, kEquipmentTypeCount> dictEquipmentTypeIcons{};
    // Templates of each slot in catalogue order, indexed by EquipmentType.
    std::array<std::vector<ItemTemplate>, kEquipmentTypeCount> dictItemTemplates{};

    // The slot's templates; empty for a value outside the enum.
    const std::vector<ItemTemplate>& Templates(EquipmentType type) const;
    // The first template of the slot whose Id is `id` and not empty; null when there is none.
    const ItemTemplate* FindTemplate(EquipmentType type, std::string_view id) const;
    // The first weapon template of that gun kind (crates reach only that one); null when none.
    const ItemTemplate* FindWeaponTemplate(WeaponType weaponType) const;
    // A template drawn uniformly from the slot's list with the game's generator; null when the
    // slot has none.
    const ItemTemplate* GetRandomItemTemplate(EquipmentType type, engine::Random& random) const;

    // ----- catalogue tools (they establish the catalogue's invariants) -----
    void AutoSetBoolWeapon();
    void AutoSetId();
    void AutoSetResourceToUpgrade();
    void AutoSetOrdinalNumber();
    void ToggleItemSetEffectAll();
    void ToggleItemSetEffectWeapon();
};

// Reads the two slot-keyed maps; throws nlohmann's or std's exceptions naming the bad field.
void from_json(const nlohmann::json& j, DataItemTemplate& data);
void to_json(nlohmann::json& j, const DataItemTemplate& data);

// The item's shown name: with the text table's Chinese flag set, a name of the table is replaced
// by its Chinese form; every other name, and every name in English mode, comes back unchanged.
// No name (nullopt) gives no name.
std::optional<std::string> GetName2(std::optional<std::string_view> name);

}  // namespace game
