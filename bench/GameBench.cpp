// The game as a whole, headless on the shipped content: start-up to the lobby, a level load
// (navigation bake and pool creation), the cost of a frame with live waves, and how much faster
// than real time the autoplay runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/sim/AutoplayBot.h"
#include "engine/EngineSetup.h"
#include "game/Boot.h"
#include "game/core/GameManager.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// The shipped game with the start-up scene queued; the store in memory: nothing left behind.
std::unique_ptr<engine::Engine> MakeGame() {
    game::BootOptions options;
    options.assetsDir = ZD_SOURCE_ASSETS_DIR;
    return game::Boot(std::move(options)).engine;
}

bool InLobby() {
    auto* gm = game::GameManager::Instance();
    return gm && !gm->IsLevelLoading && gm->GetLevelManager() &&
           gm->GameStateController()->CurrentGameState == game::GameState::LOBBY;
}

// From an empty engine to the lobby over level 1 (the start-up, main and level scenes loaded).
void BM_StartupToLobby(benchmark::State& state) {
    for (auto _ : state) {
        auto eng = MakeGame();
        for (int i = 0; i < 600 && !InLobby(); ++i)
            eng->Frame(kStep);
        benchmark::DoNotOptimize(InLobby());
    }
}
BENCHMARK(BM_StartupToLobby)->Unit(benchmark::kMillisecond);

// Loading the largest level beside the main scene, until it has registered.
void BM_LevelLoad(benchmark::State& state) {
    auto eng = MakeGame();
    for (int i = 0; i < 600 && !InLobby(); ++i)
        eng->Frame(kStep);
    int level = 10;
    for (auto _ : state) {
        game::GameManager::Instance()->ChangeLevel(level);
        for (int i = 0; i < 60 && !InLobby(); ++i)
            eng->Frame(kStep);
        level = level == 10 ? 9 : 10;
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

// One frame of play with live waves, the bot steering, averaged over a minute of game time.
void BM_FrameWithLiveWaves(benchmark::State& state) {
    auto eng = MakeGame();
    sim::AutoplayBot bot;
    for (int i = 0; i < 60 * 10; ++i) {
        eng->Frame(kStep);
        bot.Step(*eng);
    }
    for (auto _ : state) {
        eng->Frame(kStep);
        bot.Step(*eng);
    }
}
BENCHMARK(BM_FrameWithLiveWaves)->Unit(benchmark::kMicrosecond);

// Game seconds per wall-clock second of a ten-minute autoplay run.
void BM_HeadlessSpeed(benchmark::State& state) {
    for (auto _ : state) {
        auto eng = MakeGame();
        sim::AutoplayBot bot;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 60 * 600; ++i) {
            eng->Frame(kStep);
            bot.Step(*eng);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["times_real_time"] = 600.0 / wall;
        state.counters["levels_won"] = bot.stats().wins;
    }
}
BENCHMARK(BM_HeadlessSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
