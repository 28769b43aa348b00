#pragma once
// Rolls new items for crates: slot, gun kind, template and rarity, with each crate's odds and
// the pity counters kept in the store ("Advance Crate Epic Counter", "Super Crate Epic Counter",
// "Super Crate Mythical Counter"). Every roll comes from the game's one seeded generator, so a
// seed replays the same crates.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentTypes.h"
#include "game/equipment/ResourceType.h"

namespace game {

struct EquipmentGeneratorConfig {
    // The catalogue under assets/.
    std::string dataItemTemplate = "data/equipment/item_templates.json";
    // Size of the integer range every roll is drawn from; the odds are fractions of it (> 0).
    int randomSeed = 10000;
    // Rarities GenerateNewEquipment draws from (a catalogue tool, not used by crates).
    std::vector<Rarity> arrRarity;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(EquipmentGeneratorConfig, dataItemTemplate, randomSeed,
                                                arrRarity)
};

class EquipmentGenerator : public SimpleSceneSingleton<EquipmentGenerator>, public EquipmentGeneratorConfig {
public:
    using Config = EquipmentGeneratorConfig;

    // The generator that became active last; null when none is active.
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<EquipmentGenerator>::Instance;

    void Awake() override;

    // Replaces the catalogue (tests and tools).
    void SetCatalogue(std::shared_ptr<const DataItemTemplate> catalogue) {
        m_catalogue = std::move(catalogue);
    }

    // One item for a crate of that kind: added to the owned list, which is saved. Null (logged)
    // when there is no equipment store or the catalogue has no template for the roll.
    std::shared_ptr<Equipment> GenerateEquipment(CrateType crateType);

    // ----- the rolls -----
    // A weapon 3 times in 7, each armour slot once in 7.
    EquipmentType GenerateEquipmentType();
    // Pistol, shotgun, UZI, AK47, machine gun or flame gun, about a sixth each; crates never give
    // the rocket, tesla or lazer gun.
    WeaponType GenerateWeaponType();
    Rarity GetRarity(CrateType crateType);
    Rarity GenerateNormalCrate();
    // The tenth advance roll after the last epic is epic.
    Rarity GenerateAdvanceCrate();
    // The thirtieth super roll after the last mythical is mythical; otherwise the tenth after the
    // last epic is epic.
    Rarity GenerateSuperCrate();

    // ----- catalogue tools -----
    void GenerateNewEquipment(EquipmentType equipmentType);
    void GenerateResources();
    void GenerateResource(ResourceType type, int quantity);

    // ----- what a drawn number gives (r in [0, range), s = the range) -----
    static EquipmentType EquipmentTypeOfRoll(int roll);  // roll in [1, 8)
    static WeaponType WeaponTypeOfRoll(int a, int range);
    static Rarity NormalRarityOfRoll(int r, int range);
    static Rarity AdvanceRarityOfRoll(int r, int range);
    static Rarity SuperRarityOfRoll(int r, int range);

private:
    int Roll();

    std::shared_ptr<const DataItemTemplate> m_catalogue;
};

}  // namespace game
