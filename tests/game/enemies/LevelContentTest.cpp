/*
 * Checks the shipped arenas, waves, scenes and zombie templates against the rules that play relies
 * on. Most tests instantiate a template through Place and inspect the live components, while the
 * pool test reads the JSON directly and follows the template paths in it. The loops over levels
 * carry values from one level to the next, so they have to run in ascending order. One test plays
 * level one from the initial event to the win.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/Camera.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/enemies/DropItemModule.h"
#include "game/enemies/PickUp.h"
#include "game/enemies/WaveSpawnerManager.h"
#include "support/GameFixture.h"
#include "tests/game/enemies/WaveFixture.h"

namespace {

// The pattern takes one int: with %02d, level 1 gives 01 and level 10 gives 10. snprintf cuts off
// a result longer than 63 characters, so longer patterns need a larger buffer.
std::string Numbered(const char* pattern, int level) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, level);
    return buf;
}

// The shipped arenas and wave data, loaded from assets/ as a level would load them.
class LevelContentTest : public testing_support::GameFixture {
protected:
    // Each call opens a new scene and points the scene member at it, so anything a test adds
    // afterwards joins the template placed last. The caller removes the returned object if the
    // next one must not meet it.
    engine::GameObject* Place(const std::string& path) {
        scene = &eng->scenes().CreateScene("Content");
        auto tmpl = engine::Assets().LoadTemplate(path);
        return engine::Assets().Instantiate(*tmpl, *scene);
    }
    engine::Scene* scene = nullptr;
};

TEST_F(LevelContentTest, EveryArenaBakesAWalledFloorAroundItsObstaclesAndGrowsWithTheLevel) {
    // Both start at 0, so the first arena needs a positive area and at least one obstacle, and
    // each later arena must beat the one before in both.
    float previousArea = 0;
    std::size_t previousObstacles = 0;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("arena " + std::to_string(level));
        engine::GameObject* arena = Place(Numbered("templates/arenas/arena_%02d.json", level));
        eng->Frame(testing_support::kFrameStep);  // the baker runs when the scene starts
        const auto& nav = engine::NavMesh::Get();
        ASSERT_TRUE(nav.IsBaked());

        engine::BoxCollider* floor =
            arena->transform().Find("Floor")->gameObject().GetComponent<engine::BoxCollider>();
        // The floor is taken to be centred on the origin, so its edge lies at half its width.
        const float half = floor->size.x / 2;
        EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.5f).has_value()) << "the soldier's start is walkable";
        // The sample point is 4 past the edge and the search reaches 2, so it gets no closer than
        // 2 from the floor and can find only ground that should not be there.
        EXPECT_FALSE(nav.SamplePosition({half + 4, 0, 0}, 2.0f).has_value()) << "nothing outside the walls";

        std::size_t obstacles = 0;
        for (engine::Transform* child : arena->transform().children()) {
            // rfind with position 0 matches only at the start of the name, so this skips children
            // whose name does not begin with Obstacle.
            if (child->gameObject().Name().rfind("Obstacle", 0) != 0)
                continue;
            ++obstacles;
            // Multiplying by (1, 0, 1) drops the height: an obstacle centred at (4, 1, 3) is
            // sampled at (4, 0, 3), on the floor. The small radius keeps the walkable ground
            // beside the obstacle from being found instead.
            auto inside = nav.SamplePosition(child->position() * glm::vec3(1, 0, 1), 0.4f);
            EXPECT_FALSE(inside.has_value()) << child->gameObject().Name() << " is cut out of the floor";
        }
        const float area = floor->size.x * floor->size.z;
        EXPECT_GT(area, previousArea);
        EXPECT_GT(obstacles, previousObstacles);
        previousArea = area;
        previousObstacles = obstacles;
        // Removed at once, so that two arenas do not stand together when the next one is baked.
        eng->scenes().DestroyImmediate(arena);
    }
}

TEST_F(LevelContentTest, EveryLevelHasTwoToSixWavesOfRisingBudgetsAndAllKindsAppearByLevelSix) {
    // Collected across levels and not cleared, so the check at level 6 covers every kind seen from
    // level 1 on.
    std::set<std::string> kindsSoFar;
    float previousRate = 0;
    // Holds the cost of the cheapest kind in the previous level's last wave.
    int previousToughest = 0;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::GameObject* root = Place(Numbered("templates/levels/level_%02d_waves.json", level));
        auto* spawner = root->GetComponentInChildren<game::WaveSpawnerManager>();
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(root->GetComponentInChildren<game::AIManager>(), nullptr);
        const auto& waves = spawner->waves;
        EXPECT_GE(waves.size(), 2u);
        EXPECT_LE(waves.size(), 6u);
        // Starts again at 0 for each level: budgets must rise strictly within a level, but the
        // first wave may be smaller than the last wave of the level before.
        int previous = 0;
        for (const game::Wave& w : waves) {
            EXPECT_GT(w.waveValue, previous) << "budgets rise within the level";
            EXPECT_GT(w.waveRate, 0);
            ASSERT_FALSE(w.enemies.empty());
            for (const game::EnemyData& e : w.enemies) {
                EXPECT_GT(e.cost, 0);
                // The reference has to resolve to a template that loads; a mere path is not
                // enough.
                EXPECT_TRUE(e.enemyPrefab.Get()) << e.enemyPrefab.path;
                kindsSoFar.insert(e.enemyPrefab.path);
                if (level <= 2) {
                    EXPECT_LE(e.cost, 2) << "the first levels only send the cheap kinds";
                }
            }
            previous = w.waveValue;
        }
        // Levels get harder by density and toughness rather than by length: spawns come closer
        // together from one level to the next, and the last wave's cheapest kind never gets cheaper.
        EXPECT_GT(waves.back().waveRate, previousRate) << "levels get denser";
        previousRate = waves.back().waveRate;
        // The list was asserted non-empty above, so a real cost replaces this start value.
        int cheapest = INT_MAX;
        for (const game::EnemyData& e : waves.back().enemies)
            cheapest = std::min(cheapest, e.cost);
        // An equal cost is allowed here, whereas the rate above must strictly rise: after a last
        // wave whose cheapest kind costs 2, another 2 passes and a 1 fails.
        EXPECT_GE(cheapest, previousToughest) << "levels get tougher";
        previousToughest = cheapest;
        if (level == 6) {
            EXPECT_EQ(kindsSoFar.size(), 6u);
        }
        eng->scenes().DestroyImmediate(root);
    }
}

TEST_F(LevelContentTest, LevelOneContentSpawnsItsWavesOnTheArenaUntilTheWin) {
    game::EventManager::Clear();
    game::Events::ResetStatAllEvent();
    engine::GameObject* arena = Place("templates/arenas/arena_01.json");
    engine::GameObject* cam = scene->CreateGameObject("Main Camera");
    // The angles are given in degrees and converted, since glm builds a quaternion from radians.
    cam->transform().SetPositionAndRotation({0, 18, -12}, glm::quat(glm::radians(glm::vec3(55, 0, 0))));
    cam->AddComponent<engine::Camera>();
    auto* pool = scene->CreateGameObject("Pool")->AddComponent<game::PoolManager>();
    pool->pool = {{engine::TemplateRef("templates/zombies/stupid_zombie.json"), 10}};
    engine::GameObject* waves = engine::Assets().Instantiate(
        *engine::Assets().LoadTemplate("templates/levels/level_01_waves.json"), *scene);
    auto* spawner = waves->GetComponentInChildren<game::WaveSpawnerManager>();
    spawner->gameObject().AddComponent<wave_test::SpawnerTicker>()->spawner = spawner;
    auto* ai = game::AIManager::Instance();
    ASSERT_NE(ai, nullptr);
    eng->Frame(testing_support::kFrameStep);
    int wins = 0;
    // The listener is keyed by the address of a local variable and writes to it, so the Clear at
    // the end of the test has to come before that variable goes out of scope.
    game::EventManager::AddListener<game::LevelWinEvent>(engine::ListenerKey::Of(&wins),
                                                         [&](game::LevelWinEvent&) { ++wins; });
    // Initialisation comes before the first touch. The wave count is read right after this
    // broadcast, so it has to be filled in while the listeners run.
    game::EventManager::Broadcast(game::Events::InitLevelEvent);
    EXPECT_EQ(game::Events::InitLevelEvent.wavesCount, 2);
    game::EventManager::Broadcast(game::Events::FirstTouchEvent);

    const float half =
        arena->transform().Find("Floor")->gameObject().GetComponent<engine::BoxCollider>()->size.x / 2;
    for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        // The limit of 60 * 60 = 3600 makes a stalled spawner fail the test instead of hanging it.
        ASSERT_TRUE(testing_support::RunUntil(
            60 * 60, [] { return game::Events::NewStageStartEvent.allEnemiesSpawn; }));
        EXPECT_EQ(ai->NumberOfEnemyRemaining, game::Events::StartSpawnEnemyEvent.enemiesTotal);
        // Walks a copy of the list, because deactivating a zombie takes it out of ai->Enemy, which
        // would disturb a loop over the original.
        for (auto& zombie : std::vector<engine::Ref<engine::GameObject>>(ai->Enemy)) {
            const glm::vec3 p = zombie->transform().position();
            EXPECT_LT(std::abs(p.x), half);
            EXPECT_LT(std::abs(p.z), half);
            // Deactivation stands in for a kill: emptying the first wave brings on the second, and
            // emptying that one brings the single win checked below.
            zombie->SetActive(false);
        }
    }
    EXPECT_EQ(wins, 1);
    game::EventManager::Clear();
}

nlohmann::json ReadAsset(const std::string& path) {
    // Reads from the source assets without the engine. A missing file leaves nothing to parse, so
    // parse throws and the test fails.
    std::ifstream in(std::string(ZD_SOURCE_ASSETS_DIR) + "/" + path);
    return nlohmann::json::parse(in);
}

// Every template path named anywhere in `node`.
void CollectTemplates(const nlohmann::json& node, std::set<std::string>& out) {
    // Iterating a JSON object yields its values and not its keys, so a path used as a key would
    // not be collected.
    if (node.is_object() || node.is_array()) {
        for (const auto& child : node)
            CollectTemplates(child, out);
    } else if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        // Accepts text that starts with templates/ and ends in .json, such as
        // templates/zombies/stupid_zombie.json, whichever field holds it.
        if (text.rfind("templates/", 0) == 0 && text.size() > 5 && text.substr(text.size() - 5) == ".json")
            out.insert(text);
    }
}

// What a pooled copy spawns (a zombie's drops and bullets, a pickup's effect and pop-up) comes from
// the pool too; a template without a pool of its own would silently never appear.
TEST_F(LevelContentTest, EveryTemplateThatAPooledCopySpawnsHasAPoolInEveryLevel) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const nlohmann::json scene = ReadAsset(Numbered("scenes/level_%02d.json", level));
        std::set<std::string> pooled;
        for (const auto& object : scene["objects"])
            for (const auto& c : object.value("components", nlohmann::json::array()))
                if (c["type"] == "PoolManager")
                    for (const auto& entry : c["config"]["pool"])
                        pooled.insert(entry["prefab"].get<std::string>());
        // With an empty set the loop below would check nothing and still pass.
        ASSERT_FALSE(pooled.empty());
        // One step of references is enough: a spawned template must itself be in the set, so its
        // own references are checked in turn.
        for (const std::string& tmpl : pooled) {
            std::set<std::string> spawned;
            CollectTemplates(ReadAsset(tmpl), spawned);
            for (const std::string& s : spawned)
                EXPECT_EQ(pooled.count(s), 1u) << tmpl << " spawns " << s << ", which has no pool";
        }
    }
}

TEST_F(LevelContentTest, EveryZombieKindDropsTheBlueprintOfEachSlotFromItsOwnSlotsTemplate) {
    for (const char* kind : {"stupid", "acceleration", "poison", "explosion", "soldier", "giant"}) {
        SCOPED_TRACE(kind);
        auto* zombie = Place(std::string("templates/zombies/") + kind + "_zombie.json");
        auto* drops = zombie->GetComponent<game::DropItemModule>();
        ASSERT_NE(drops, nullptr);
        // The order is the rule under test: the index has to equal the resourceType of the pickup,
        // from 0 for the weapon to 4 for the boots. A new resource type needs its entry here as
        // well, since the loop runs to kResourceTypeCount.
        const engine::TemplateRef* slots[] = {&drops->weaponResource, &drops->backpackResource,
                                              &drops->helmetResource, &drops->armorResource,
                                              &drops->bootResource};
        for (int slot = 0; slot < game::kResourceTypeCount; ++slot) {
            ASSERT_TRUE(slots[slot]->Get()) << "slot " << slot << " drops nothing";
            auto* pickup = engine::Assets()
                               .Instantiate(*slots[slot]->Get(), *scene)
                               ->GetComponent<game::EquipmentResourcePickUp>();
            ASSERT_NE(pickup, nullptr) << slots[slot]->path;
            // Catches a slot that points to a valid blueprint of the wrong kind, which the null
            // checks above would let through.
            EXPECT_EQ(static_cast<int>(pickup->resourceType), slot) << slots[slot]->path;
            EXPECT_GT(pickup->quantity, 0);
            EXPECT_TRUE(pickup->_resourcePopUp.Get()) << "no pop-up on " << slots[slot]->path;
        }
    }
}

}  // namespace
