// The shipped projectile templates as they play: the soldier's rocket gun lobs rockets that blast
// the zombies around the one aimed at, his tesla gun sends a charge that chains through the crowd,
// and a pooled plasma bolt pierces a zombie on every flight, not only on its first.
#include <vector>

#include "SoldierWorld.h"
#include "StandingZombie.h"
#include "game/combat/Guns.h"
#include "game/combat/Projectiles.h"
#include "game/combat/WeaponManager.h"
#include "game/enemies/PoolManager.h"

namespace {

constexpr int kRocketGun = 5;
constexpr int kTeslaGun = 7;

class ShippedProjectilesTest : public combat_test::SoldierWorld {
protected:
    game::WeaponControl* Arm(int slot, float attack) {
        game::WeaponManager* weapons = soldier->GetWeaponManager();
        weapons->SetActiveWeapon(slot);
        weapons->Init(&soldier->gameObject(), attack);
        return weapons->GetActiveWeapon();
    }
    std::vector<engine::GameObject*> ActiveCopies(const std::string& templatePath) {
        std::vector<engine::GameObject*> out;
        for (auto* copy :
             game::PoolManager::instance()->Copies(*engine::Assets().LoadTemplate(templatePath))) {
            if (copy->activeSelf())
                out.push_back(copy);
        }
        return out;
    }
};

TEST_F(ShippedProjectilesTest, TheRocketGunLobsRocketsThatBlastTheZombiesAroundItsTarget) {
    Arm(kRocketGun, 16);
    auto target = combat_test::MakeStandingZombie({0, 0, 6});
    auto behind = combat_test::MakeStandingZombie({0, 0, 7.5f});
    float highest = 0;
    int rockets = 0;
    const bool hit = testing_support::RunUntil(3 * 60, [&] {
        soldier->OnUpdate();
        for (auto* copy : ActiveCopies("templates/projectiles/rocket_shell.json")) {
            rockets += copy->GetComponent<game::ProjectileRocket>() != nullptr;
            highest = std::max(highest, copy->transform().position().y);
        }
        return target.Dealt() > 0;
    });
    ASSERT_TRUE(hit) << "no rocket reached the zombie";
    EXPECT_GT(rockets, 0);
    EXPECT_GT(highest, 2.5f) << "the rocket flies over the heads on its arc";
    EXPECT_GT(behind.Dealt(), 0) << "the blast reaches the zombie behind the target";
    EXPECT_LT(target.Dealt(), soldier->GetWeaponManager()->GetActiveWeapon()->ProjectileDamage())
        << "a blast gives less than the full damage near its centre";
}

TEST_F(ShippedProjectilesTest, TheTeslaGunsChargeChainsThroughTheCrowd) {
    game::WeaponControl* gun = Arm(kTeslaGun, 22);
    auto nearest = combat_test::MakeStandingZombie({0, 0, 5});
    auto beside = combat_test::MakeStandingZombie({1.5f, 0, 5});
    bool beams = false;
    const bool hit = testing_support::RunUntil(3 * 60, [&] {
        soldier->OnUpdate();
        for (auto* copy : ActiveCopies("templates/projectiles/tesla_bolt.json"))
            beams |= copy->GetComponent<game::ProjectileConductiveBeam>() != nullptr;
        return nearest.Dealt() + beside.Dealt() > 0;
    });
    ASSERT_TRUE(hit) << "no charge reached the zombies";
    EXPECT_TRUE(beams);
    // One charge: five strikes shared by the two, each at the gun's full damage.
    EXPECT_GT(nearest.Dealt(), 0);
    EXPECT_GT(beside.Dealt(), 0);
    EXPECT_FLOAT_EQ(nearest.Dealt() + beside.Dealt(),
                    game::ProjectileConductiveBeam::kChainLength * gun->ProjectileDamage());
}

TEST_F(ShippedProjectilesTest, APooledPlasmaBoltPiercesOneZombieOnEveryFlight) {
    const engine::TemplateRef plasma("templates/projectiles/plasma_bolt.json");
    game::PoolManager::instance()->CreatePool(plasma, 1);  // one bolt, reused for every shot
    // A turret-like gun far outside the soldier's sight, firing along +x at a row of zombies.
    engine::GameObject* turret = eng->scenes().CreateGameObject("PlasmaTurret");
    turret->transform().SetPosition({16, 1, 0});
    turret->transform().SetForward({1, 0, 0});
    auto* gun = turret->AddComponent<game::NormalGun>();
    gun->bulletPrefab = plasma;
    gun->bulletSpeed = 20;
    gun->WeaponDamage = 10;
    gun->SetOwner(turret);
    std::vector<combat_test::StandingZombie> row = {combat_test::MakeStandingZombie({19, 0, 0}, 100),
                                                    combat_test::MakeStandingZombie({22, 0, 0}, 100),
                                                    combat_test::MakeStandingZombie({25, 0, 0}, 100)};
    Step();
    for (int flight = 1; flight <= 2; ++flight) {
        gun->Attack(&row[2].object->transform());
        Step(60);
        EXPECT_FLOAT_EQ(row[0].Dealt(), 10.0f * flight) << "flight " << flight;
        EXPECT_FLOAT_EQ(row[1].Dealt(), 10.0f * flight) << "flight " << flight << ": pierced the first";
        EXPECT_FLOAT_EQ(row[2].Dealt(), 0) << "flight " << flight << ": stopped in the second";
        EXPECT_TRUE(ActiveCopies(plasma.path).empty());
    }
}

}  // namespace
