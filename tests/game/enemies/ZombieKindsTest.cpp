// The five specialised zombie kinds, built from the shipped templates in a small code-built level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "game/combat/Burnable.h"
#include "game/combat/Conductable.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/combat/ProjectileBase.h"
#include "game/combat/Projectiles.h"
#include "game/core/LevelManager.h"
#include "game/enemies/AIAccelerationZombie.h"
#include "game/enemies/AIExplosionZombie.h"
#include "game/enemies/AIGiantZombie.h"
#include "game/enemies/AIPoisonZombie.h"
#include "game/enemies/AISoldierZombie.h"
#include "game/enemies/OffScreenIndicator.h"
#include "tests/game/enemies/WaveFixture.h"

namespace {

using testing_support::kFrameStep;

constexpr const char* kAcceleration = "templates/zombies/acceleration_zombie.json";
constexpr const char* kPoison = "templates/zombies/poison_zombie.json";
constexpr const char* kExplosion = "templates/zombies/explosion_zombie.json";
constexpr const char* kGiant = "templates/zombies/giant_zombie.json";
constexpr const char* kSoldier = "templates/zombies/soldier_zombie.json";
constexpr const char* kZombieBullet = "templates/projectiles/zombie_bullet.json";
constexpr const char* kGoldPickup = "templates/pickups/gold.json";
constexpr const char* kCoinPickup = "templates/pickups/coin.json";

// Stands in for the soldier as the zombies' chase target.
class ChaseTarget : public engine::Component, public game::ILevelPlayer {
public:
    void OnUpdate() override {}
};

class ZombieKindsTest : public wave_test::WaveFixture {
protected:
    void SetUp() override {
        WaveFixture::SetUp();
        std::filesystem::copy(
            std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "templates", dir.path() / "templates",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        engine::ComponentRegistry::Instance().Register<ChaseTarget>("ChaseTarget");
        Build({});
        for (const char* t : {kAcceleration, kPoison, kExplosion, kGiant, kSoldier})
            pool->CreatePool(engine::TemplateRef(t), 4);
        pool->CreatePool(engine::TemplateRef(kZombieBullet), 20);
        pool->CreatePool(engine::TemplateRef("templates/effects/impact_spark.json"), 20);
        pool->CreatePool(engine::TemplateRef("templates/zombies/stupid_zombie.json"), 2);
        pool->CreatePool(engine::TemplateRef(kGoldPickup), 20);
        pool->CreatePool(engine::TemplateRef(kCoinPickup), 20);
        for (const char* slot : {"weapon", "backpack", "helmet", "armor", "boot"})
            pool->CreatePool(
                engine::TemplateRef(std::string("templates/pickups/blueprint_") + slot + ".json"), 4);
        pool->CreatePool(engine::TemplateRef("templates/effects/resource_popup.json"), 4);
    }

    // An inactive pooled zombie, so a test can tune its numbers before it becomes active.
    engine::GameObject* Take(const char* tmpl, glm::vec3 at = {0, 0, 0}) {
        return pool->ReuseObject(engine::TemplateRef(tmpl), at, glm::quat(1, 0, 0, 0));
    }

    // A soldier-like victim on the "Player" layer: Health, Damageable and `colliders` spheres.
    struct Victim {
        engine::GameObject* object;
        game::Health* health;
        std::vector<engine::Collider*> colliders;
        std::vector<std::pair<float, engine::GameObject*>> hits;
    };
    Victim& MakeVictim(glm::vec3 at, int colliders = 1, const char* layer = "Player") {
        auto* object = scene->CreateGameObject("Victim");
        object->SetLayer(engine::Layers::NameToLayer(layer));
        object->transform().SetPosition(at);
        victims.push_back(std::make_unique<Victim>());
        Victim& v = *victims.back();
        v.object = object;
        for (int i = 0; i < colliders; ++i) {
            auto* sphere = object->AddComponent<engine::SphereCollider>();
            sphere->radius = 0.4f;
            v.colliders.push_back(sphere);
        }
        v.health = object->AddComponent<game::Health>();
        v.health->maxHealth = 1000;
        object->AddComponent<game::Damageable>();
        v.health->Init();
        v.health->OnDamaged.Add(engine::ListenerKey::Of(&v), [&v](float amount, engine::GameObject* source) {
            v.hits.emplace_back(amount, source);
        });
        return v;
    }

    int ActiveCopies(const char* tmpl) {
        int n = 0;
        for (auto* c : pool->Copies(*engine::Assets().LoadTemplate(tmpl)))
            n += c->activeSelf() ? 1 : 0;
        return n;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng->Frame(kFrameStep);
    }

    std::vector<std::unique_ptr<Victim>> victims;
};

// ----- explosion zombie -----

enum class Trigger { Killed, Touched, TouchedThenKilled, KilledThenTouched };

class ExplosionZombieTest : public ZombieKindsTest, public ::testing::WithParamInterface<Trigger> {};

TEST_P(ExplosionZombieTest, ExplodesExactlyOnceAndLeavesThePoolWhenTheBlastEffectEnds) {
    auto* zombie = Take(kExplosion);
    zombie->SetActive(true);
    Victim& victim = MakeVictim({2, 0, 0});
    Frames(1);
    ASSERT_EQ(ai->NumberOfEnemyRemaining, 1);
    auto* brain = zombie->GetComponent<game::AIExplosionZombie>();

    const auto touch = [&] { brain->OnTriggerEnter(*victim.colliders[0]); };
    const auto kill = [&] { zombie->GetComponent<game::Damageable>()->InflictDamage(1e6f, false, nullptr); };
    switch (GetParam()) {
        case Trigger::Killed:
            kill();
            break;
        case Trigger::Touched:
            touch();
            break;
        case Trigger::TouchedThenKilled:
            touch();
            kill();
            break;
        case Trigger::KilledThenTouched:
            kill();
            touch();
            break;
    }
    touch();  // touching again while the blast is under way does nothing

    ASSERT_EQ(victim.hits.size(), 1u) << "one blast";
    EXPECT_GT(victim.hits[0].first, 0.0f);
    EXPECT_EQ(victim.hits[0].second, zombie) << "the zombie is named as the source";
    EXPECT_EQ(brain->aiState, game::AIExplosionZombie::AIState::Explosion);
    EXPECT_FALSE(zombie->transform().Find("Body")->gameObject().activeSelf()) << "the body is hidden";
    EXPECT_TRUE(zombie->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(zombie->GetComponent<engine::Animator>()->GetBool("Idle"));

    const float effect = brain->ImpactVFX->duration;
    ASSERT_GT(effect, 0.0f);
    Frames(static_cast<int>(effect * 60) - 3);
    EXPECT_TRUE(zombie->activeSelf()) << "still playing the blast";
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 1);
    Frames(6);
    EXPECT_FALSE(zombie->activeSelf());
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 0);
    EXPECT_EQ(victim.hits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(AllWays, ExplosionZombieTest,
                         ::testing::Values(Trigger::Killed, Trigger::Touched, Trigger::TouchedThenKilled,
                                           Trigger::KilledThenTouched));

TEST_F(ZombieKindsTest, AnExplosionZombieReusedFromThePoolExplodesAgainInItsNextLife) {
    Victim& victim = MakeVictim({2, 0, 0});
    engine::GameObject* zombie = nullptr;
    for (int life = 0; life < 2; ++life) {
        zombie = Take(kExplosion);
        zombie->SetActive(true);
        Frames(1);
        EXPECT_TRUE(zombie->transform().Find("Body")->gameObject().activeSelf());
        zombie->GetComponent<game::AIExplosionZombie>()->OnTriggerEnter(*victim.colliders[0]);
        ASSERT_TRUE(testing_support::RunUntil(60 * 3, [&] { return !zombie->activeSelf(); }));
    }
    EXPECT_EQ(victim.hits.size(), 2u);
}

TEST_F(ZombieKindsTest, AnExplosionZombieIgnoresTouchesOutsideItsDamageLayer) {
    auto* zombie = Take(kExplosion);
    zombie->SetActive(true);
    Victim& other = MakeVictim({2, 0, 0}, 1, "Enemy");
    Frames(1);
    zombie->GetComponent<game::AIExplosionZombie>()->OnTriggerEnter(*other.colliders[0]);
    EXPECT_EQ(zombie->GetComponent<game::AIExplosionZombie>()->aiState,
              game::AIExplosionZombie::AIState::Invade);
    EXPECT_TRUE(zombie->transform().Find("Body")->gameObject().activeSelf());
}

// ----- soldier zombie -----

TEST_F(ZombieKindsTest, SoldierZombieReportsDetectionFirstAndFiresFromTheNextCycle) {
    auto* zombie = Take(kSoldier);
    auto* detection = zombie->GetComponent<game::DetectionModule>();
    detection->AttackRange = 10;
    zombie->SetActive(true);
    MakeVictim({0, 0, 5});
    auto* brain = zombie->GetComponent<game::AISoldierZombie>();
    auto* animator = zombie->GetComponent<engine::Animator>();

    Frames(1);
    ASSERT_TRUE(detection->KnownDetectedTarget.Get() != nullptr) << "the victim is seen in the first cycle";
    EXPECT_EQ(brain->aiState, game::AISoldierZombie::AIState::Invade);
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_EQ(ActiveCopies(kZombieBullet), 0) << "no shot in the cycle of detection";

    Frames(1);
    EXPECT_EQ(brain->aiState, game::AISoldierZombie::AIState::Attack);
    EXPECT_TRUE(animator->GetBool("Attack"));
    EXPECT_EQ(ActiveCopies(kZombieBullet), 1);
    // The bullet carries the gun's damage plus the zombie's.
    engine::GameObject* bullet = nullptr;
    for (auto* c : pool->Copies(*engine::Assets().LoadTemplate(kZombieBullet)))
        if (c->activeSelf())
            bullet = c;
    ASSERT_NE(bullet, nullptr);
    auto* gun = brain->m_Weapon.Get();
    EXPECT_FLOAT_EQ(bullet->GetComponent<game::ProjectileBase>()->InitialDamage(),
                    gun->GetWeaponDamage() + brain->weaponDamage);
    EXPECT_GT(brain->weaponDamage, 0.0f);
}

TEST_F(ZombieKindsTest, ADeadSoldierZombieStopsAttackingAndLosingTheTargetReturnsItToInvade) {
    auto* zombie = Take(kSoldier);
    zombie->SetActive(true);
    Victim& victim = MakeVictim({0, 0, 5});
    auto* brain = zombie->GetComponent<game::AISoldierZombie>();
    Frames(2);
    ASSERT_EQ(brain->aiState, game::AISoldierZombie::AIState::Attack);

    victim.object->SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->aiState, game::AISoldierZombie::AIState::Invade);
    EXPECT_FALSE(zombie->GetComponent<engine::Animator>()->GetBool("Attack"));

    victim.object->SetActive(true);
    Frames(2);
    ASSERT_EQ(brain->aiState, game::AISoldierZombie::AIState::Attack);
    zombie->GetComponent<game::Damageable>()->InflictDamage(1e6f, false, nullptr);
    EXPECT_EQ(brain->aiState, game::AISoldierZombie::AIState::Die);
    const int bullets = ActiveCopies(kZombieBullet);
    Frames(60);
    EXPECT_EQ(brain->aiState, game::AISoldierZombie::AIState::Die)
        << "detection no longer revives the attack";
    EXPECT_LE(ActiveCopies(kZombieBullet), bullets) << "no shot after death";
}

TEST_F(ZombieKindsTest, SoldierZombieBulletsLeaveTheTriggerLayerOut) {
    auto* bullet = pool->ReuseObject(engine::TemplateRef(kZombieBullet), {}, glm::quat(1, 0, 0, 0));
    auto* projectile = bullet->GetComponent<game::ProjectileStandard>();
    ASSERT_NE(projectile, nullptr);
    EXPECT_FALSE(projectile->HittableLayers.Contains(engine::Layers::NameToLayer("Trigger")));
    EXPECT_TRUE(projectile->HittableLayers.Contains(engine::Layers::NameToLayer("Player")));
}

// ----- acceleration zombie -----

struct CrawlCase {
    glm::vec3 soldier;
    bool crawling;
};

class AccelerationZombieTest : public ZombieKindsTest, public ::testing::WithParamInterface<CrawlCase> {};

TEST_P(AccelerationZombieTest, CrawlsOnceTheSoldierIsWithinItsHorizontalDistance) {
    auto* zombie = Take(kAcceleration);
    zombie->GetComponent<game::AIAccelerationZombie>()->distanceAccel = 6;
    zombie->SetActive(true);
    auto* soldier = scene->CreateGameObject("Soldier");
    soldier->AddComponent<ChaseTarget>();
    soldier->transform().SetPosition(GetParam().soldier);
    auto* animator = zombie->GetComponent<engine::Animator>();
    EXPECT_FALSE(animator->GetBool("Crawling")) << "a fresh copy walks";
    EXPECT_FLOAT_EQ(animator->speed, zombie->GetComponent<game::AIAccelerationZombie>()->movingSpeed);
    zombie->GetComponent<game::AIAccelerationZombie>()->UpdateState();
    EXPECT_EQ(animator->GetBool("Crawling"), GetParam().crawling);
}

INSTANTIATE_TEST_SUITE_P(Distances, AccelerationZombieTest,
                         ::testing::Values(CrawlCase{{0, 0, 3}, true}, CrawlCase{{6, 0, 0}, true},
                                           CrawlCase{{0, 0, 6.5f}, false}, CrawlCase{{3, 40, 0}, true},
                                           CrawlCase{{30, 0, 30}, false}));

TEST_F(ZombieKindsTest, AnAccelerationZombieReusedFromThePoolWalksAgain) {
    auto* soldier = scene->CreateGameObject("Soldier");
    soldier->AddComponent<ChaseTarget>();
    soldier->transform().SetPosition({0, 0, 2});
    auto* zombie = Take(kAcceleration);
    zombie->SetActive(true);
    Frames(1);
    ASSERT_TRUE(zombie->GetComponent<engine::Animator>()->GetBool("Crawling"));
    zombie->SetActive(false);
    soldier->transform().SetPosition({0, 0, 50});
    zombie->SetActive(true);
    EXPECT_FALSE(zombie->GetComponent<engine::Animator>()->GetBool("Crawling"));
}

// ----- poison zombie -----

struct PoisonCase {
    const char* name;
    glm::vec3 victim;
    int colliders;
    const char* layer;
    int hitsAtOnce;
};

class PoisonZombieTest : public ZombieKindsTest, public ::testing::WithParamInterface<PoisonCase> {};

TEST_P(PoisonZombieTest, DischargesAtOnceAndEveryHalfSecondPerOverlappingCollider) {
    const PoisonCase& c = GetParam();
    Victim& victim = MakeVictim(c.victim, c.colliders, c.layer);
    Frames(1);  // the victim's colliders join the physics world
    auto* zombie = Take(kPoison);
    auto* brain = zombie->GetComponent<game::AIPoisonZombie>();
    brain->damage = 3;
    brain->range = 2.5f;
    zombie->SetActive(true);
    EXPECT_EQ(static_cast<int>(victim.hits.size()), c.hitsAtOnce) << "a discharge on activation";
    for (auto& [amount, source] : victim.hits) {
        EXPECT_FLOAT_EQ(amount, 3.0f);
        EXPECT_EQ(source, zombie);
    }
    Frames(29);
    EXPECT_EQ(static_cast<int>(victim.hits.size()), c.hitsAtOnce) << "nothing before half a second";
    Frames(2);
    EXPECT_EQ(static_cast<int>(victim.hits.size()), 2 * c.hitsAtOnce);
}

INSTANTIATE_TEST_SUITE_P(Victims, PoisonZombieTest,
                         ::testing::Values(PoisonCase{"InRange", {1.5f, 0, 0}, 1, "Player", 1},
                                           PoisonCase{"TwoColliders", {1.5f, 0, 0}, 2, "Player", 2},
                                           PoisonCase{"OutOfRange", {6, 0, 0}, 1, "Player", 0},
                                           PoisonCase{"OtherLayer", {1.5f, 0, 0}, 1, "Enemy", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieKindsTest, PoisonGoesOnThroughTheDeathClipAndStopsWhenTheZombieIsPutAway) {
    Victim& victim = MakeVictim({1.5f, 0, 0});
    Frames(1);
    auto* zombie = Take(kPoison);
    zombie->GetComponent<game::AIPoisonZombie>()->range = 2.5f;
    zombie->SetActive(true);
    ASSERT_EQ(victim.hits.size(), 1u);
    zombie->GetComponent<game::Damageable>()->InflictDamage(1e6f, false, nullptr);
    EXPECT_EQ(zombie->GetComponent<game::AIPoisonZombie>()->aiState, game::AIPoisonZombie::AIState::Die);
    Frames(32);
    ASSERT_TRUE(zombie->activeSelf()) << "the death clip lasts more than half a second";
    EXPECT_EQ(victim.hits.size(), 2u);
    ASSERT_TRUE(testing_support::RunUntil(60 * 3, [&] { return !zombie->activeSelf(); }));
    const std::size_t hits = victim.hits.size();
    Frames(60);
    EXPECT_EQ(victim.hits.size(), hits);
    EXPECT_FALSE(
        zombie->transform().Find("PoisonCloud")->GetComponent<engine::ParticleEffect>()->isEmitting());
}

// ----- loot of the shipped kinds -----

struct LootCase {
    const char* kind;
    int dropRate;
    bool coins;
};

class ZombieLootTest : public ZombieKindsTest, public ::testing::WithParamInterface<LootCase> {};

TEST_P(ZombieLootTest, EveryKindDropsItsGoldPickupsOnceAndCoinsByItsRate) {
    auto* zombie = Take(GetParam().kind, {3, 0, 3});
    auto* loot = zombie->GetComponent<game::DropItemModule>();
    ASSERT_NE(loot, nullptr);
    ASSERT_GE(loot->amountGold, 1);
    ASSERT_GE(loot->amountCoin, 1);
    loot->dropRate = GetParam().dropRate;
    zombie->SetActive(true);
    Frames(1);
    zombie->GetComponent<game::Damageable>()->InflictDamage(1e6f, false, nullptr);
    EXPECT_EQ(ActiveCopies(kGoldPickup), loot->amountGold + 1);
    EXPECT_EQ(ActiveCopies(kCoinPickup), GetParam().coins ? loot->amountCoin + 1 : 0);
    ASSERT_TRUE(testing_support::RunUntil(60 * 3, [&] { return !zombie->activeSelf(); }));
    EXPECT_EQ(ActiveCopies(kGoldPickup), loot->amountGold + 1) << "no second drop during the death routine";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZombieLootTest,
                         ::testing::Values(LootCase{"templates/zombies/stupid_zombie.json", 100, true},
                                           LootCase{kAcceleration, 100, true}, LootCase{kPoison, 1, false},
                                           LootCase{kExplosion, 100, true}, LootCase{kGiant, 1, false},
                                           LootCase{kSoldier, 100, true}));

// ----- status receivers and the off-screen marker -----

class ZombieLifeTest : public ZombieKindsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ZombieLifeTest, StatusReceiversAndTheOffScreenMarkerAreOnWhileTheZombieLivesAndOffOnceItDies) {
    auto* zombie = Take(GetParam(), {3, 0, 3});
    auto* burnable = zombie->GetComponent<game::Burnable>();
    auto* conductable = zombie->GetComponent<game::Conductable>();
    auto* damageable = zombie->GetComponent<game::Damageable>();
    auto* marker = zombie->GetComponent<game::OffScreenIndicator>();
    ASSERT_TRUE(burnable && conductable && damageable && marker);
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        zombie->SetActive(true);
        Frames(1);
        EXPECT_TRUE(burnable->isActiveAndEnabled());
        EXPECT_TRUE(conductable->isActiveAndEnabled());
        EXPECT_TRUE(damageable->isActiveAndEnabled());
        EXPECT_TRUE(marker->IsShown());
        auto* health = zombie->GetComponent<game::Health>();
        const float full = health->CurrentHealth();
        burnable->InflictStartBurning(2, nullptr);
        EXPECT_FLOAT_EQ(health->CurrentHealth(), full - 2) << "a flame burns it at once";

        damageable->InflictDamage(1e6f, false, nullptr);
        EXPECT_FALSE(burnable->enabled());
        EXPECT_FALSE(burnable->isBurning) << "death puts the fire out";
        EXPECT_FALSE(conductable->enabled());
        EXPECT_FALSE(damageable->enabled());
        EXPECT_FALSE(marker->IsShown());
        // Back to the pool at the end of its death; the next life is the same copy reactivated.
        ASSERT_TRUE(testing_support::RunUntil(60 * 3, [&] { return !zombie->activeSelf(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZombieLifeTest,
                         ::testing::Values("templates/zombies/stupid_zombie.json", kAcceleration, kPoison,
                                           kExplosion, kGiant, kSoldier));

TEST_F(ZombieKindsTest, ALightningChainPassesBetweenLivingZombiesAndSkipsADyingOne) {
    constexpr const char* kStupid = "templates/zombies/stupid_zombie.json";
    auto* first = Take(kStupid, {0, 0, 0});
    auto* second = Take(kStupid, {4, 0, 0});
    auto* dying = Take(kAcceleration, {-1.5f, 0, 0});
    for (auto* z : {first, second, dying}) {
        z->GetComponent<game::Health>()->maxHealth = 1000;
        z->SetActive(true);
    }
    Frames(1);  // their colliders join the physics world
    dying->GetComponent<game::Damageable>()->InflictDamage(1e6f, false, nullptr);
    auto lost = [](engine::GameObject* z) {
        auto* h = z->GetComponent<game::Health>();
        return h->MaxHealth() - h->CurrentHealth();
    };
    // Three links: the first, the nearest other living zombie, and back to the first.
    first->GetComponent<game::Conductable>()->InflictElectricDamage(5, 3, nullptr);
    EXPECT_FLOAT_EQ(lost(first), 10.0f);
    EXPECT_FLOAT_EQ(lost(second), 5.0f);
    EXPECT_TRUE(first->transform().Find("Lightning")->GetComponent<engine::LineRenderer>()->enabled())
        << "the bolt to the next link is drawn";
}

// ----- zombies that hurt by touch -----

class ContactZombieTest : public ZombieKindsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ContactZombieTest, AZombiePressedAgainstItsVictimGoesOnHurtingItAtTheVictimsPaceUntilItDies) {
    auto* zombie = Take(GetParam());
    auto* trigger = zombie->GetComponent<engine::SphereCollider>();
    ASSERT_TRUE(trigger != nullptr && trigger->isTrigger);
    // A still victim at the height of the zombie's trigger volume, which the zombie walks into and
    // then stays pressed against.
    Victim& victim = MakeVictim({0, trigger->center.y, 3});
    victim.object->AddComponent<ChaseTarget>();
    const float delay = victim.object->GetComponent<game::Damageable>()->delayEachDamage;
    ASSERT_GT(delay, 0.0f);
    std::vector<double> at;
    victim.health->OnDamaged.Add(engine::ListenerKey::Of(&at),
                                 [&](float, engine::GameObject*) { at.push_back(eng->time().time()); });
    zombie->SetActive(true);
    ASSERT_TRUE(testing_support::RunUntil(60 * 5, [&] { return !at.empty(); }))
        << "it never reached the victim";
    Frames(60 * 2);
    // One hit on entry and then one each time the victim's delay has run out, for two seconds.
    EXPECT_GE(at.size(), 4u);
    EXPECT_LE(at.size(), 5u);
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], delay - 1e-3) << "hit " << i;
    const auto* contact =
        dynamic_cast<const game::ContactZombieConfig*>(zombie->GetComponent<game::ZombieAI>());
    ASSERT_NE(contact, nullptr);
    ASSERT_GT(contact->damagePercentage, 0.0f);
    for (auto& [amount, source] : victim.hits) {
        const float expected = contact->damagePercentage / 100.0f * victim.health->MaxHealth();
        EXPECT_NEAR(amount, expected, expected * 1e-4f);
        EXPECT_EQ(source, zombie);
    }

    zombie->GetComponent<game::Damageable>()->InflictDamage(1e6f, false, nullptr);
    const std::size_t beforeDeath = at.size();
    Frames(60);
    EXPECT_EQ(at.size(), beforeDeath) << "a dying zombie hurts nobody";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContactZombieTest,
                         ::testing::Values("templates/zombies/stupid_zombie.json", kAcceleration, kGiant));

// ----- giant zombie -----

TEST_F(ZombieKindsTest, GiantHealsEverySecondWhileHurtAndStopsWhenDead) {
    auto* zombie = Take(kGiant);
    zombie->GetComponent<game::AIGiantZombie>()->amountRegenHealthPerSecond = 7;
    zombie->SetActive(true);
    auto* health = zombie->GetComponent<game::Health>();
    const float full = health->MaxHealth();
    zombie->GetComponent<game::Damageable>()->InflictDamage(50, false, nullptr);
    ASSERT_FLOAT_EQ(health->CurrentHealth(), full - 50);
    Frames(55);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), full - 50) << "the first heal comes 1 s after activation";
    Frames(10);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), full - 43);
    Frames(60 * 8);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), full) << "never above the maximum";

    zombie->GetComponent<game::Damageable>()->InflictDamage(1e6f, false, nullptr);
    EXPECT_FALSE(zombie->GetComponent<game::AIGiantZombie>()->healthRegenCoroutine);
    Frames(90);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 0.0f);
}

}  // namespace
