/*
 * Turns a crate kind into a finished item by drawing numbers in a fixed order: slot, gun kind,
 * template for armour slots, then rarity. The OfRoll functions only map a drawn number to a result
 * and hold no state; the Generate functions take the draw and, for advance and super crates, also
 * read and write the pity counters in the preferences. Awake has to run before the crate rolls,
 * since it loads the catalogue and makes randomSeed a usable range. The catalogue tools at the end
 * write items and resources to the same store without using crate odds.
 */
#include "game/equipment/EquipmentGenerator.h"

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/DataAssets.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/StringHelper.h"

namespace game {

void EquipmentGenerator::Awake() {
    // Overwrites whatever catalogue is held, so one given through SetCatalogue has to be set after
    // Awake.
    m_catalogue = LoadDataAsset<DataItemTemplate>(dataItemTemplate, "EquipmentGenerator");
    // Every OfRoll threshold is a fraction of this number and Roll draws below it, so zero or less
    // would leave no range to draw from.
    if (randomSeed < 1) {
        engine::log::Error("EquipmentGenerator: randomSeed {} must be 1 or more; using 10000", randomSeed);
        randomSeed = 10000;
    }
}

int EquipmentGenerator::Roll() {
    // The upper bound is excluded: with 10000 the result is 0 to 9999.
    return engine::GameRandom().Range(0, randomSeed);
}

std::shared_ptr<Equipment> EquipmentGenerator::GenerateEquipment(CrateType crateType) {
    const EquipmentType slot = GenerateEquipmentType();
    // The gun roll is always taken, for armour too, so the rolls that follow stay the same.
    const WeaponType weapon = GenerateWeaponType();
    const ItemTemplate* chosen = nullptr;
    if (m_catalogue) {
        chosen = slot == EquipmentType::Weapon
                     ? m_catalogue->FindWeaponTemplate(weapon)
                     : m_catalogue->GetRandomItemTemplate(slot, engine::GameRandom());
    }
    // Rolled before the failure check, so a call that ends up giving nothing still moves the pity
    // counters.
    const Rarity rarity = GetRarity(crateType);
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (chosen == nullptr || store == nullptr) {
        engine::log::Error("EquipmentGenerator: no {} for a {} crate item ({}); nothing is given",
                           chosen == nullptr ? "template" : "equipment store", CrateTypeName(crateType),
                           EquipmentTypeName(slot));
        return nullptr;
    }
    auto item = std::make_shared<Equipment>(chosen->Id, false, 0, slot, rarity);
    // The pointer shares ownership of the whole catalogue while pointing at one template inside
    // it, so the template stays valid for as long as the pointer is held, even if SetCatalogue
    // swaps the catalogue.
    item->SetItemTemplate(std::shared_ptr<const ItemTemplate>(m_catalogue, chosen));
    store->AddEquipment(item);
    // Has to follow AddEquipment, or the new item would be left out of what is saved.
    store->SaveAllEquipments();
    return item;
}

EquipmentType EquipmentGenerator::EquipmentTypeOfRoll(int roll) {
    switch (roll) {
        case 1:
            return EquipmentType::Backpack;
        case 2:
            return EquipmentType::Helmet;
        case 3:
            return EquipmentType::Armor;
        case 4:
            return EquipmentType::Boot;
        // Rolls 5, 6 and 7 all land here, which gives the weapon its three chances in seven.
        default:
            return EquipmentType::Weapon;
    }
}

EquipmentType EquipmentGenerator::GenerateEquipmentType() {
    const EquipmentType slot = EquipmentTypeOfRoll(engine::GameRandom().Range(1, 8));
    engine::log::DebugText("RESULT CUA CHU BE DAN NE " + EquipmentTypeName(slot));
    return slot;
}

WeaponType EquipmentGenerator::WeaponTypeOfRoll(int a, int range) {
    // Whole-number division, so the remainder goes to the last gun. With a range of 10000, b is
    // 1666: 0 to 1666 is a pistol, 1667 to 3332 a shotgun, and 8331 to 9999 a flame gun. The order
    // of the steps is not the order of the WeaponType numbers.
    const int b = range / 6;
    if (a <= b)
        return WeaponType::PISTOL;
    if (a <= 2 * b)
        return WeaponType::SHOTGUN;
    if (a <= 3 * b)
        return WeaponType::UZI;
    if (a <= 4 * b)
        return WeaponType::AK47;
    if (a <= 5 * b)
        return WeaponType::MACHINEGUN;
    return WeaponType::FLAMEGUN;
}

WeaponType EquipmentGenerator::GenerateWeaponType() {
    return WeaponTypeOfRoll(Roll(), randomSeed);
}

Rarity EquipmentGenerator::NormalRarityOfRoll(int r, int range) {
    // With a range of 10000, 0 to 7500 is common and 7501 to 9999 is rare.
    return r <= 0.75 * range ? Rarity::COMMON : Rarity::RARE;
}

Rarity EquipmentGenerator::AdvanceRarityOfRoll(int r, int range) {
    const double s = range;
    // With a range of 10000, 0 to 6000 is common, 6001 to 9500 rare and 9501 to 9999 epic.
    return r <= 0.6 * s ? Rarity::COMMON : r <= 0.95 * s ? Rarity::RARE : Rarity::EPIC;
}

Rarity EquipmentGenerator::SuperRarityOfRoll(int r, int range) {
    // With a range of 10000, 0 to 5500 is common, 5501 to 9000 rare, 9001 to 9900 epic and 9901 to
    // 9999 mythical.
    const double s = range;
    if (r <= 0.55 * s)
        return Rarity::COMMON;
    if (r <= 0.9 * s)
        return Rarity::RARE;
    return r <= 0.99 * s ? Rarity::EPIC : Rarity::MYTHICAL;
}

Rarity EquipmentGenerator::GetRarity(CrateType crateType) {
    switch (crateType) {
        case CrateType::NORMAL:
            return GenerateNormalCrate();
        case CrateType::ADVANCE:
            return GenerateAdvanceCrate();
        case CrateType::SUPER:
            return GenerateSuperCrate();
    }
    // Reached only by a number that is no listed crate kind; it takes no draw and touches no
    // counter.
    engine::log::Error("This CrateType {} is not implemented", static_cast<int>(crateType));
    return Rarity::COMMON;
}

Rarity EquipmentGenerator::GenerateNormalCrate() {
    return NormalRarityOfRoll(Roll(), randomSeed);
}

Rarity EquipmentGenerator::GenerateAdvanceCrate() {
    engine::PreferenceStore& prefs = engine::Prefs();
    // Counts the advance rolls since the last epic. After nine without one it reads 9, so the
    // tenth skips the draw and stays epic.
    const int counter = prefs.GetInt(StringHelper::ADVANCE_CRATE_EPIC_COUNTER, 0);
    prefs.SetInt(StringHelper::ADVANCE_CRATE_EPIC_COUNTER, counter + 1);
    Rarity result = Rarity::EPIC;
    if (counter < 9)  // a stored count past the pity (only a damaged save) pays the pity too
        result = AdvanceRarityOfRoll(Roll(), randomSeed);
    // A lucky epic and a pity epic both restart the count.
    if (result == Rarity::EPIC)
        prefs.SetInt(StringHelper::ADVANCE_CRATE_EPIC_COUNTER, 0);
    return result;
}

Rarity EquipmentGenerator::GenerateSuperCrate() {
    engine::PreferenceStore& prefs = engine::Prefs();
    const int mythical = prefs.GetInt(StringHelper::SUPER_CRATE_MYTHICAL_COUNTER, 0);
    prefs.SetInt(StringHelper::SUPER_CRATE_MYTHICAL_COUNTER, mythical + 1);
    // The mythical pity is checked first and returns before the epic counter is touched. If the
    // counters read 29 and 9, this roll is mythical and the next one pays the epic that was due.
    if (mythical >= 29) {
        prefs.SetInt(StringHelper::SUPER_CRATE_MYTHICAL_COUNTER, 0);
        return Rarity::MYTHICAL;
    }
    const int epic = prefs.GetInt(StringHelper::SUPER_CRATE_EPIC_COUNTER, 0);
    prefs.SetInt(StringHelper::SUPER_CRATE_EPIC_COUNTER, epic + 1);
    // An epic paid here still counts as a roll without a mythical, because that counter was
    // already raised above.
    if (epic >= 9) {
        prefs.SetInt(StringHelper::SUPER_CRATE_EPIC_COUNTER, 0);
        return Rarity::EPIC;
    }
    const Rarity result = SuperRarityOfRoll(Roll(), randomSeed);
    // Each lucky result clears only its own counter: a drawn mythical leaves the epic count
    // running.
    if (result == Rarity::EPIC)
        prefs.SetInt(StringHelper::SUPER_CRATE_EPIC_COUNTER, 0);
    else if (result == Rarity::MYTHICAL)
        prefs.SetInt(StringHelper::SUPER_CRATE_MYTHICAL_COUNTER, 0);
    return result;
}

// ----- catalogue tools -----

void EquipmentGenerator::GenerateNewEquipment(EquipmentType equipmentType) {
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    const ItemTemplate* chosen =
        m_catalogue ? m_catalogue->GetRandomItemTemplate(equipmentType, engine::GameRandom()) : nullptr;
    // An empty rarity list has to stop here, as there would be no entry to pick below.
    if (store == nullptr || chosen == nullptr || arrRarity.empty())
        return;
    // Each entry has the same chance, so repeating a rarity raises its odds: COMMON, COMMON, RARE
    // gives common two times in three.
    const Rarity rarity = arrRarity[static_cast<std::size_t>(
        engine::GameRandom().Range(0, static_cast<int>(arrRarity.size())))];
    auto item = std::make_shared<Equipment>(chosen->Id, false, 0, equipmentType, rarity);
    item->SetItemTemplate(std::shared_ptr<const ItemTemplate>(m_catalogue, chosen));
    store->AddEquipment(item);
    engine::log::DebugText("GenerateNewEquipment");
}

void EquipmentGenerator::GenerateResources() {
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (store == nullptr)
        return;
    // Walks the resource kinds by number, so their values must run from 0 without gaps.
    for (int kind = 0; kind < kResourceTypeCount; ++kind) {
        const auto type = static_cast<ResourceType>(kind);
        // Amounts are 1 to 999, as the upper bound is excluded.
        store->SetResource(type, Resource(type, engine::GameRandom().Range(1, 1000)));
    }
    engine::log::DebugText("GenerateResources");
}

void EquipmentGenerator::GenerateResource(ResourceType type, int quantity) {
    if (EquipmentDataManager* store = EquipmentDataManager::Instance())
        store->SetResource(type, Resource(type, quantity));
}

}  // namespace game
