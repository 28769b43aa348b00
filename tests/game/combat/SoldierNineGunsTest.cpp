#include <algorithm>
#include <cmath>

#include "SoldierWorld.h"
#include "game/combat/WeaponManager.h"

namespace {

struct GunCase {
    const char* name;
    int slot;  // catalogue order of the weapon templates
};

class SoldierNineGunsTest : public combat_test::SoldierWorld,
                            public ::testing::WithParamInterface<GunCase> {};

// The soldier, steered left and right by a scripted joystick, clears three stationary targets
// around him with the gun in the given slot.
TEST_P(SoldierNineGunsTest, KillsStationaryTargetsWhileWalking) {
    soldier->GetWeaponManager()->SetActiveWeapon(GetParam().slot);
    Step(5);
    std::vector<Target> targets = {MakeTarget("East", {3.5f, 0, 0}), MakeTarget("North", {0, 0, 3.5f}),
                                   MakeTarget("West", {-3.5f, 0, 0.5f})};
    int frame = 0;
    float farthest = 0;  // metres he strayed from the start along x
    const bool cleared = testing_support::RunUntil(60 * 60, [&] {
        joystick->SetAxes(0.35f * std::sin(static_cast<float>(frame++) * 0.05f), 0);
        soldier->OnUpdate();
        farthest = std::max(farthest, std::abs(soldier->transform().position().x));
        for (const auto& t : targets) {
            if (t.object->activeSelf())
                return false;
        }
        return true;
    });
    for (const auto& t : targets)
        EXPECT_TRUE(t.health->IsDead()) << t.object->Name() << " has " << t.health->CurrentHealth();
    EXPECT_TRUE(cleared);
    EXPECT_GT(farthest, 0.05f) << "he moved under the joystick";
    EXPECT_FALSE(soldier->m_health->IsDead());
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SoldierNineGunsTest,
                         ::testing::Values(GunCase{"Pistol", 0}, GunCase{"Uzi", 1}, GunCase{"Shotgun", 2},
                                           GunCase{"AK47", 3}, GunCase{"MachineGun", 4},
                                           GunCase{"RocketGun", 5}, GunCase{"FlameGun", 6},
                                           GunCase{"TeslaGun", 7}, GunCase{"LazerGun", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
