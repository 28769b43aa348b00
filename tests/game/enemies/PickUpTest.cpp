// Pickups and the gun-carrying zombie around the shipped soldier on a walkable floor.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "game/combat/Health.h"
#include "game/data/CurrencyManager.h"
#include "game/enemies/AISoldierZombie.h"
#include "game/enemies/MoneyPopUp.h"
#include "game/enemies/PickUp.h"
#include "game/enemies/PoolManager.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/ResourceEquipmentPopUp.h"
#include "tests/game/combat/SoldierWorld.h"

namespace {

constexpr const char* kGold = "templates/pickups/gold.json";
constexpr const char* kHealth = "templates/pickups/health.json";
// SetUp makes no pool for the spark; ActiveSparks just counts the copies the pool manager holds
// for it.
constexpr const char* kSpark = "templates/effects/impact_spark.json";
constexpr const char* kMoneyPopUp = "templates/effects/money_popup.json";

// Adds a walkable floor, a baked navigation mesh and the pickup pools to the soldier world, so
// that a pickup finds somewhere to land when it is activated. A failed assert in SetUp keeps the
// test body from running, so tests may use the pool pointer without checking it.
class PickUpTest : public combat_test::SoldierWorld {
protected:
    void SetUp() override {
        SoldierWorld::SetUp();
        auto* floor = eng->scenes().CreateGameObject("WalkableFloor");
        floor->SetLayer(engine::Layers::NameToLayer("Ground"));
        // The box is 1 high and centred here, which puts its top at -0.6 + 0.5 = -0.1.
        floor->transform().SetPosition({0, -0.6f, 0});
        auto* box = floor->AddComponent<engine::BoxCollider>();
        box->size = {60, 1, 60};
        // This has to be set before the bake below, which collects the walkable surfaces of the
        // scene as it is at that moment.
        box->navigationSource = true;
        ASSERT_TRUE(engine::NavMesh::Get().Bake(*floor->scene()));
        pool = game::PoolManager::instance();
        ASSERT_NE(pool, nullptr);
        // The four copies matter to the touch test, which asks for gold up to four times to get
        // the same copy back.
        pool->CreatePool(engine::TemplateRef(kGold), 4);
        pool->CreatePool(engine::TemplateRef(kHealth), 2);
        pool->CreatePool(engine::TemplateRef(kMoneyPopUp), 2);
    }

    // Takes the next copy from the template's ring, places it while it is inactive and only then
    // activates it, so its activation code already sees the final position. The template needs a
    // pool, because ReuseObject gives null without one. The copy may come back inactive if it gave
    // up during activation, as it does with no walkable ground in reach.
    engine::GameObject* Spawn(const char* tmpl, glm::vec3 at) {
        auto* item = pool->ReuseObject(engine::TemplateRef(tmpl), at, glm::quat(1, 0, 0, 0));
        item->SetActive(true);
        return item;
    }

    // Callers compare two readings instead of expecting a fixed number, so sparks that are already
    // active do not disturb the result.
    int ActiveSparks() {
        int n = 0;
        for (auto* c : pool->Copies(*engine::Assets().LoadTemplate(kSpark)))
            n += c->activeSelf() ? 1 : 0;
        return n;
    }

    // Points at the pool manager singleton; the fixture does not own it.
    game::PoolManager* pool = nullptr;
};

// One way of starting the attraction: win selects LevelWinEvent, otherwise NewStageStartEvent is
// broadcast. The name becomes the suffix of the generated test.
struct AttractionCase {
    const char* name;
    bool win;
};

class PickUpAttractionTest : public PickUpTest, public ::testing::WithParamInterface<AttractionCase> {};

TEST_P(PickUpAttractionTest, APickupNearTheSoldierFliesToHimAndIsCollectedAFewFramesLater) {
    auto* gold = Spawn(kGold, soldier->transform().position() + glm::vec3(3, 0, 0));
    auto* pickup = gold->GetComponent<game::MoneyPickUp>();
    // The hop is cut short by the attraction; start exactly 3 m away.
    gold->transform().SetPosition(soldier->transform().position() + glm::vec3(3, 0, 0));
    // Gold is measured as a difference, so the balance at the start of the test does not matter.
    const int before = game::CurrencyManager::GetGold();

    if (GetParam().win)
        game::EventManager::Broadcast(game::Events::LevelWinEvent);
    else
        game::EventManager::Broadcast(game::Events::NewStageStartEvent);
    // No frame runs between the broadcast and these checks, so the pickup has to switch off its
    // collider and make its first move inside the event handler.
    EXPECT_FALSE(pickup->m_Collider->enabled()) << "touch can no longer collect it";

    float last = glm::distance(gold->transform().position(), soldier->transform().position());
    EXPECT_LT(last, 3.0f);
    int frames = 0;
    // The limit of 60 frames turns a pickup that never arrives into a failed check below instead
    // of an endless loop.
    while (gold->activeSelf() && frames < 60) {
        Step();
        ++frames;
        // The step may just have collected the pickup, and the distance is compared only while it
        // is still in flight.
        if (gold->activeSelf()) {
            const float d = glm::distance(gold->transform().position(), soldier->transform().position());
            // The small margin absorbs floating-point rounding between two frames.
            EXPECT_LE(d, last + 1e-4f) << "it only ever closes in";
            last = d;
        }
    }
    // 3 % of the way per frame from 3 m reaches squared distance 6 after 7 steps, then it lands
    // on the soldier and is collected one frame later.
    EXPECT_GE(frames, 6);
    // Each step leaves 97 % of the distance: after 6 steps about 2.50 m (squared 6.24), after 7
    // about 2.42 m (squared 5.88), the first value below 6. The bounds leave a few frames of room
    // around that count.
    EXPECT_LE(frames, 10);
    EXPECT_FALSE(gold->activeSelf());
    EXPECT_EQ(game::CurrencyManager::GetGold() - before, pickup->moneyAddAmount);
    // Without this, a pickup worth nothing would pass the comparison above as 0 == 0.
    EXPECT_GT(pickup->moneyAddAmount, 0);
}

// Both events must lead to the same flight, so the one test body runs for each. The lambda
// supplies the readable suffixes NewStage and Win; gtest needs these to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(WaveEndAndWin, PickUpAttractionTest,
                         ::testing::Values(AttractionCase{"NewStage", false}, AttractionCase{"Win", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickUpTest, APickupHopsOntoWalkableGroundNearWhereItAppeared) {
    auto* gold = Spawn(kGold, {5, 8, 5});
    ASSERT_TRUE(gold->activeSelf());
    // Gives the hop time to finish, as the height is checked only at rest.
    Step(100);
    const glm::vec3 p = gold->transform().position();
    EXPECT_NEAR(p.y, 1.5f, 0.3f) << "on the floor, raised by 1.5 m";
    // Only x and z are compared, because the drop from a height of 8 would otherwise count as
    // distance travelled.
    EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(5, 5)), 10.5f);
}

TEST_F(PickUpTest, APickupWithNoWalkableGroundInReachDisappearsAndGrantsNothing) {
    const int before = game::CurrencyManager::GetGold();
    auto* gold = Spawn(kGold, {0, 200, 0});
    // Checked before any frame has run, so the pickup must deactivate itself during its own
    // activation.
    EXPECT_FALSE(gold->activeSelf());
    // An attracted pickup is collected within about ten frames, so thirty frames after the event
    // are enough to show that the vanished one no longer reacts.
    game::EventManager::Broadcast(game::Events::NewStageStartEvent);
    Step(30);
    EXPECT_EQ(game::CurrencyManager::GetGold(), before);
}

TEST_F(PickUpTest, OnlyTheSoldiersTouchCollectsAndTheFeedbackPlaysOnlyTheFirstTime) {
    auto* gold = Spawn(kGold, {4, 1, 4});
    auto* pickup = gold->GetComponent<game::MoneyPickUp>();
    auto* stranger = eng->scenes().CreateGameObject("Stranger");
    auto* strangerBody = stranger->AddComponent<engine::SphereCollider>();
    const int before = game::CurrencyManager::GetGold();

    // The trigger handler is called directly, which lets the test choose who touches the pickup
    // without moving bodies through the physics.
    pickup->OnTriggerEnter(*strangerBody);
    EXPECT_TRUE(gold->activeSelf());
    const int sparks = ActiveSparks();
    pickup->OnTriggerEnter(*soldier->gameObject().GetComponent<engine::Collider>());
    EXPECT_FALSE(gold->activeSelf());
    EXPECT_EQ(game::CurrencyManager::GetGold() - before, pickup->moneyAddAmount);
    EXPECT_EQ(ActiveSparks(), sparks + 1);

    // The same pooled copy again: gold again, no second feedback.
    engine::GameObject* again = nullptr;
    // A handed-out copy goes to the tail of its ring, so the three other copies come first and the
    // fourth request returns this one. No frame runs in between, so the copies lying at the same
    // spot stay untouched.
    for (int i = 0; i < 4 && again != gold; ++i)
        again = Spawn(kGold, {4, 1, 4});
    ASSERT_EQ(again, gold);
    const int sparksAgain = ActiveSparks();
    pickup->OnTriggerEnter(*soldier->gameObject().GetComponent<engine::Collider>());
    // The difference still counts from the balance before the first touch, hence twice the amount.
    EXPECT_EQ(game::CurrencyManager::GetGold() - before, 2 * pickup->moneyAddAmount);
    EXPECT_EQ(ActiveSparks(), sparksAgain);
}

TEST_F(PickUpTest, TwentyFiveGoldAddTwentyFiveAndShowAPopUpReadingTwentyFiveThatRisesAndGoes) {
    auto* gold = pool->ReuseObject(engine::TemplateRef(kGold), {4, 1, 4}, glm::quat(1, 0, 0, 0));
    // Set while the copy is still inactive, which is why this test does not use Spawn.
    gold->GetComponent<game::MoneyPickUp>()->moneyAddAmount = 25;
    gold->SetActive(true);
    const int before = game::CurrencyManager::GetGold();
    gold->GetComponent<game::MoneyPickUp>()->OnTriggerEnter(
        *soldier->gameObject().GetComponent<engine::Collider>());
    EXPECT_EQ(game::CurrencyManager::GetGold() - before, 25);

    game::MoneyPopUp* shown = nullptr;
    for (auto* c : pool->Copies(*engine::Assets().LoadTemplate(kMoneyPopUp)))
        if (c->activeSelf())
            shown = c->GetComponent<game::MoneyPopUp>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Shown(), "25");
    const glm::vec3 start = shown->transform().position();
    EXPECT_GT(start.y, soldier->transform().position().y) << "above the soldier";
    // At the soldier template's own pop-up anchor.
    engine::Transform* anchor = soldier->transform().Find("PopUpAnchor");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(soldier->m_UI.Get(), anchor);
    EXPECT_LT(glm::distance(start, anchor->position()), 1e-4f);
    // Stops four frames before the end of the pop-up's life: a duration of 1 s gives 60 - 4 = 56
    // frames. The 8 frames stepped later then pass the end by four, so neither check depends on
    // the exact last frame.
    Step(static_cast<int>(shown->duration * 60) - 4);
    ASSERT_TRUE(shown->gameObject().activeSelf());
    // By now the pop-up must have covered at least 80 % of its rise and grown well beyond its
    // normal size.
    EXPECT_GT(shown->transform().position().y, start.y + 0.8f * shown->height);
    EXPECT_GT(shown->transform().localScale().x, 1.35f);
    Step(8);
    EXPECT_FALSE(shown->gameObject().activeSelf());
}

TEST_F(PickUpTest, AKilledZombiesBlueprintTouchedBySoldierRaisesTheStoredCountAndShowsTheQuantity) {
    // The store has to exist before the blueprint is touched, since its count is read before and
    // after.
    auto* store = eng->scenes().CreateGameObject("EquipmentData")->AddComponent<game::EquipmentDataManager>();
    constexpr const char* kZombie = "templates/zombies/stupid_zombie.json";
    constexpr const char* kResourcePopUp = "templates/effects/resource_popup.json";
    const std::vector<std::string> blueprints = {
        "templates/pickups/blueprint_weapon.json", "templates/pickups/blueprint_backpack.json",
        "templates/pickups/blueprint_helmet.json", "templates/pickups/blueprint_armor.json",
        "templates/pickups/blueprint_boot.json"};
    // With a single copy, each round of the loop below kills the same zombie again.
    pool->CreatePool(engine::TemplateRef(kZombie), 1);
    pool->CreatePool(engine::TemplateRef("templates/pickups/coin.json"), 4);
    pool->CreatePool(engine::TemplateRef(kResourcePopUp), 2);
    for (const std::string& b : blueprints)
        pool->CreatePool(engine::TemplateRef(b), 2);

    // One death in six drops a blueprint (of one of the five slots, none being the sixth case).
    engine::GameObject* blueprint = nullptr;
    // At one drop in six deaths, sixty deaths without a blueprint have a chance of (5/6)^60,
    // roughly 2 in 100,000, so the random drop hardly ever fails the test.
    for (int death = 0; death < 60 && blueprint == nullptr; ++death) {
        // Out of the soldier's sight, so only this test kills it.
        auto* zombie =
            pool->ReuseObject(engine::TemplateRef(kZombie), {20, 0.05f, 20}, glm::quat(1, 0, 0, 0));
        zombie->SetActive(true);
        // The damage is far beyond the zombie's health, so one call kills it. The drop is looked
        // for right afterwards, before the next frame.
        zombie->GetComponent<game::Damageable>()->InflictDamage(1e6f, false, nullptr);
        for (const std::string& b : blueprints)
            for (auto* copy : pool->Copies(*engine::Assets().LoadTemplate(b)))
                if (copy->activeSelf())
                    blueprint = copy;
        // Lets the death run to its end before the only copy is requested again; otherwise the
        // ring would recycle a zombie that is still dying.
        ASSERT_TRUE(testing_support::RunUntil(*eng, 60 * 3, [&] { return !zombie->activeSelf(); }));
    }
    ASSERT_NE(blueprint, nullptr) << "no blueprint in sixty deaths";
    auto* pickup = blueprint->GetComponent<game::EquipmentResourcePickUp>();
    ASSERT_NE(pickup, nullptr);
    // A quantity of zero would make the comparison of the stored counts meaningless.
    ASSERT_GT(pickup->quantity, 0);
    const int before = store->GetResource(pickup->resourceType).quantity;

    pickup->OnTriggerEnter(*soldier->gameObject().GetComponent<engine::Collider>());
    EXPECT_FALSE(blueprint->activeSelf());
    EXPECT_EQ(store->GetResource(pickup->resourceType).quantity - before, pickup->quantity);

    game::ResourceEquipmentPopUp* shown = nullptr;
    for (auto* c : pool->Copies(*engine::Assets().LoadTemplate(kResourcePopUp)))
        if (c->activeSelf())
            shown = c->GetComponent<game::ResourceEquipmentPopUp>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Shown(), std::to_string(pickup->quantity));
    const glm::vec3 start = shown->transform().position();
    EXPECT_GT(start.y, soldier->transform().position().y) << "above the soldier";
    EXPECT_LT(glm::distance(start, soldier->transform().Find("PopUpAnchor")->position()), 1e-4f)
        << "at the soldier's pop-up anchor";
    // Colour and icon are compared after the pop-up has had one frame. That frame also counts
    // towards its duration, so the next wait ends three frames before the end instead of four.
    Step();
    EXPECT_EQ(shown->m_Text->color, shown->m_Color);
    EXPECT_EQ(shown->m_Image->sprite, shown->m_Icons);
    Step(static_cast<int>(shown->duration * 60) - 4);
    ASSERT_TRUE(shown->gameObject().activeSelf());
    EXPECT_GT(shown->transform().position().y, start.y + 0.8f * shown->addHeigh);
    EXPECT_GT(shown->transform().localScale().x, 1.35f);
    Step(8);
    EXPECT_FALSE(shown->gameObject().activeSelf());
}

TEST_F(PickUpTest, AHealthPickupTouchedAtFullHealthIsConsumed) {
    auto* health = soldier->GetComponent<game::Health>();
    ASSERT_NE(health, nullptr);
    // Makes sure there is nothing to heal, so the pack is used up without any gain and health must
    // not rise above its maximum.
    ASSERT_FLOAT_EQ(health->CurrentHealth(), health->MaxHealth());
    auto* pack = Spawn(kHealth, {4, 1, 4});
    pack->GetComponent<game::HealthPickup>()->OnTriggerEnter(
        *soldier->gameObject().GetComponent<engine::Collider>());
    EXPECT_FALSE(pack->activeSelf());
    EXPECT_FLOAT_EQ(health->CurrentHealth(), health->MaxHealth());
}

TEST_F(PickUpTest, ASoldierZombiesBulletsHurtTheSoldier) {
    pool->CreatePool(engine::TemplateRef("templates/projectiles/zombie_bullet.json"), 20);
    pool->CreatePool(engine::TemplateRef("templates/zombies/soldier_zombie.json"), 1);
    auto* health = soldier->GetComponent<game::Health>();
    std::vector<engine::GameObject*> sources;
    // The listener is added before the zombie is activated, so even the first hit is recorded. The
    // vector's address serves as the listener's key.
    health->OnDamaged.Add(engine::ListenerKey::Of(&sources),
                          [&](float, engine::GameObject* source) { sources.push_back(source); });
    auto* zombie = pool->ReuseObject(engine::TemplateRef("templates/zombies/soldier_zombie.json"),
                                     {0, 0.05f, 8}, glm::quat(1, 0, 0, 0));
    zombie->GetComponent<game::Health>()->maxHealth = 1e6f;  // outlasts the soldier's return fire
    zombie->SetActive(true);
    // Ends at the first recorded hit and gives up after 300 frames.
    ASSERT_TRUE(testing_support::RunUntil(*eng, 60 * 5, [&] { return !sources.empty(); }))
        << "no bullet reached the soldier";
}

}  // namespace
