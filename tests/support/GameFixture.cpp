/*
 * Boots the game on the shipped assets, or a bare engine on an empty scene list. SetUp and Restart
 * share one path that leaves the start scene unloaded, so a test can fill the store before
 * BootToLobby loads the scene and steps frames.
 */
#include "support/GameFixture.h"

#include <fstream>

#include "game/Boot.h"
#include "game/core/GameManager.h"

namespace testing_support {

void GameFixture::SetUp() {
    Restart();
}

void GameFixture::TearDown() {
    eng.reset();
}

void GameFixture::Restart() {
    // The old engine is destroyed before the new one boots, so the two never hold the same save
    // folder together.
    eng.reset();
    game::BootOptions options;
    options.assetsDir = ZD_SOURCE_ASSETS_DIR;
    options.dataDir = data.path();
    options.loadStartScene = false;  // tests prepare the store first; BootToLobby loads
    eng = game::Boot(std::move(options)).engine;
}

bool GameFixture::BootToLobby(int maxFrames) {
    game::LoadStartScene(*eng);
    return RunUntil(*eng, maxFrames, [] {
        auto* gm = game::GameManager::Instance();
        // Polled from before the first frame, so the null tests must precede the calls on the
        // managers.
        return gm && !gm->IsLevelLoading && gm->GetLevelManager() &&
               gm->GameStateController()->CurrentGameState == game::GameState::LOBBY;
    });
}

}  // namespace testing_support

namespace testing_support {

std::unique_ptr<engine::Engine> CreateBareEngine(const TempDir& assets,
                                                 const std::filesystem::path& dataDir) {
    // The temporary stream closes at the end of this statement, so the list is on disk before the
    // engine is created.
    std::ofstream(assets.path() / "build.json") << R"({"scenes":[]})";
    engine::EngineOptions options;
    options.assetsDir = assets.path();
    options.dataDir = dataDir;
    return engine::CreateEngine(options);
}

void CopyShippedLayers(const TempDir& assets) {
    std::filesystem::create_directories(assets.path() / "data");
    std::filesystem::copy_file(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "data/layers.json",
                               assets.path() / "data/layers.json");
}

}  // namespace testing_support
