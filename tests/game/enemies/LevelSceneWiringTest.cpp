#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineSetup.h"
#include "engine/input/Input.h"
#include "game/GameModule.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/WaveSpawnerManager.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace {

// Level 1 as its scene will declare it once the wave content is added: the wave spawner and the
// arena come before the level controller, which finds the spawner when it becomes active, and the
// pool holds the level's zombies. Played from start-up through the real game flow.
TEST(LevelSceneWiringTest, ALevelSceneWithTheWaveContentSpawnsZombiesAfterTheFirstTouch) {
    game::RegisterGameComponents();
    testing_support::TempDir assets;
    testing_support::TempDir data;
    std::filesystem::copy(ZD_SOURCE_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
    std::ofstream(assets.path() / "scenes/level_01.json") << R"({ "objects": [
        { "template": "templates/levels/level_01_waves.json" },
        { "template": "templates/arenas/arena_01.json" },
        { "name": "LevelController", "components": [ { "type": "LevelController" } ] },
        { "name": "Pool", "components": [ { "type": "PoolManager", "config": { "pool": [
            { "prefab": "templates/zombies/stupid_zombie.json", "poolSize": 10 } ] } } ] },
        { "name": "Items", "components": [ { "type": "ItemsLevelManager" } ] } ] })";
    engine::EngineOptions options;
    options.assetsDir = assets.path();
    options.dataDir = data.path();
    auto eng = engine::CreateEngine(options);
    eng->scenes().LoadSceneAsync(0);
    ASSERT_TRUE(testing_support::RunUntil(*eng, 60 * 30, [] {
        auto* gm = game::GameManager::Instance();
        return gm && !gm->IsLevelLoading && gm->GetLevelManager() &&
               gm->GameStateController()->CurrentGameState == game::GameState::LOBBY;
    }));
    EXPECT_EQ(game::Events::InitLevelEvent.wavesCount, 2);

    game::GameManager::Instance()->StartLevel();
    engine::Input::Current()->FeedPrimaryButton(true);
    eng->Frame(testing_support::kFrameStep);
    engine::Input::Current()->FeedPrimaryButton(false);
    auto* ai = game::AIManager::Instance();
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(testing_support::RunUntil(*eng, 60 * 10, [&] { return ai->NumberOfEnemyRemaining >= 2; }))
        << "the level controller ticks the spawner once the player has touched the screen";
    game::EventManager::Clear();
}

}  // namespace
