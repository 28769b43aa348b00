/*
 * Runs zombies and their loot against small JSON templates that the fixture writes to a directory
 * before anything loads them. BuildWithPools then builds the game and fills one pool per template,
 * and SpawnZombie takes a copy from its pool and wakes it. Tests kill, turn or touch that copy,
 * stepping frames where the result needs time. Loot is measured by how many pooled copies are
 * active, so a test that counts death by death has to switch the copies off in between.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/core/LevelManager.h"
#include "game/enemies/AIStupidZombie.h"
#include "game/enemies/DropItemModule.h"
#include "tests/game/enemies/WaveFixture.h"

namespace {

using game::EventManager;
using game::Events;

// Kills through the real health, as a lethal hit would.
void Kill(engine::GameObject* zombie) {
    // A million points is far above the template's maxHealth of 10, so one call is enough.
    zombie->GetComponent<game::Health>()->TakeDamage(1e6f, nullptr);
}

// Gives a bare object the level player interface and no behaviour, which is all a zombie needs to
// find something to face.
class SoldierProbe : public engine::Component, public game::ILevelPlayer {
public:
    void OnUpdate() override {}
};

class ZombieTest : public wave_test::WaveFixture {
protected:
    // The base runs first because the files go under its dir. An output stream creates no
    // directories, so templates/ must exist by the time the base returns.
    void SetUp() override {
        WaveFixture::SetUp();
        // Loot needs no components here, only a name to load and count; "gold" becomes
        // {"name":"gold"}.
        for (const char* name : {"gold", "coin", "weapon", "backpack", "helmet", "armor", "boot"})
            std::ofstream(dir.path() / (std::string("templates/") + name + ".json"))
                << R"({"name":")" << name << R"("})";
        // Other tests lean on these numbers: both death clips outlast one second (1.2 and 1.5),
        // amountGold 1 gives two pieces per death, and damagePercentage 20 sets the contact
        // damage. Change them together with the expectations.
        std::ofstream(dir.path() / "templates/zombie.json") << R"({ "name": "Zombie", "layer": "Enemy",
            "components": [
              { "type": "Health", "config": { "maxHealth": 10 } },
              { "type": "Damageable" },
              { "type": "CapsuleCollider" },
              { "type": "Rigidbody", "config": { "useGravity": false } },
              { "type": "Animator", "config": {
                  "parameters": [ { "name": "Die1", "type": "Trigger" }, { "name": "Die2", "type": "Trigger" } ],
                  "states": [ { "name": "Walk", "length": 1.0 }, { "name": "Die1", "length": 1.2, "loop": false },
                              { "name": "Die2", "length": 1.5, "loop": false } ],
                  "transitions": [ { "to": "Die1", "conditions": [ { "parameter": "Die1" } ] },
                                   { "to": "Die2", "conditions": [ { "parameter": "Die2" } ] } ] } },
              { "type": "DropItemModule", "config": { "goldDrop": "templates/gold.json", "amountGold": 1 } },
              { "type": "AIStupidZombie", "config": { "_damageLayer": ["Player"], "damagePercentage": 20 } } ] })";
    }
    // Call this first in a test: SpawnZombie and ActiveCopies both work on the pools made here.
    void BuildWithPools() {
        Build({});
        for (const char* name : {"gold", "coin", "weapon", "backpack", "helmet", "armor", "boot", "zombie"})
            pool->CreatePool(engine::TemplateRef(std::string("templates/") + name + ".json"), 30);
    }
    // Loot dropped earlier keeps counting for as long as it stays active, so the result is a
    // running total unless the caller deactivates the copies.
    int ActiveCopies(const char* name) {
        int n = 0;
        for (auto* c :
             pool->Copies(*engine::Assets().LoadTemplate(std::string("templates/") + name + ".json")))
            n += c->activeSelf() ? 1 : 0;
        return n;
    }
    // The rotation is the identity, w first, so a new zombie looks along +z. Tests that must
    // configure a copy before it wakes take it from the pool themselves.
    engine::GameObject* SpawnZombie(glm::vec3 at = {0, 0, 0}) {
        auto* z = pool->ReuseObject(engine::TemplateRef("templates/zombie.json"), at, glm::quat(1, 0, 0, 0));
        z->SetActive(true);
        return z;
    }
};

// Death has two stages: the loot, the kinematic body and the disabled collider come with the
// killing hit, while the counts and the win wait until the object is deactivated.
TEST_F(ZombieTest, AKilledZombieDropsItsLootAtOnceAndLeavesTheRegistryWhenItsDeathClipEnds) {
    BuildWithPools();
    auto* zombie = SpawnZombie();
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 1);
    EXPECT_EQ(ai->NumberOfAITotal, 1);
    // The level is set to a single wave that has fully spawned, so this zombie's departure is what
    // can end it.
    Events::InitLevelEvent.wavesCount = 1;
    Events::NewStageStartEvent.allEnemiesSpawn = true;
    // If the win never fires, the difference taken at the end is negative and the last check
    // fails.
    double wonAt = -1;
    EventManager::AddListener<game::LevelWinEvent>(engine::ListenerKey::Of(&wonAt),
                                                   [&](game::LevelWinEvent&) { wonAt = eng->time().time(); });

    const double killedAt = eng->time().time();
    Kill(zombie);
    EXPECT_EQ(ActiveCopies("gold"), 2) << "amountGold + 1 drops";
    EXPECT_TRUE(zombie->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(zombie->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 1) << "a dying zombie still counts";

    // At 60 frames a second this allows three seconds, twice the longer death clip.
    ASSERT_TRUE(testing_support::RunUntil(60 * 3, [&] { return !zombie->activeSelf(); }));
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 0);
    EXPECT_EQ(ai->NumberOfAITotal, 0);
    EXPECT_GE(wonAt - killedAt, 1.0 - 1e-6) << "the win waits for the death clip";
}

// Gold is left active between lives, so the count adds up: three deaths at two pieces make 6. A
// death handler attached again at each reuse would give 2 + 4 + 6 = 12.
TEST_F(ZombieTest, AZombieReusedFromThePoolDropsLootOncePerDeath) {
    BuildWithPools();
    for (int life = 0; life < 3; ++life) {
        auto* zombie = SpawnZombie();
        Kill(zombie);
        ASSERT_TRUE(testing_support::RunUntil(60 * 3, [&] { return !zombie->activeSelf(); }));
    }
    EXPECT_EQ(ActiveCopies("gold"), 6);
}

TEST_F(ZombieTest, AZombieTurnsToFaceTheSoldier) {
    BuildWithPools();
    auto* soldier = scene->CreateGameObject("Soldier");
    soldier->AddComponent<SoldierProbe>();
    soldier->transform().SetPosition({10, 0, 0});
    auto* zombie = SpawnZombie();
    // The template sets no rotationSpeed, and with the default a single frame completes the
    // quarter turn from +z to +x.
    eng->Frame(testing_support::kFrameStep);
    const glm::vec3 forward = zombie->transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-3f);
}

TEST_F(ZombieTest, EveryKindTakesItsWalkingSpeedsFromItsConfiguration) {
    BuildWithPools();
    for (const char* kind : {"AIStupidZombie", "AIAccelerationZombie", "AIPoisonZombie", "AIExplosionZombie",
                             "AIGiantZombie", "AISoldierZombie"}) {
        SCOPED_TRACE(kind);
        const std::string path = std::string("templates/") + kind + ".json";
        std::ofstream(dir.path() / path)
            << R"({ "name": "Z", "components": [ { "type": ")" << kind
            << R"(", "config": { "rotationSpeed": 30, "movingSpeed": 2.5 } } ] })";
        // Each kind is instantiated straight into the scene, and its speeds are read through the
        // shared MobileAI base.
        engine::GameObject* z = engine::Assets().Instantiate(*engine::Assets().LoadTemplate(path), *scene);
        auto* brain = z->GetComponent<game::MobileAI>();
        ASSERT_NE(brain, nullptr);
        EXPECT_FLOAT_EQ(brain->rotationSpeed, 30.0f);
        EXPECT_FLOAT_EQ(brain->movingSpeed, 2.5f);
    }
}

TEST_F(ZombieTest, ASlowTurningZombieTurnsOnlyItsShareOfTheWayEachFrame) {
    BuildWithPools();
    auto* soldier = scene->CreateGameObject("Soldier");
    soldier->AddComponent<SoldierProbe>();
    soldier->transform().SetPosition({10, 0, 0});
    // SpawnZombie is bypassed because it would wake the zombie before its speed is set.
    auto* zombie = pool->ReuseObject(engine::TemplateRef("templates/zombie.json"), {}, glm::quat(1, 0, 0, 0));
    // 30 per second at 60 frames a second: half of the remaining turn each frame.
    zombie->GetComponent<game::AIStupidZombie>()->rotationSpeed = 30;
    zombie->SetActive(true);
    eng->Frame(testing_support::kFrameStep);
    const glm::vec3 forward = zombie->transform().forward();
    // The soldier stands 90 degrees from the starting direction, so 30 / 60 = 0.5 of the turn
    // leaves the zombie at 45.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 45.0f, 1.0f);
}

TEST_F(ZombieTest, ContactHurtsOnlyTheDamageLayerByItsShareOfMaximumHealth) {
    BuildWithPools();
    auto* zombie = SpawnZombie();
    // Health takes its maximum when it wakes, so the objects wake once configured.
    auto* victim = scene->CreateGameObject("Soldier");
    victim->SetActive(false);
    victim->SetLayer(engine::Layers::NameToLayer("Player"));
    auto* hp = victim->AddComponent<game::Health>();
    hp->maxHealth = 100;
    victim->AddComponent<game::Damageable>();
    auto* body = victim->AddComponent<engine::SphereCollider>();
    auto* other = scene->CreateGameObject("OtherZombie");
    other->SetActive(false);
    other->SetLayer(engine::Layers::NameToLayer("Enemy"));
    auto* otherHp = other->AddComponent<game::Health>();
    otherHp->maxHealth = 100;
    other->AddComponent<game::Damageable>();
    auto* otherBody = other->AddComponent<engine::SphereCollider>();
    victim->SetActive(true);
    other->SetActive(true);

    auto* brain = zombie->GetComponent<game::AIStupidZombie>();
    // The handler is called directly, so no overlap or physics step is needed. Both targets have
    // the same health and collider type; the layer decides the outcome.
    brain->OnTriggerEnter(*body);
    brain->OnTriggerEnter(*otherBody);
    EXPECT_FLOAT_EQ(hp->CurrentHealth(), 80.0f) << "20 % of the soldier's maximum";
    EXPECT_FLOAT_EQ(otherHp->CurrentHealth(), 100.0f) << "another zombie is not on the damage layer";
}

// ----- loot -----

struct DropCase {
    const char* name;
    // Above zero, one more piece than this drops, so 1 gives 2; zero drops none.
    int amountGold;
    int amountCoin;
    // At 100 every death drops coins, while at 1 none does.
    int dropRate;
    int deaths;
    // Totals over all the deaths of the case, not per death.
    int goldExpected;
    int coinsExpected;
};

// GoogleTest finds this by name and prints the case name in place of the raw bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropItemRule : public ZombieTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropItemRule, GoldAndCoinCountsFollowTheConfiguredAmountsAndRate) {
    const DropCase& c = GetParam();
    BuildWithPools();
    auto* holder = scene->CreateGameObject("Corpse");
    holder->transform().SetPosition({1, 0, 2});
    auto* drops = holder->AddComponent<game::DropItemModule>();
    drops->goldDrop = engine::TemplateRef("templates/gold.json");
    drops->coinDrop = engine::TemplateRef("templates/coin.json");
    drops->amountGold = c.amountGold;
    drops->amountCoin = c.amountCoin;
    drops->dropRate = c.dropRate;
    int gold = 0;
    int coins = 0;
    // Copies are switched off after each death, so each count covers one death and the pool of 30
    // suffices: twenty deaths at 3 + 1 coins add up to 80.
    for (int i = 0; i < c.deaths; ++i) {
        drops->DropItems();
        gold += ActiveCopies("gold");
        coins += ActiveCopies("coin");
        for (auto* copy : pool->Copies(*engine::Assets().LoadTemplate("templates/gold.json")))
            copy->SetActive(false);
        for (auto* copy : pool->Copies(*engine::Assets().LoadTemplate("templates/coin.json")))
            copy->SetActive(false);
    }
    EXPECT_EQ(gold, c.goldExpected);
    EXPECT_EQ(coins, c.coinsExpected);
}

// The last argument turns each case name into the test's suffix, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DropItemRule,
                         ::testing::Values(DropCase{"OneGoldMakesTwo", 1, 0, 0, 5, 10, 0},
                                           DropCase{"NoGold", 0, 0, 0, 5, 0, 0},
                                           DropCase{"CertainCoins", 0, 3, 100, 20, 0, 80},
                                           DropCase{"RateOneNeverDrops", 0, 3, 1, 200, 0, 0},
                                           DropCase{"NoCoinAmountNoCoins", 0, 0, 100, 20, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// There are six equally likely outcomes, five resources or nothing, so 1200 deaths should give
// about 200 of each. The margin of 45 is roughly three and a half standard deviations.
TEST_F(ZombieTest, OneDeathInSixDropsEachResourceAndOneInSixNone) {
    BuildWithPools();
    // A fixed seed makes the draws repeat from run to run, so the margins below cannot fail by
    // chance.
    eng->random().Seed(77);
    auto* drops = scene->CreateGameObject("Corpse")->AddComponent<game::DropItemModule>();
    drops->weaponResource = engine::TemplateRef("templates/weapon.json");
    drops->backpackResource = engine::TemplateRef("templates/backpack.json");
    drops->helmetResource = engine::TemplateRef("templates/helmet.json");
    drops->armorResource = engine::TemplateRef("templates/armor.json");
    drops->bootResource = engine::TemplateRef("templates/boot.json");
    const char* kinds[] = {"weapon", "backpack", "helmet", "armor", "boot"};
    int counts[5] = {};
    constexpr int kDeaths = 1200;
    int none = 0;
    for (int i = 0; i < kDeaths; ++i) {
        drops->DropItems();
        int dropped = 0;
        for (int k = 0; k < 5; ++k) {
            const int n = ActiveCopies(kinds[k]);
            counts[k] += n;
            dropped += n;
            for (auto* copy :
                 pool->Copies(*engine::Assets().LoadTemplate(std::string("templates/") + kinds[k] + ".json")))
                copy->SetActive(false);
        }
        // Checked per death, because the totals alone would not show two resources falling
        // together.
        ASSERT_LE(dropped, 1) << "at most one resource per death";
        none += dropped == 0 ? 1 : 0;
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(counts[k], kDeaths / 6, 45) << kinds[k];
    EXPECT_NEAR(none, kDeaths / 6, 45);
}

}  // namespace
