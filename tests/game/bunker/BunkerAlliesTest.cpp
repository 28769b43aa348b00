/*
 * Pits the bunker's allies, its turrets and the drone, against standing zombies and checks when
 * they detect, fire, hit and let go. Most tests enter the real bunker, place a zombie near an ally
 * and step frames until a condition holds or a frame budget runs out. Projectiles are observed
 * through the object pool, since a shot is a pooled copy being switched on. Exact firing times
 * come from a tower assembled by hand around a gun that records game time, and the gun's tilt
 * limits are checked as a plain calculation without a scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "game/bunker/BunkerFixture.h"
#include "game/bunker/TurretUpgrade.h"
#include "game/combat/StandingZombie.h"
#include "game/enemies/AIDrone.h"
#include "game/enemies/AITower.h"
#include "game/enemies/PoolManager.h"

namespace {

using bunker_test::BunkerFixture;
using bunker_test::RunUntil;
using game::AITower;

// A gun that only notes when it was asked to fire and to stop.
class SpyGun : public game::ConfiguredWeapon<game::WeaponControlConfig> {
public:
    // The tower calls this in every frame in which it fires, so the list gains one entry per frame
    // and not one per burst.
    void Attack(engine::Transform* /*target*/) override { shots.push_back(engine::GameTime().time()); }
    void StopAttack() override { stops.push_back(engine::GameTime().time()); }
    std::vector<double> shots;
    std::vector<double> stops;
};

class BunkerAlliesTest : public BunkerFixture {
protected:
    // A fatal failure inside EnterBunker makes gtest skip the test body, so the tests can rely on
    // the bunker being loaded and soldier being set.
    void SetUp() override {
        BunkerFixture::SetUp();
        EnterBunker();
    }
    // Two floors up, far out of his own sight of the ground floor: only the allies fight there.
    void SoldierUpstairs() { PutSoldierAt(Position("Node2A") + glm::vec3(3, 4.05f, -3)); }
    // Copies stay in the pool after use, switched off, so the size of the list says nothing about
    // what is flying. Counting those active in the hierarchy does.
    int ActiveCopies(const std::string& templatePath) const {
        int n = 0;
        for (engine::GameObject* copy :
             game::PoolManager::instance()->Copies(*engine::Assets().LoadTemplate(templatePath)))
            n += copy->activeInHierarchy() ? 1 : 0;
        return n;
    }
};

// Follows the turret that the scene already has on its spot through a whole engagement: first
// shot, kill, and return to patrol.
TEST_F(BunkerAlliesTest, TheCannonSpotsTurretKillsAZombiePlacedInItsRange) {
    auto* spot = FindOn<game::Upgradeable>("SpotCannon");
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(spot->currentObj);
    SoldierUpstairs();
    auto zombie = combat_test::MakeStandingZombie(spot->transform().position() + glm::vec3(0, 0, 7), 150);
    ASSERT_NE(zombie.object, nullptr);
    auto* tower = spot->currentObj->GetComponent<AITower>();
    ASSERT_NE(tower, nullptr);
    // The limit is in frames: 60 * 3 is about three seconds of game time. The result is kept, and
    // only expected, so the kill below is still tried if no bullet was seen.
    const bool fired = RunUntil(
        *eng, 60 * 3, [&] { return ActiveCopies("templates/projectiles/bullet_machinegun.json") > 0; });
    EXPECT_TRUE(fired) << "the turret's gun never fired";
    ASSERT_TRUE(RunUntil(*eng, 60 * 15, [&] { return zombie.health->IsDead(); }))
        << "the zombie still has " << zombie.health->CurrentHealth() << " health";
    EXPECT_EQ(tower->KnownDetectedTarget(), nullptr) << "a dead zombie is no longer a target";
    // The target is already gone when the zombie dies, but the state is changed by the tower's own
    // update, so it gets two frames to fall back to Patrol.
    Frames(2);
    EXPECT_EQ(tower->AiState, game::AIState::Patrol);
}

// The turrets come straight from their templates through the pool, independent of build nodes and
// prices. Each must both launch its own projectile and do damage, as a shot that flies but never
// hurts would pass the first check alone.
TEST_F(BunkerAlliesTest, RocketTeslaAndPlasmaTurretsFireTheirOwnProjectiles) {
    struct Case {
        const char* turret;
        const char* projectile;
    };
    const std::array<Case, 3> cases{
        {{"templates/bunker/turret_rocket_1.json", "templates/projectiles/rocket_shell.json"},
         {"templates/bunker/turret_tesla_1.json", "templates/projectiles/tesla_bolt.json"},
         {"templates/bunker/turret_plasma_1.json", "templates/projectiles/plasma_bolt.json"}}};
    SoldierUpstairs();
    for (const Case& c : cases) {
        const glm::vec3 at{6, 0, 6};
        engine::GameObject* turret = game::PoolManager::instance()->ReuseObject(engine::TemplateRef(c.turret),
                                                                                at, glm::quat(1, 0, 0, 0));
        ASSERT_NE(turret, nullptr) << c.turret;
        turret->SetActive(true);
        // Six units to the side of the turret. The large number keeps the zombie standing while
        // the damage dealt to it is measured.
        auto zombie = combat_test::MakeStandingZombie(at + glm::vec3(-6, 0, 0), 1e5f);
        const bool fired = RunUntil(*eng, 60 * 4, [&] { return ActiveCopies(c.projectile) > 0; });
        EXPECT_TRUE(fired) << c.turret << " never fired " << c.projectile;
        EXPECT_TRUE(RunUntil(*eng, 60 * 4, [&] { return zombie.Dealt() > 0; }))
            << c.turret << " never hurt it";
        // All cases use the same position, so the turret and its zombie are switched off, with two
        // frames to settle, before the next pair takes their place.
        turret->SetActive(false);
        zombie.object->SetActive(false);
        Frames(2);
    }
}

// Brackets the first and the last shot to a single frame, using the game times noted by SpyGun.
TEST_F(BunkerAlliesTest, ATowerFiresFirstInTheFrameAfterTheDelayAndStopsInTheFrameAfterItLosesItsTarget) {
    engine::GameObject* root = eng->scenes().CreateGameObject("SpyTower");
    // Kept inactive while it is put together, so the tower does not start before its detection
    // module and weapon have been set.
    root->SetActive(false);
    root->transform().SetPosition({7, 0, 7});
    engine::GameObject* gunObject = eng->scenes().CreateGameObject("SpyGun");
    gunObject->transform().SetParent(&root->transform(), false);
    gunObject->transform().SetLocalPosition({0, 1, 0});
    auto* gun = gunObject->AddComponent<SpyGun>();
    auto* detection = root->AddComponent<game::DetectionModule>();
    // HittableLayer is a bit mask while NameToLayer returns an index, hence the shift.
    detection->HittableLayer.value = 1u << engine::Layers::NameToLayer("Enemy");
    detection->DetectionRange = 8;
    auto* tower = root->AddComponent<AITower>();
    tower->m_DetectionModule.Set(detection);
    tower->m_CurrentWeapon.Set(gun);
    root->SetActive(true);
    Frames(2);
    ASSERT_EQ(tower->AiState, game::AIState::Patrol);

    // Four units from the tower at x = 7, so well inside the detection range of 8.
    auto zombie = combat_test::MakeStandingZombie({3, 0, 7}, 1e5f);
    ASSERT_TRUE(RunUntil(*eng, 10, [&] { return tower->AiState == game::AIState::Attack; }));
    const double detected = tower->m_TimeStartedDetection;
    ASSERT_TRUE(RunUntil(*eng, 90, [&] { return !gun->shots.empty(); }));
    // Together with the next check this pins down one frame: the shot comes later than detection
    // plus delay, but one frame step earlier that moment had not yet passed. The 1e-6 absorbs
    // rounding in the summed time.
    EXPECT_GT(gun->shots.front(), detected + tower->DetectionFireDelay);
    EXPECT_LE(gun->shots.front() - testing_support::kFrameStep, detected + tower->DetectionFireDelay + 1e-6)
        << "the first shot comes in the first frame after the delay";
    Frames(10);
    EXPECT_GE(gun->shots.size(), 10u) << "it fires every frame while it has a target";

    zombie.object->SetActive(false);
    // The loss is noticed in the next frame, whose time is the present one plus a step. It is
    // computed before that frame runs.
    const double lost = eng->time().time() + testing_support::kFrameStep;
    Frames(1);
    // Exactly one stop: the gun is told once, when the target goes, and not again in every idle
    // frame.
    ASSERT_EQ(gun->stops.size(), 1u);
    EXPECT_NEAR(gun->stops.front(), lost, 1e-6);
    EXPECT_EQ(tower->AiState, game::AIState::Patrol);
    const std::size_t shots = gun->shots.size();
    Frames(10);
    EXPECT_EQ(gun->shots.size(), shots) << "no shot after the target was lost";
    // Allows a shot in the very frame of the loss, but none after it.
    EXPECT_LE(gun->shots.back(), lost + 1e-6);
}

// Angles come back in the range from 0 to 360 with downward tilt positive, so 20 up reads as 340
// and 10 up as 350. Straight up and straight down lie 90 degrees off and are cut to the limit of
// 20. The slope 0.1763 is the tangent of 10 degrees, rounded, which the tolerance of 0.05 covers.
TEST(AITowerPitch, TheGunTiltsOnlyWithinItsAngle) {
    struct Case {
        glm::vec3 direction;
        float pitch;
    };
    const std::array<Case, 5> cases{{{{0, 1, 0}, 340},  // straight above: 20 up
                                     {{0, -1, 0}, 20},  // straight below: 20 down
                                     {{0, 0, 1}, 0},    // level
                                     {glm::normalize(glm::vec3(0, -0.1763f, 1)), 10},    // 10 down, within
                                     {glm::normalize(glm::vec3(0, 0.1763f, 1)), 350}}};  // 10 up, within
    for (const Case& c : cases)
        EXPECT_NEAR(AITower::ClampedPitch(c.direction, 20), c.pitch, 0.05f)
            << c.direction.x << "," << c.direction.y << "," << c.direction.z;
}

// Speed is checked first by calling UpdateSpeed directly, with no frame in between that could move
// the drone; after that the drone is left to fly on its own.
TEST_F(BunkerAlliesTest, TheDroneHoversAroundTheSoldierAtADistanceDrivenSpeedAndHoldsWhileItHasATarget) {
    auto* drone = FindOn<game::AIDrone>("Drone");
    ASSERT_NE(drone, nullptr);
    ASSERT_EQ(drone->owner.Get(), &soldier->gameObject());
    const glm::vec3 feet = soldier->transform().position();
    drone->transform().SetPosition(feet + glm::vec3(10, 0, 0));
    drone->UpdateSpeed();
    EXPECT_FLOAT_EQ(drone->speed, 20) << "min(100 / 5 + 2, 20)";
    drone->transform().SetPosition(feet + glm::vec3(3, 0, 0));
    drone->UpdateSpeed();
    // The distance enters squared: 3 units give 9 / 5 + 2 = 3.8, below the cap, whereas 10 units
    // give 22 and are cut to 20.
    EXPECT_FLOAT_EQ(drone->speed, 9.0f / 5.0f + 2.0f);

    const glm::vec3 start = drone->transform().position();
    float farthest = 0;
    // Adds up the step of each frame, so drifting away and coming back still counts as movement.
    // farthest, by contrast, is the greatest horizontal distance from the soldier.
    float travelled = 0;
    glm::vec3 last = start;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Frames(1);
        const glm::vec3 p = drone->transform().position();
        travelled += glm::length(p - last);
        last = p;
        farthest = std::max(farthest, glm::length(glm::vec2(p.x - feet.x, p.z - feet.z)));
    }
    EXPECT_GT(travelled, 3.0f) << "it drifts from spot to spot";
    EXPECT_LE(farthest, drone->randomRadius + 4.0f) << "and stays near the soldier";
    EXPECT_NEAR(drone->transform().position().y, start.y, 1e-3) << "it never changes height";

    auto zombie = combat_test::MakeStandingZombie(drone->transform().position() + glm::vec3(2, -4, 0), 1e5f);
    ASSERT_NE(zombie.object, nullptr);
    ASSERT_TRUE(RunUntil(*eng, 10, [&] { return drone->aiState == game::AIState::Attack; }));
    // Taken once the drone has entered Attack. The comparison two seconds later is exact, because
    // a drone holding its place must not move at all.
    const glm::vec3 held = drone->transform().position();
    Frames(120);
    EXPECT_EQ(drone->transform().position(), held) << "it holds its place while it has a target";
}

}  // namespace
