// Damage per second of the soldier's nine guns on the shipped plain zombie, standing still 5 m in
// front of him, for the attack total a new weapon of each rarity gives him (base attack 10 plus the
// weapon's attack stat: 6, 12, 20, 32, 48). The catalogue promises that a later gun always does more
// than an earlier one at the same attack, and that each gun does more at a better rarity.
#include <array>
#include <cstdio>
#include <string>

#include "SoldierWorld.h"
#include "StandingZombie.h"
#include "game/combat/WeaponManager.h"

namespace {

constexpr std::array<const char*, 9> kGuns = {"Pistol",    "Uzi",      "Shotgun",  "AK47",    "MachineGun",
                                              "RocketGun", "FlameGun", "TeslaGun", "LazerGun"};
constexpr std::array<const char*, 5> kRarities = {"COMMON", "RARE", "EPIC", "MYTHICAL", "LEGENDARY"};
constexpr std::array<float, 5> kAttackTotals = {16, 22, 30, 42, 58};

constexpr float kDistance = 5;          // metres from the soldier to the zombie's feet
constexpr int kWindowFrames = 30 * 60;  // the measured window, after the first damage: many slow shots
constexpr int kSettleFrames = 6 * 60;   // between two measurements: every projectile gone
// A later gun must beat the one before it by this much at every attack total: enough to stay clear
// of the one-shot rounding of a fixed window, small enough that a gun which falls behind is caught.
constexpr float kCatalogueStep = 1.05f;

class GunDpsTest : public combat_test::SoldierWorld {
protected:
    // Fires the gun in `slot` at a standing zombie and returns the damage per second over a fixed
    // window that starts at the first damage (so the flight time of the first shot does not count).
    float MeasureDps(int slot, float attack) {
        game::WeaponManager* weapons = soldier->GetWeaponManager();
        weapons->SetActiveWeapon(slot);
        weapons->Init(&soldier->gameObject(), attack);
        combat_test::StandingZombie zombie = combat_test::MakeStandingZombie({0, 0, kDistance});
        const float full = zombie.health->CurrentHealth();
        int frames = 0;
        while (zombie.health->CurrentHealth() >= full && frames++ < 6 * 60)
            Step();
        EXPECT_LT(zombie.health->CurrentHealth(), full) << kGuns[slot] << " never hurt the zombie";
        const float before = zombie.health->CurrentHealth();
        Step(kWindowFrames);
        const float dealt = before - zombie.health->CurrentHealth();
        EXPECT_TRUE(zombie.damageable->enabled());
        zombie.object->SetActive(false);
        engine::Destroy(zombie.object);
        Step(kSettleFrames);
        return dealt / (static_cast<float>(kWindowFrames) * static_cast<float>(testing_support::kFrameStep));
    }
};

TEST_F(GunDpsTest, DamagePerSecondGrowsWithCataloguePlaceAndRarity) {
    std::array<std::array<float, kAttackTotals.size()>, kGuns.size()> dps{};
    for (std::size_t g = 0; g < kGuns.size(); ++g) {
        for (std::size_t r = 0; r < kAttackTotals.size(); ++r)
            dps[g][r] = MeasureDps(static_cast<int>(g), kAttackTotals[r]);
    }
    std::string table = "gun         ";
    for (const char* rarity : kRarities) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "%10s", rarity);
        table += cell;
    }
    for (std::size_t g = 0; g < kGuns.size(); ++g) {
        char row[24];
        std::snprintf(row, sizeof row, "\n%-12s", kGuns[g]);
        table += row;
        for (float value : dps[g]) {
            char cell[16];
            std::snprintf(cell, sizeof cell, "%10.1f", value);
            table += cell;
        }
    }
    std::printf("damage per second at %.0f m:\n%s\n", kDistance, table.c_str());

    for (std::size_t g = 0; g < kGuns.size(); ++g) {
        for (std::size_t r = 0; r < kAttackTotals.size(); ++r) {
            if (g > 0) {
                EXPECT_GT(dps[g][r], dps[g - 1][r] * kCatalogueStep)
                    << kGuns[g] << " falls behind " << kGuns[g - 1] << " at " << kRarities[r] << "\n"
                    << table;
            }
            if (r > 0) {
                EXPECT_GT(dps[g][r], dps[g][r - 1]) << kGuns[g] << " at " << kRarities[r]
                                                    << " is no better than at " << kRarities[r - 1] << "\n"
                                                    << table;
            }
        }
    }
}

}  // namespace
