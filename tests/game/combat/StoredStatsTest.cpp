/*
 * Checks that the stored player totals and the equipped items reach the soldier in play. The
 * fixture adds a PlayerDataManager filled from the shipped stats file to the SoldierWorld scene.
 * The tests then change totals or equipment and broadcast PlayerChangeEquipmentEvent, which is the
 * step that makes the soldier take the change up. Results are read from his health, from the time
 * he needs for a kill, and from his models and active gun.
 */
#include <fstream>

#include "SoldierWorld.h"
#include "game/combat/SkinChanger.h"
#include "game/combat/WeaponManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerStatData.h"
#include "game/equipment/EquipmentDataManager.h"

namespace {

using combat_test::SoldierWorld;

// The soldier of a level with the main scene's data store beside him.
class StoredStatsTest : public SoldierWorld {
protected:
    void SetUp() override {
        // The base must run first: it creates the engine and the scene that the data store is
        // added to.
        SoldierWorld::SetUp();
        std::ifstream in(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "data/player_stats.json");
        auto* store = eng->scenes().CreateGameObject("DataStore")->AddComponent<game::PlayerDataManager>();
        store->SetStatData(
            std::make_shared<game::PlayerStatData>(nlohmann::json::parse(in).get<game::PlayerStatData>()));
    }

    // Frames the soldier needs to kill a sturdy target 5 m away with the stored totals.
    int FramesToKill() {
        game::EventManager::Broadcast(game::Events::PlayerChangeEquipmentEvent);
        auto target = MakeTarget("Zombie", {5, 0, 0}, 400);
        int frames = 0;
        // TargetDeath disables the Damageable on death, which ends the loop. A target that
        // outlives the limit gives exactly 60 * 60 = 3600, so a caller has to check for a result
        // below that before comparing. The dead target is inactive, so a second call measures
        // against a fresh one at the same spot.
        while (target.damageable->enabled() && frames < 60 * 60) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(StoredStatsTest, TheSoldierPlaysWithTheStoredTotals) {
    game::PlayerStatData::SetTotalHealth(640);
    game::PlayerStatData::SetTotalDefense(50);
    game::EventManager::Broadcast(game::Events::PlayerChangeEquipmentEvent);
    EXPECT_FLOAT_EQ(soldier->m_health->maxHealth, 640);
    // Raising the maximum also fills the current health up to it.
    EXPECT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 640);
    EXPECT_FLOAT_EQ(soldier->m_health->bonusDefense, 50);
}

TEST_F(StoredStatsTest, ARaisedAttackTotalKillsInFewerShots) {
    Step(5);
    const int bare = FramesToKill();
    ASSERT_LT(bare, 60 * 60) << "the bare soldier kills it at all";
    // No broadcast is needed here, because FramesToKill sends one before it measures.
    game::PlayerStatData::SetTotalATK(60);
    const int strong = FramesToKill();
    // More than twice as fast is required: if the bare soldier took 300 frames, the stronger one
    // may take at most 149.
    EXPECT_LT(strong * 2, bare) << "bare " << bare << " frames, attack 60 " << strong << " frames";
}

TEST_F(StoredStatsTest, TheEquippedItemsDressTheSoldierAndTheWeaponIsTheGunHeFires) {
    std::ifstream catalogue(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) /
                            "data/equipment/item_templates.json");
    auto* store = eng->scenes().CreateGameObject("EquipmentData")->AddComponent<game::EquipmentDataManager>();
    store->SetData(std::make_shared<game::DataItemTemplate>(
                       nlohmann::json::parse(catalogue).get<game::DataItemTemplate>()),
                   nullptr);
    auto uzi = store->CreateNewEquipment("UZI", 0, game::EquipmentType::Weapon, game::Rarity::RARE, false);
    auto boot =
        store->CreateNewEquipment("MAJOR BOOT", 0, game::EquipmentType::Boot, game::Rarity::COMMON, false);
    // Both items are tied to their catalogue entries before they are equipped.
    ASSERT_TRUE(store->AttachTemplate(*uzi));
    ASSERT_TRUE(store->AttachTemplate(*boot));
    store->SetCurrentEquippedEquipment(game::EquipmentType::Weapon, uzi);
    store->SetCurrentEquippedEquipment(game::EquipmentType::Boot, boot);
    game::EventManager::Broadcast(game::Events::PlayerChangeEquipmentEvent);
    auto* look = soldier->gameObject().GetComponent<game::PlayerSkinChanger>();
    ASSERT_NE(look, nullptr);
    // The id in the skin changer and the slot in the weapon manager have to agree, so that the gun
    // shown is the gun fired; the Uzi is slot 1 in both.
    EXPECT_EQ(look->weaponActiveId, 1);
    EXPECT_EQ(soldier->GetWeaponManager()->GetActiveWeapon(),
              soldier->GetWeaponManager()->GetWeaponAtSlotIndex(1));
    // Stops the test before the names below are read through a null model.
    ASSERT_TRUE(look->weapon && look->shoe && look->hat);
    EXPECT_EQ(look->weapon->Name(), "GunUzi");
    EXPECT_EQ(look->shoe->Name(), "ShoeMajor");
    EXPECT_EQ(look->hat->Name(), "HatBare") << "no helmet: the bare head";
    EXPECT_TRUE(look->weapon->activeSelf());
    // Taking the weapon off goes back to the first gun, and the old model is hidden.
    engine::GameObject* uziModel = look->weapon.Get();
    // A null item empties the weapon slot only; the boot stays equipped.
    store->SetCurrentEquippedEquipment(game::EquipmentType::Weapon, nullptr);
    game::EventManager::Broadcast(game::Events::PlayerChangeEquipmentEvent);
    EXPECT_EQ(soldier->GetWeaponManager()->weaponActiveId, 0);
    EXPECT_FALSE(uziModel->activeSelf());
}

}  // namespace
