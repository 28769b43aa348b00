/*
 * Fires guns at simple targets and checks rate of fire, pellet spread, knockback, blast, piercing,
 * laser, rocket, chain and flame behaviour. The fixture writes small projectile templates into the
 * test's asset directory and builds a pool for each. A typical test makes a gun with MakeGun,
 * configures it, runs a frame so that it starts, calls Attack and advances the engine. Results are
 * read from the targets' health and from which pooled copies are active, since a spent projectile
 * is deactivated. FlameTest adds a flame volume parented to the gun.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CombatTestWorld.h"
#include "engine/anim/LineRenderer.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Burnable.h"
#include "game/combat/Conductable.h"
#include "game/combat/DamageArea.h"
#include "game/combat/Guns.h"
#include "game/combat/ProjectileFlame.h"
#include "game/combat/ProjectileLaser.h"
#include "game/combat/Projectiles.h"
#include "game/enemies/PoolManager.h"

namespace {

// Lists Default beside Enemy, so the bullet also meets objects that are not enemies, such as
// walls.
constexpr const char* kBullet = R"({ "name": "Bullet", "layer": "Projectile", "components": [
    { "type": "SphereCollider", "config": { "radius": 0.1, "isTrigger": true, "continuous": true } },
    { "type": "ProjectileStandard", "config": { "HittableLayers": ["Enemy", "Default"] } } ] })";
// The shell can strike either layer, but its damageLayer holds Enemy alone: a wall sets off the
// blast and only enemies within 4 of it are hurt.
constexpr const char* kShell = R"({ "name": "Shell", "layer": "Projectile", "components": [
    { "type": "SphereCollider", "config": { "radius": 0.1, "isTrigger": true, "continuous": true } },
    { "type": "DamageArea", "config": { "AreaOfEffectDistance": 4 } },
    { "type": "ProjectileStandard", "config": { "HittableLayers": ["Enemy", "Default"], "damageLayer": ["Enemy"] } } ] })";
constexpr const char* kRocket = R"({ "name": "Rocket", "layer": "Projectile", "components": [
    { "type": "SphereCollider", "config": { "radius": 0.2, "isTrigger": true, "continuous": true } },
    { "type": "ProjectileRocket", "config": { "HittableLayers": ["Enemy"] } } ] })";
// The wide trigger, 2.5 in radius, lets the slow beam meet a target well before its centre
// arrives, within a life of 3 seconds.
constexpr const char* kBeam = R"({ "name": "Beam", "layer": "Projectile", "components": [
    { "type": "SphereCollider", "config": { "radius": 2.5, "isTrigger": true } },
    { "type": "ProjectileConductiveBeam", "config": { "MaxLifeTime": 3 } } ] })";
constexpr const char* kPlasma = R"({ "name": "Plasma", "layer": "Projectile", "components": [
    { "type": "SphereCollider", "config": { "radius": 0.1, "isTrigger": true, "continuous": true } },
    { "type": "ProjectilePlasma", "config": { "HittableLayers": ["Enemy"] } } ] })";

class WeaponTest : public combat_test::CombatWorld {
protected:
    // The order matters: the base prepares the directory and the engine, and the templates have to
    // be on disk before CreatePool is given their paths.
    void SetUp() override {
        CombatWorld::SetUp();
        Write("templates/bullet.json", kBullet);
        Write("templates/shell.json", kShell);
        Write("templates/plasma.json", kPlasma);
        Write("templates/rocket.json", kRocket);
        Write("templates/beam.json", kBeam);
        pool = Make("Pool")->AddComponent<game::PoolManager>();
        for (const char* path : {"templates/bullet.json", "templates/shell.json", "templates/plasma.json",
                                 "templates/rocket.json", "templates/beam.json"})
            pool->CreatePool(engine::TemplateRef(path), 12);
        owner = Make("Owner");
    }
    void Write(const std::string& rel, const std::string& text) {
        auto path = dir.path() / rel;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // a template is loaded from it.
        std::ofstream(path) << text;
    }
    std::vector<engine::GameObject*> Active(const std::string& templatePath) {
        std::vector<engine::GameObject*> out;
        // Copies are looked up by the loaded template, whose result is dereferenced unchecked, so
        // the path must name a template that exists.
        for (auto* copy : pool->Copies(*engine::Assets().LoadTemplate(templatePath))) {
            if (copy->activeSelf())
                out.push_back(copy);
        }
        return out;
    }
    // A gun at `position` looking along +X, started (its damage computed) by one frame.
    template <class Gun>
    Gun* MakeGun(const glm::vec3& position, float weaponDamage) {
        // No frame is run here. The caller first sets prefab, speed and delay on the returned gun
        // and then runs one, so that Start works with the final values.
        auto* object = Make("Gun", position);
        object->transform().SetForward({1, 0, 0});
        auto* gun = object->AddComponent<Gun>();
        gun->WeaponDamage = weaponDamage;
        // The gun aims along its own transform, so a shot with no target goes along +X.
        gun->aimDirection.Set(&object->transform());
        gun->SetOwner(owner);
        return gun;
    }

    game::PoolManager* pool = nullptr;
    engine::GameObject* owner = nullptr;
};

// Counted from the first shot, the later attempts come at 0, 0.125, 0.25 and 0.375 s. With a delay
// of 0.25 only the last one fires, so the gun needs strictly more than the interval to have
// passed.
TEST_F(WeaponTest, FirstShotLeavesAtOnceAndNothingWithinOrAtTheInterval) {
    auto* gun = MakeGun<game::NormalGun>({0, 0, 0}, 1);
    gun->bulletPrefab = engine::TemplateRef("templates/bullet.json");
    gun->delayBetweenShots = 0.25f;  // binary-exact so the boundary is hit exactly
    eng->Frame(0.125);
    gun->Attack(nullptr);
    EXPECT_EQ(Active("templates/bullet.json").size(), 1u);
    gun->Attack(nullptr);
    eng->Frame(0.125);
    gun->Attack(nullptr);
    eng->Frame(0.125);
    gun->Attack(nullptr);  // exactly at the interval
    EXPECT_EQ(Active("templates/bullet.json").size(), 1u);
    eng->Frame(0.125);
    gun->Attack(nullptr);
    EXPECT_EQ(Active("templates/bullet.json").size(), 2u);
}

TEST_F(WeaponTest, ShotgunPelletsAndTheirSpeedSpread) {
    // The fractional count is truncated: 0.5 pellets gives 0 bullets, and the shot fires nothing.
    for (float pellets : {1.0f, 5.0f, 0.5f}) {
        auto* gun = MakeGun<game::ShotGun>({0, 0, 0}, 1);
        gun->bulletPrefab = engine::TemplateRef("templates/bullet.json");
        gun->bulletsPerShot = pellets;
        gun->bulletSpeed = 30;
        eng->Frame(1.0 / 60);
        // Bullets left from the previous round are put away, so that the count after Attack covers
        // this shot alone.
        for (auto* copy : Active("templates/bullet.json"))
            copy->SetActive(false);
        gun->Attack(nullptr);
        auto fired = Active("templates/bullet.json");
        ASSERT_EQ(fired.size(), static_cast<std::size_t>(pellets)) << pellets;
        for (auto* bullet : fired) {
            const float speed = bullet->GetComponent<game::ProjectileStandard>()->Speed;
            if (pellets == 1) {
                EXPECT_FLOAT_EQ(speed, 30);
            }
            // The band is the gun's 30 m/s plus or minus 8. A lone pellet gets no spread and must
            // match 30 itself.
            EXPECT_GE(speed, 22);
            EXPECT_LE(speed, 38);
        }
        gun->gameObject().SetActive(false);
    }
}

// Each pellet of a multi-pellet shot leaves at the gun's speed plus a uniform draw from -8 to 8
// m/s: the draws fill the whole band on both sides, whatever the base speed.
TEST_F(WeaponTest, ShotgunPelletSpeedsFillTheEightEitherWayBand) {
    // A single pellet leaves at the base speed, hence the expected spread of 0 in the last case.
    struct Case {
        float bulletSpeed;
        float bulletsPerShot;
        float spread;  // expected half-width of the band
    } cases[] = {{30, 5, 8}, {12, 3, 8}, {50, 2, 8}, {30, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bulletSpeed << " m/s, " << c.bulletsPerShot << " pellets");
        auto* gun = MakeGun<game::ShotGun>({0, 0, 0}, 1);
        gun->bulletPrefab = engine::TemplateRef("templates/bullet.json");
        gun->bulletsPerShot = c.bulletsPerShot;
        gun->bulletSpeed = c.bulletSpeed;
        // The interval has to be exceeded, not just reached, so even with no delay each shot needs
        // the frame run before it in the loop below.
        gun->delayBetweenShots = 0;
        std::vector<float> speeds;
        for (int shot = 0; shot < 60; ++shot) {
            eng->Frame(1.0 / 60);
            for (auto* copy : Active("templates/bullet.json"))
                copy->SetActive(false);
            gun->Attack(nullptr);
            // Keeps the deviation from the base speed, so that one band fits every case: 27.5 m/s
            // from a 30 m/s gun is stored as -2.5.
            for (auto* bullet : Active("templates/bullet.json"))
                speeds.push_back(bullet->GetComponent<game::ProjectileStandard>()->Speed - c.bulletSpeed);
        }
        ASSERT_EQ(speeds.size(), 60u * static_cast<std::size_t>(c.bulletsPerShot));
        const auto [low, high] = std::minmax_element(speeds.begin(), speeds.end());
        EXPECT_GE(*low, -c.spread);
        EXPECT_LE(*high, c.spread);
        // With a spread of 8 the slowest draw must be -6 or lower and the fastest 6 or higher.
        // Each outer strip is an eighth of the band. Even the smallest spread sample, 60 shots of
        // 2 pellets, misses a given strip with a chance of about (7/8)^120, or one in ten million.
        EXPECT_LE(*low, -0.75f * c.spread) << "reaches down the band";
        EXPECT_GE(*high, 0.75f * c.spread) << "reaches up the band";
        float sum = 0;
        for (float s : speeds)
            sum += s;
        // For a spread of 8 the mean may be off by 1.6 m/s, while the mean of 120 uniform draws
        // has a standard deviation of only about 0.42. The added 1e-6 leaves room for rounding
        // when the spread is 0.
        EXPECT_NEAR(sum / static_cast<float>(speeds.size()), 0.0f, 0.2f * c.spread + 1e-6f) << "centred";
        for (auto* copy : Active("templates/bullet.json"))
            copy->SetActive(false);
        gun->gameObject().SetActive(false);
    }
}

// A bullet with knockback pushes a target with a body away from where it hit, along the ground,
// by an impulse of knockbackForce; without knockback nothing moves.
TEST_F(WeaponTest, KnockbackPushesTheBodyAwayAlongTheGround) {
    // The expected speed is the impulse divided by the mass: 6 N s on 2 kg gives 3 m/s, and 1 N s
    // on 0.5 kg gives 2 m/s.
    struct Case {
        bool knockBack;
        float force;  // N s
        float mass;   // kg
        float speed;  // m/s expected
    } cases[] = {{true, 6, 2, 3}, {true, 6, 3, 2}, {true, 1, 0.5f, 2}, {false, 6, 2, 0}};
    float row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.knockBack ? "knockback " : "none ") << c.force << " N s on " << c.mass << " kg");
        // Each case plays in its own lane, 10 further along z, so targets from earlier cases stay
        // out of the line of fire.
        row += 10;
        const std::string knock = "templates/knock" + std::to_string(static_cast<int>(row)) + ".json";
        // The knockback settings live in the template's config, so every case writes a template
        // under its own name, knock10.json for the first, and gets its own pool.
        Write(knock, std::string(R"({ "name": "Knock", "layer": "Projectile", "components": [
            { "type": "SphereCollider", "config": { "radius": 0.1, "isTrigger": true, "continuous": true } },
            { "type": "ProjectileStandard", "config": { "HittableLayers": ["Enemy"], "knockBack": )") +
                         (c.knockBack ? "true" : "false") + R"(, "knockbackForce": )" +
                         std::to_string(c.force) + " } } ] }");
        pool->CreatePool(engine::TemplateRef(knock), 2);
        // Off the line of fire to the side and a little above it: the push is along the ground,
        // from the hit toward the target.
        auto target = MakeTarget("Target", {5, 0.2f, row + 0.3f}, 1000);
        auto* body = target.object->AddComponent<engine::Rigidbody>();
        body->mass = c.mass;
        // Without gravity, any vertical velocity found below could only come from the push itself.
        body->useGravity = false;
        auto* gun = MakeGun<game::NormalGun>({0, 0, row}, 10);
        gun->bulletPrefab = engine::TemplateRef(knock);
        gun->bulletSpeed = 20;
        eng->RunFrames(1);
        gun->Attack(nullptr);
        // Stops at the first frame in which health has dropped, so the velocity is read right
        // after the hit. The target's 1000 health easily survives the 10 damage.
        ASSERT_TRUE(
            testing_support::RunUntil(*eng, 60, [&] { return target.health->CurrentHealth() < 1000; }));
        const glm::vec3 v = body->velocity();
        // The tolerance is 2 percent of the speed, about 0.06 for 3 m/s, plus a small constant
        // that keeps it above zero for the case without knockback.
        EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), c.speed, 0.02f * c.speed + 1e-4f);
        EXPECT_NEAR(v.y, 0.0f, 1e-4f);
        if (c.knockBack) {
            EXPECT_GT(v.x, 0.0f) << "away from the gun";
            EXPECT_GT(v.z, 0.0f) << "to the side the target stands";
        }
    }
}

TEST_F(WeaponTest, ThreeMuzzlesStaggerTheSalvoAndStopDropsTheRest) {
    auto* gun = MakeGun<game::MultipleMuzzlesGun>({0, 0, 0}, 1);
    gun->bulletPrefab = engine::TemplateRef("templates/bullet.json");
    gun->delayBetweenShots = 0.3f;
    // At a millimetre per second the bullets hardly leave their muzzles during the test, so the
    // number of active copies equals the number of shots fired.
    gun->bulletSpeed = 0.001f;
    for (int i = 0; i < 3; ++i) {
        auto* muzzle = Make("Muzzle", {0, static_cast<float>(i), 0});
        muzzle->transform().SetParent(&gun->transform());
        // The muzzles must be in the list before the frame below, because Start divides the delay
        // by their number: 0.3 / 3 = 0.1 s.
        gun->weaponMuzzles.emplace_back();
        gun->weaponMuzzles.back().Set(&muzzle->transform());
    }
    eng->Frame(1.0 / 60);  // Start: 0.1 s between muzzles
    EXPECT_FLOAT_EQ(gun->timeDelayCountinuous, 0.1f);
    gun->Attack(nullptr);
    EXPECT_EQ(Active("templates/bullet.json").size(), 1u) << "muzzle 0 at once";
    // Seven frames last past the second muzzle's turn at 0.1 s but end well before the third's at
    // 0.2 s.
    eng->RunFrames(7);  // 0.117 s
    EXPECT_EQ(Active("templates/bullet.json").size(), 2u);
    eng->RunFrames(2);  // 0.15 s
    gun->StopAttack();
    // Twelve more frames bring the clock to 0.35 s, beyond the time at which the third shot was
    // due.
    eng->RunFrames(12);
    EXPECT_EQ(Active("templates/bullet.json").size(), 2u) << "the third shot was dropped";
}

TEST_F(WeaponTest, ABulletIntoADeadZombieVanishesHarmlessly) {
    auto zombie = MakeTarget("Zombie", {5, 0, 0}, 100);
    // A disabled Damageable with its collider still present is how a dead zombie looks to a
    // bullet.
    zombie.damageable->SetEnabled(false);
    auto* gun = MakeGun<game::NormalGun>({0, 0, 0}, 10);
    gun->bulletPrefab = engine::TemplateRef("templates/bullet.json");
    gun->bulletSpeed = 20;
    eng->RunFrames(1);
    gun->Attack(nullptr);
    // At 20 m/s the bullet needs about 0.25 s for the 5 m, half of the time run here.
    eng->RunFrames(30);
    EXPECT_TRUE(Active("templates/bullet.json").empty()) << "absorbed";
    EXPECT_FLOAT_EQ(zombie.health->CurrentHealth(), 100);
}

TEST_F(WeaponTest, AnExplosiveBulletIntoAWallHurtsThoseNearIt) {
    auto* wall = Make("Wall", {5, 0, 0});
    // The near face of the wall is at x = 4.5, so the shell bursts there, roughly 2 from the near
    // target and 9 from the far one. The blast radius is 4.
    wall->AddComponent<engine::BoxCollider>()->size = {1, 4, 10};
    auto near = MakeTarget("Near", {4, 0, 2}, 100);
    auto far = MakeTarget("Far", {4, 0, 9}, 100);
    auto* gun = MakeGun<game::NormalGun>({0, 0, 0}, 40);
    gun->bulletPrefab = engine::TemplateRef("templates/shell.json");
    gun->bulletSpeed = 20;
    eng->RunFrames(1);
    gun->Attack(nullptr);
    eng->RunFrames(30);
    EXPECT_TRUE(Active("templates/shell.json").empty());
    EXPECT_LT(near.health->CurrentHealth(), 100);
    // Full damage would leave exactly 100 - 40 = 60, so a value above that shows the falloff with
    // distance.
    EXPECT_GT(near.health->CurrentHealth(), 60) << "scaled by distance, at most the full damage";
    EXPECT_FLOAT_EQ(far.health->CurrentHealth(), 100);
}

TEST_F(WeaponTest, APlasmaBoltPassesThroughOneAndStopsInTheSecond) {
    auto first = MakeTarget("First", {4, 0, 0}, 100);
    auto second = MakeTarget("Second", {8, 0, 0}, 100);
    auto third = MakeTarget("Third", {12, 0, 0}, 100);
    auto* gun = MakeGun<game::NormalGun>({0, 0, 0}, 10);
    gun->bulletPrefab = engine::TemplateRef("templates/plasma.json");
    gun->bulletSpeed = 20;
    eng->RunFrames(1);
    gun->Attack(&third.object->transform());
    // One second at 20 m/s would carry the bolt 20 m, well past the third target at 12, so that
    // target is spared because the bolt stopped and not for want of range.
    eng->RunFrames(60);
    EXPECT_FLOAT_EQ(first.health->CurrentHealth(), 90);
    EXPECT_FLOAT_EQ(second.health->CurrentHealth(), 90);
    EXPECT_FLOAT_EQ(third.health->CurrentHealth(), 100);
    EXPECT_TRUE(Active("templates/plasma.json").empty());
}

TEST_F(WeaponTest, TheLaserDamagesOncePerCoolDown) {
    auto zombie = MakeTarget("Zombie", {6, 0, 0}, 100);
    // The weapon damage is zero on purpose of the setup: what the beam deals comes from _damage,
    // set below.
    auto* gun = MakeGun<game::LazerGun>({0, 0, 0}, 0);
    auto* beam = Make("Beam", {0, 0, 0});
    beam->transform().SetParent(&gun->transform());
    // With no rotation of its own the beam follows the gun's forward direction, +X.
    beam->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    auto* laser = beam->AddComponent<game::ProjectileLaser>();
    laser->Laser.Set(beam->AddComponent<engine::LineRenderer>());
    gun->m_LaserLine.Set(laser);
    gun->_damage = 5;
    gun->_timeDelayDamage = 0.25f;
    // The mask holds one bit per layer, and here only the bit of Enemy is set.
    gun->_hittableLayer.value = 1u << engine::Layers::NameToLayer("Enemy");
    eng->Frame(0.125);
    for (int i = 0; i < 8; ++i) {  // one second of firing
        gun->Attack(nullptr);
        eng->Frame(0.125);
    }
    // Four hits of 5 take 100 down to 80. Attacks come every 0.125 s, so every second one hits,
    // and one that falls exactly on the 0.25 s cool-down counts, unlike with NormalGun.
    EXPECT_FLOAT_EQ(zombie.health->CurrentHealth(), 80) << "hits at 0, 0.25, 0.5 and 0.75 s";
    EXPECT_TRUE(laser->Laser->enabled());
    gun->StopAttack();
    // No frame is run after StopAttack, so the line has to disappear within the call.
    EXPECT_FALSE(laser->Laser->enabled());
}

TEST_F(WeaponTest, ARocketArcsOntoItsTarget) {
    auto zombie = MakeTarget("Zombie", {10, 0, 0}, 100);
    auto* gun = MakeGun<game::NormalGun>({0, 0, 0}, 25);
    gun->bulletPrefab = engine::TemplateRef("templates/rocket.json");
    gun->bulletSpeed = 9.81f;  // the arc's gravity
    eng->RunFrames(1);
    gun->Attack(&zombie.object->transform());
    ASSERT_EQ(Active("templates/rocket.json").size(), 1u);
    // The pointer is kept because Active no longer lists the rocket once it has landed, while the
    // pooled object itself lives on.
    engine::GameObject* rocket = Active("templates/rocket.json")[0];
    float highest = 0;
    testing_support::RunUntil(*eng, 240, [&] {
        highest = std::max(highest, rocket->transform().position().y);
        return !rocket->activeSelf();
    });
    // The result of RunUntil is not used, so this line is what catches a rocket still flying after
    // 240 frames.
    EXPECT_FALSE(rocket->activeSelf());
    EXPECT_GT(highest, 0.3f) << "climbs on its arc before it lands";
    // The hit lands once and at full damage: 100 - 25 = 75.
    EXPECT_FLOAT_EQ(zombie.health->CurrentHealth(), 75);
}

TEST_F(WeaponTest, AConductiveBeamStartsAChainOfFive) {
    auto first = MakeTarget("First", {6, 0, 0}, 100);
    auto second = MakeTarget("Second", {9, 0, 0}, 100);
    // Both targets need a Conductable for the charge to pass between them.
    first.object->AddComponent<game::Conductable>();
    second.object->AddComponent<game::Conductable>();
    auto* gun = MakeGun<game::NormalGun>({0, 0, 0}, 10);
    gun->bulletPrefab = engine::TemplateRef("templates/beam.json");
    gun->bulletSpeed = 3;
    eng->RunFrames(1);
    gun->Attack(&first.object->transform());
    testing_support::RunUntil(*eng, 180, [&] { return first.health->CurrentHealth() < 100; });
    // Five strikes of 10 alternate between the two targets, beginning with the first: three land
    // there, 100 - 30 = 70, and two on the second, 100 - 20 = 80. No frame runs between the first
    // drop in health and these checks, so the whole chain must be done by then.
    EXPECT_FLOAT_EQ(first.health->CurrentHealth(), 70);
    EXPECT_FLOAT_EQ(second.health->CurrentHealth(), 80);
    EXPECT_TRUE(Active("templates/beam.json").empty());
}

// A flamethrower at the origin whose flame volume reaches 4 m along +X.
struct Flamethrower {
    game::FlamethrowerGun* gun;
    game::ProjectileFlame* flame;
};

class FlameTest : public WeaponTest {
protected:
    Flamethrower MakeFlamethrower() {
        auto* gun = MakeGun<game::FlamethrowerGun>({0, 0, 0}, 10);
        auto* volume = Make("Flame", {0, 0, 0});
        // Passing false keeps the local pose instead of the world one, so the volume turns with
        // the gun and its local z axis points along +X.
        volume->transform().SetParent(&gun->transform(), false);
        volume->SetLayer(engine::Layers::NameToLayer("Projectile"));
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // Four long and centred 2 ahead, the box runs from the gun to 4 m in front of it.
        box->size = {1, 1, 4};
        box->center = {0, 0, 2};
        auto* flame = volume->AddComponent<game::ProjectileFlame>();
        flame->BurnDuration = 1.5f;
        // The volume starts hidden; Attack brings it out and StopAttack hides it again.
        volume->SetActive(false);
        gun->projectileBase.Set(flame);
        return {gun, flame};
    }
};

TEST_F(FlameTest, ATargetLeavingTheFlameBurnsOnForTheBurnDuration) {
    auto zombie = MakeTarget("Zombie", {2, 0, 0}, 1000);
    auto* burnable = zombie.object->AddComponent<game::Burnable>();
    auto f = MakeFlamethrower();
    eng->RunFrames(1);
    f.gun->Attack(nullptr);
    eng->RunFrames(3);
    ASSERT_TRUE(burnable->isBurning);
    // Three frames bring a single burn tick of 10, the gun's weapon damage.
    EXPECT_FLOAT_EQ(zombie.health->CurrentHealth(), 990) << "burning at the gun's damage per second";
    zombie.object->transform().SetPosition({0, 0, 20});  // walks out of the flame
    // 60 frames are 1 s, short of the 1.5 s burn; the 40 that follow make about 1.67 s, just past
    // it.
    eng->RunFrames(60);
    EXPECT_TRUE(burnable->isBurning) << "still burning a second later";
    eng->RunFrames(40);
    EXPECT_FALSE(burnable->isBurning) << "out 1.5 s after leaving";
}

TEST_F(FlameTest, HidingTheFlameFirstLeavesTheTargetBurning) {
    auto zombie = MakeTarget("Zombie", {2, 0, 0}, 1000);
    auto* burnable = zombie.object->AddComponent<game::Burnable>();
    auto f = MakeFlamethrower();
    eng->RunFrames(1);
    f.gun->Attack(nullptr);
    eng->RunFrames(3);
    zombie.object->transform().SetPosition({0, 0, 20});
    eng->RunFrames(3);
    // The target has been out of the flame for only three frames, so its stop is still pending
    // when the flame is hidden and goes with it.
    f.gun->StopAttack();
    EXPECT_FALSE(f.flame->gameObject().activeSelf());
    // 180 frames are 3 s, twice the burn duration, so a stop that was still pending would have
    // taken effect by now.
    eng->RunFrames(180);
    EXPECT_TRUE(burnable->isBurning) << "the pending stop went with the flame";
    zombie.object->SetActive(false);
    EXPECT_FALSE(burnable->isBurning) << "until the target is put away";
}

TEST_F(FlameTest, EachBurstLogsItsAttackOnce) {
    auto f = MakeFlamethrower();
    eng->RunFrames(1);
    engine::LogCapture capture;
    // Counts over everything captured since the start of the test, so the expected totals below
    // add up: 1, 2, then 3. Level and text must both match.
    const auto attacks = [&] {
        int n = 0;
        for (const auto& record : capture.Records())
            n += record.level == engine::LogLevel::Info && record.message == "攻击";
        return n;
    };
    // Attack is called every frame here, as for a held trigger, and must log on the first call
    // only.
    for (int frame = 0; frame < 30; ++frame) {
        f.gun->Attack(nullptr);
        eng->RunFrames(1);
    }
    EXPECT_EQ(attacks(), 1) << "one line for a half-second burst";
    f.gun->StopAttack();
    for (int frame = 0; frame < 10; ++frame) {
        f.gun->Attack(nullptr);
        eng->RunFrames(1);
    }
    EXPECT_EQ(attacks(), 2) << "the next burst logs again";
    // Deactivating the gun ends the burst without StopAttack, so the next Attack counts as a new
    // one and logs again.
    f.gun->gameObject().SetActive(false);  // put away mid-burst (out of the fight)
    f.gun->gameObject().SetActive(true);
    f.gun->Attack(nullptr);
    EXPECT_EQ(attacks(), 3);
}

}  // namespace
