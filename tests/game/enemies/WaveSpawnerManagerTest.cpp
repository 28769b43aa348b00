#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "tests/game/enemies/WaveFixture.h"

namespace {

using game::EventManager;
using game::Events;
using game::WaveSpawnerManager;
using wave_test::kBrute;
using wave_test::kWalker;
using wave_test::MakeWave;

class WaveSpawnerManagerTest : public wave_test::WaveFixture {
protected:
    // Counts a bus event class while the test runs.
    template <class T>
    int* Count() {
        auto* n = new int(0);
        m_counters.emplace_back(n);
        EventManager::AddListener<T>(engine::ListenerKey::Of(n), [n](T&) { ++*n; });
        return n;
    }
    std::vector<std::unique_ptr<int>> m_counters;
};

TEST_F(WaveSpawnerManagerTest, ABudgetOfTenAtCostThreeQueuesFourZombiesAndEndsAtMinusTwo) {
    Build({MakeWave(10, {{kWalker, 3}})});
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(5, [&] { return spawner->waves[0].hasSpawn; }));

    EXPECT_EQ(spawner->waves[0].waveValue, -2);
    EXPECT_EQ(Events::StartSpawnEnemyEvent.enemiesTotal, 4);
    EXPECT_EQ(Events::InitLevelEvent.wavesCount, 1);
    ASSERT_TRUE(
        testing_support::RunUntil(60 * 10, [] { return Events::NewStageStartEvent.allEnemiesSpawn; }));
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 4);
}

TEST_F(WaveSpawnerManagerTest, TheCheapZombieIsPickedAboutThreeTimesInFour) {
    Build({MakeWave(1, {{kWalker, 1}, {kBrute, 3}}, 1, 100)});
    FirstTouch();
    eng->random().Seed(20261222);
    int cheap = 0;
    constexpr int kPicks = 8000;
    for (int i = 0; i < kPicks; ++i) {
        const game::EnemyData* e = spawner->SelectRandomEnemy();
        ASSERT_NE(e, nullptr);
        cheap += e->enemyPrefab.path == kWalker ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(cheap) / kPicks, 0.75, 0.02);
}

TEST_F(WaveSpawnerManagerTest, SpawnPointsLieOnTheNavigationMeshOutsideTheCameraView) {
    Build({MakeWave(1, {{kWalker, 1}})});
    const auto& nav = engine::NavMesh::Get();
    int rawInView = 0;
    for (int i = 0; i < 300; ++i) {
        auto raw = spawner->GetRandomPointOnNavMesh();
        ASSERT_TRUE(raw.has_value());
        rawInView += camera->IsInView(*raw) ? 1 : 0;

        auto p = spawner->GetRandomOnMap();
        ASSERT_TRUE(p.has_value());
        auto onMesh = nav.SamplePosition(*p, 0.5f);
        ASSERT_TRUE(onMesh.has_value());
        EXPECT_LT(glm::distance(*onMesh, *p), 0.3f);
        EXPECT_FALSE(camera->IsInView(*p)) << "point " << i;
    }
    EXPECT_GT(rawInView, 10) << "the camera sees part of the floor, so the retries had work to do";

    // A spawned zombie stands there, raised by its template's own height.
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(10, [&] { return ai->NumberOfEnemyRemaining == 1; }));
    const glm::vec3 at = ai->Enemy[0]->transform().position();
    auto ground = nav.SamplePosition(at - glm::vec3(0, 1, 0), 0.5f);
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(at.y - ground->y, 1.0f, 0.3f);
    EXPECT_FALSE(camera->IsInView(at));
}

TEST_F(WaveSpawnerManagerTest, ARateOfHalfAPerSecondSpacesSpawnsThreeSecondsApart) {
    Build({MakeWave(3, {{kWalker, 1}}, 0.5f)});
    std::vector<double> times;
    EventManager::AddListener<game::EnemySpawnEvent>(
        engine::ListenerKey::Of(&times),
        [&](game::EnemySpawnEvent&) { times.push_back(eng->time().time()); });
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(60 * 12, [&] { return times.size() == 3; }));
    EXPECT_NEAR(times[1] - times[0], 3.0, 2.0 / 60);
    EXPECT_NEAR(times[2] - times[1], 3.0, 2.0 / 60);
}

TEST_F(WaveSpawnerManagerTest, SpawningWaitsWhileSeventyEnemiesAreAliveAndDropsNothing) {
    Build({MakeWave(3, {{kWalker, 1}})});
    std::vector<engine::GameObject*> others;
    for (int i = 0; i < 69; ++i) {
        others.push_back(scene->CreateGameObject("Other"));
        ai->RegisterEnemy(others.back());
    }
    FirstTouch();
    testing_support::RunFrames(60 * 5);
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 70);
    EXPECT_EQ(Events::EnemySpawnEvent.enemiesSpawned, 1) << "one of the wave made it in before the cap";
    EXPECT_FALSE(Events::NewStageStartEvent.allEnemiesSpawn);

    ai->UnRegisterEnemy(others[0]);
    ASSERT_TRUE(testing_support::RunUntil(3, [] { return Events::EnemySpawnEvent.enemiesSpawned == 2; }));
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 70);
    ai->UnRegisterEnemy(others[1]);
    ASSERT_TRUE(testing_support::RunUntil(60 * 3, [] { return Events::NewStageStartEvent.allEnemiesSpawn; }));
    EXPECT_EQ(Events::EnemySpawnEvent.enemiesSpawned, 3);
}

TEST_F(WaveSpawnerManagerTest, ARaisedLivingCapLetsTheWholeWaveInBesideSeventyOthers) {
    Build({MakeWave(3, {{kWalker, 1}})});
    spawner->maxLivingEnemies = 73;
    for (int i = 0; i < 70; ++i)
        ai->RegisterEnemy(scene->CreateGameObject("Other"));
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(60 * 5, [] { return Events::NewStageStartEvent.allEnemiesSpawn; }));
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 73);
    EXPECT_EQ(Events::EnemySpawnEvent.enemiesSpawned, 3);
}

TEST_F(WaveSpawnerManagerTest, ClearingEveryWaveStartsTheNextAndTheLastOneWinsTheLevel) {
    Build({MakeWave(2, {{kWalker, 1}}), MakeWave(3, {{kBrute, 1}}, 100, 2)});
    int* wins = Count<game::LevelWinEvent>();
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(60 * 5, [] { return Events::NewStageStartEvent.allEnemiesSpawn; }));
    EXPECT_EQ(Events::NewStageStartEvent.currStage, 0);
    KillAll();
    EXPECT_EQ(spawner->currWave, 1);
    EXPECT_EQ(Events::NewStageStartEvent.currStage, 1);
    EXPECT_FALSE(Events::NewStageStartEvent.allEnemiesSpawn);
    EXPECT_EQ(*wins, 0);

    testing_support::RunFrames(60);
    EXPECT_FALSE(spawner->waves[1].hasSpawn) << "the second wave waits its 2 s";
    ASSERT_TRUE(testing_support::RunUntil(60 * 8, [] { return Events::NewStageStartEvent.allEnemiesSpawn; }));
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 3);
    KillAll();
    EXPECT_EQ(*wins, 1);
}

TEST_F(WaveSpawnerManagerTest, AWaveKilledBeforeItsLastGapEndsStillAdvances) {
    Build({MakeWave(1, {{kWalker, 1}}, 1)});
    int* wins = Count<game::LevelWinEvent>();
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(5, [&] { return ai->NumberOfEnemyRemaining == 1; }));
    KillAll();
    EXPECT_EQ(*wins, 0) << "the wave is still spawning";
    ASSERT_TRUE(testing_support::RunUntil(60 * 3, [&] { return *wins == 1; }))
        << "the level is won once the spawner has finished the wave";
}

struct BadWaveCase {
    const char* name;
    game::Wave wave;
};

void PrintTo(const BadWaveCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveSpawnerBadData : public WaveSpawnerManagerTest,
                           public ::testing::WithParamInterface<BadWaveCase> {};

// Waves from files are checked when they load; one set in code that buys nothing still ends, as
// an empty wave, so the level is never stuck on it.
TEST_P(WaveSpawnerBadData, AWaveSetInCodeThatBuysNothingEndsEmptyAndTheNextOneComes) {
    Build({GetParam().wave, MakeWave(1, {{kWalker, 1}})});
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(10, [&] { return spawner->waves[0].hasSpawn; }));
    EXPECT_EQ(Events::StartSpawnEnemyEvent.enemiesTotal, 0) << "the wave queued nothing";
    ASSERT_TRUE(testing_support::RunUntil(10, [&] { return spawner->currWave == 1; }));
    ASSERT_TRUE(testing_support::RunUntil(10, [&] { return ai->NumberOfEnemyRemaining == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveSpawnerBadData,
                         ::testing::Values(BadWaveCase{"ZeroBudget", MakeWave(0, {{kWalker, 1}})},
                                           BadWaveCase{"NoEnemies", MakeWave(5, {})},
                                           BadWaveCase{"OnlyFreeEnemies", MakeWave(5, {{kWalker, 0}})},
                                           BadWaveCase{"NegativeCost", MakeWave(5, {{kWalker, -1}})}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WaveFileCase {
    const char* name;
    const char* secondWave;  // JSON of the level's second wave (the first is sound)
    const char* field;       // where the fault is named, inside the spawner's configuration
};

class WaveSpawnerFileCheck : public WaveSpawnerManagerTest,
                             public ::testing::WithParamInterface<WaveFileCase> {};

TEST_P(WaveSpawnerFileCheck, AFaultyWaveFailsTheReadNamingItsField) {
    const auto* entry = engine::ComponentRegistry::Instance().Find("WaveSpawnerManager");
    ASSERT_NE(entry, nullptr);
    const auto good = nlohmann::json::parse(R"({"waveValue": 3, "enemies": [{"enemyPrefab": ")" +
                                            std::string(kWalker) + R"(", "cost": 1}]})");
    nlohmann::json config = {{"waves", {good}}};
    EXPECT_NO_THROW(entry->parse(config)) << "a sound wave passes";
    if (std::string(GetParam().secondWave) == "none")
        config["waves"] = nlohmann::json::array();
    else
        config["waves"].push_back(nlohmann::json::parse(GetParam().secondWave));
    try {
        entry->parse(config);
        ADD_FAILURE() << "accepted";
    } catch (const engine::ConfigInvalid& e) {
        EXPECT_EQ(e.field(), GetParam().field) << e.what();
        EXPECT_EQ(e.errors().faults().size(), 1u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveSpawnerFileCheck,
    ::testing::Values(
        WaveFileCase{"NoWaves", "none", "/waves"},
        WaveFileCase{"ZeroBudget",
                     R"({"waveValue": 0, "enemies": [{"enemyPrefab": "templates/walker.json"}]})",
                     "/waves/1/waveValue"},
        WaveFileCase{"NoEnemies", R"({"waveValue": 5})", "/waves/1/enemies"},
        WaveFileCase{"FreeEnemy",
                     R"({"waveValue": 5, "enemies": [{"enemyPrefab": "templates/walker.json", "cost": 0}]})",
                     "/waves/1/enemies/0/cost"},
        WaveFileCase{"NegativeCost",
                     R"({"waveValue": 5, "enemies": [{"enemyPrefab": "templates/brute.json"},
                                                      {"enemyPrefab": "templates/walker.json", "cost": -1}]})",
                     "/waves/1/enemies/1/cost"},
        WaveFileCase{"NoTemplate", R"({"waveValue": 5, "enemies": [{"cost": 2}]})",
                     "/waves/1/enemies/0/enemyPrefab"},
        WaveFileCase{
            "ZeroRate",
            R"({"waveValue": 5, "waveRate": 0, "enemies": [{"enemyPrefab": "templates/walker.json"}]})",
            "/waves/1/waveRate"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveSpawnerManagerTest, ALevelWithoutNavigationMeshLogsItAndPlacesNoZombie) {
    engine::LogCapture capture;
    Build({MakeWave(2, {{kWalker, 1}})}, false);
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(60 * 5, [] { return Events::NewStageStartEvent.allEnemiesSpawn; }));
    EXPECT_TRUE(capture.ContainsSubstring("has no navigation mesh"));
    EXPECT_EQ(ai->NumberOfEnemyRemaining, 0);
}

TEST_F(WaveSpawnerManagerTest, AStageAnnouncedDuringTheLastWaveChangesNothing) {
    Build({MakeWave(1, {{kWalker, 1}})});
    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(5, [&] { return spawner->waves[0].hasSpawn; }));
    Events::NewStageStartEvent.currStage = 0;
    EventManager::Broadcast(Events::NewStageStartEvent);
    EXPECT_EQ(spawner->currWave, 0);
    EXPECT_EQ(Events::NewStageStartEvent.currStage, 0);
}

}  // namespace
