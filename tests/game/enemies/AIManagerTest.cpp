/*
 * Checks how the enemy registry counts the living and what it broadcasts when they leave. Tests
 * call RegisterEnemy and UnRegisterEnemy directly and compare the order of events recorded by a
 * BusLog. The wave rules are steered through the static event objects in Events, which act as
 * input here, so SetUp resets them. A BusLog hears only what is broadcast after its construction,
 * so where a test creates it decides which events it sees.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/GameModule.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/enemies/AIManager.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace {

using game::AIManager;
using game::EventManager;
using game::Events;

// Records the registry's broadcasts in order.
struct BusLog {
    std::vector<std::string> events;
    BusLog() {
        Listen<game::EnemySpawnEvent>("spawn");
        Listen<game::EnemyDeathEvent>("death");
        Listen<game::NewStageStartEvent>("stage");
        Listen<game::LevelWinEvent>("win");
    }
    template <class T>
    void Listen(const char* name) {
        // The listener keeps this log's address and the log does not remove it.
        // EventManager::Clear in TearDown does, so nothing may broadcast between the end of the
        // test body and that call.
        EventManager::AddListener<T>(engine::ListenerKey::Of(this),
                                     [this, name](T&) { events.emplace_back(name); });
    }
};

class AIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listeners and event objects are static and outlive a fixture; without both resets a
        // wavesCount or allEnemiesSpawn set by one case would carry over into the next.
        EventManager::Clear();
        Events::ResetStatAllEvent();
        eng = testing_support::CreateBareEngine(dir);
        scene = &eng->scenes().CreateScene("Level");
        manager = scene->CreateGameObject("AIManager")->AddComponent<AIManager>();
    }
    void TearDown() override { EventManager::Clear(); }

    // Creates the objects without registering them, named Zombie0, Zombie1 and so on; one test
    // looks for such a name in the log.
    std::vector<engine::GameObject*> Enemies(int n) {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(scene->CreateGameObject("Zombie" + std::to_string(i)));
        return out;
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
    AIManager* manager = nullptr;
};

TEST_F(AIManagerTest, RegisteringCountsAndAnnouncesEachSpawn) {
    BusLog log;
    auto zombies = Enemies(3);
    for (auto* z : zombies)
        manager->RegisterEnemy(z);
    // No frame has run yet, so the instance must be available as soon as the component is added.
    EXPECT_EQ(AIManager::Instance(), manager);
    EXPECT_EQ(manager->NumberOfEnemyRemaining, 3);
    EXPECT_EQ(Events::EnemySpawnEvent.enemiesSpawned, 3);
    EXPECT_EQ(log.events, (std::vector<std::string>{"spawn", "spawn", "spawn"}));
}

struct StageCase {
    const char* name;
    int wavesCount;
    // Counted from zero: with wavesCount 3, stage 2 is the last and wins, while stage 1 leads to
    // another wave.
    int currStage;
    bool allEnemiesSpawn;
    // What follows the last enemy's EnemyDeathEvent ("" for nothing).
    const char* afterLast;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to the existing fixture, so the cases share its SetUp and
// helpers.
class AIManagerStageRule : public AIManagerTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(AIManagerStageRule, OnlyTheLastEnemyLeavingDecidesTheNextWaveOrTheWin) {
    const StageCase& c = GetParam();
    auto zombies = Enemies(3);
    for (auto* z : zombies)
        manager->RegisterEnemy(z);
    Events::InitLevelEvent.wavesCount = c.wavesCount;
    Events::NewStageStartEvent.currStage = c.currStage;
    Events::NewStageStartEvent.allEnemiesSpawn = c.allEnemiesSpawn;
    // Created after the registrations, so the three spawns are not in the log.
    BusLog log;

    // The middle enemy leaves first, so the result cannot depend on leaving in the order of
    // registration.
    manager->UnRegisterEnemy(zombies[1]);
    manager->UnRegisterEnemy(zombies[0]);
    EXPECT_EQ(log.events, (std::vector<std::string>{"death", "death"})) << "two zombies are still alive";
    manager->UnRegisterEnemy(zombies[2]);

    // The last death has to be announced before the win or the new stage, since the comparison is
    // by order.
    std::vector<std::string> expected{"death", "death", "death"};
    if (std::string(c.afterLast) != "")
        expected.emplace_back(c.afterLast);
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(manager->NumberOfEnemyRemaining, 0);
    EXPECT_TRUE(manager->Enemy.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AIManagerStageRule,
                         ::testing::Values(StageCase{"LastWaveWins", 3, 2, true, "win"},
                                           StageCase{"MiddleWaveStartsTheNext", 3, 1, true, "stage"},
                                           StageCase{"FirstOfTwoStartsTheNext", 2, 0, true, "stage"},
                                           StageCase{"WaveStillSpawningAnnouncesNothing", 3, 2, false, ""},
                                           StageCase{"OneWaveLevelWins", 1, 0, true, "win"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A one-wave level with all enemies spawned is one removal away from a win, so only the refusal of
// the stranger prevents it here.
TEST_F(AIManagerTest, AnEnemyThatNeverJoinedCannotEndTheWave) {
    auto zombies = Enemies(2);
    manager->RegisterEnemy(zombies[0]);
    Events::InitLevelEvent.wavesCount = 1;
    Events::NewStageStartEvent.allEnemiesSpawn = true;
    BusLog log;
    engine::LogCapture capture;

    manager->UnRegisterEnemy(zombies[1]);

    EXPECT_EQ(manager->NumberOfEnemyRemaining, 1);
    EXPECT_TRUE(log.events.empty()) << "no death and no win for a stranger";
    EXPECT_TRUE(capture.ContainsSubstring("Zombie1"));
    // The registered enemy still ends the level, which shows that the refused call left the count
    // intact.
    manager->UnRegisterEnemy(zombies[0]);
    EXPECT_EQ(log.events, (std::vector<std::string>{"death", "win"}));
}

}  // namespace
