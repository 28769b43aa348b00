// Drawing one frame of the last level in play at 1080x1920 with N zombies of all six kinds in
// and around the view: the world through OpenGL (shadow pass, lit pass, effects) and the interface
// over it, waited on until OpenGL is done. Under Xvfb this is Mesa's software rasteriser. The
// engine's own frame between two draws is not counted. Skipped without a display.
//
// Counters: frame_median_us is the median draw of the run, zombies the mean number active,
// draws the mean meshes and billboards per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/client/OffscreenFrame.h"
#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/GameModule.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingStartManager.h"
#include "game/enemies/PoolManager.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kLevel = 10;
constexpr int kWidth = 1080, kHeight = 1920;

constexpr std::array<const char*, 6> kKinds = {
    "templates/zombies/stupid_zombie.json",  "templates/zombies/acceleration_zombie.json",
    "templates/zombies/poison_zombie.json",  "templates/zombies/explosion_zombie.json",
    "templates/zombies/soldier_zombie.json", "templates/zombies/giant_zombie.json",
};

bool InLobby() {
    auto* gm = game::GameManager::Instance();
    return gm && !gm->IsLevelLoading && gm->GetLevelManager() &&
           gm->GameStateController()->CurrentGameState == game::GameState::LOBBY;
}

void BM_DrawLevelFrame(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    client::OffscreenFrame frame;
    if (std::string error; !frame.Open(kWidth, kHeight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::RegisterGameComponents();
    engine::EngineOptions options;
    options.assetsDir = ZD_SOURCE_ASSETS_DIR;
    auto eng = engine::CreateEngine(options);
    engine::Input::Current()->SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    eng->scenes().LoadSceneAsync(0);
    for (int i = 0; i < 600 && !InLobby(); ++i)
        eng->Frame(kStep);
    // The loading screen covers the whole canvas until it has faded: a frame in play comes after.
    for (int i = 0; i < 60 * 8; ++i) {
        const auto* loading = eng->scenes().FindObjectOfType<game::LoadingStartManager>(true);
        if (loading == nullptr || loading->GameLoaded)
            break;
        eng->Frame(kStep);
    }
    game::GameManager::Instance()->ChangeLevel(kLevel);
    for (int i = 0; i < 600 && !InLobby(); ++i)
        eng->Frame(kStep);
    if (!InLobby()) {
        state.SkipWithError("level 10 never came up");
        return;
    }
    game::GameManager::Instance()->StartLevel();
    engine::Input::Current()->FeedPrimaryButton(true);
    eng->Frame(kStep);
    engine::Input::Current()->FeedPrimaryButton(false);
    eng->Frame(kStep);
    game::PlayerStateMachine* soldier = game::PlayerStateMachine::Instance();
    game::PoolManager* pool = game::PoolManager::instance();
    if (!soldier || !soldier->m_health || !pool) {
        state.SkipWithError("no soldier or pool in the level");
        return;
    }
    soldier->m_health->Invincible = true;

    // The zombies stand round the soldier, most of them in view.
    engine::GameObject* holder = pool->gameObject().scene()->CreateGameObject("DrawBenchZombies");
    holder->SetActive(false);
    std::vector<engine::Ref<engine::GameObject>> copies;
    auto& random = engine::GameRandom();
    const glm::vec3 centre = soldier->transform().position();
    auto place = [&](engine::GameObject& z) {
        z.transform().SetPosition(centre +
                                  glm::vec3(random.Range(-9.0f, 9.0f), 0.05f, random.Range(-6.0f, 14.0f)));
    };
    for (int i = 0; i < zombies; ++i) {
        auto tmpl = engine::TemplateRef(kKinds[static_cast<std::size_t>(i) % kKinds.size()]).Get();
        engine::GameObject* z = tmpl ? engine::Assets().Instantiate(*tmpl, &holder->transform()) : nullptr;
        if (!z) {
            state.SkipWithError("cannot copy a zombie");
            return;
        }
        place(*z);
        copies.emplace_back(z);
    }
    holder->SetActive(true);
    for (int i = 0; i < 30; ++i)
        eng->Frame(kStep);

    std::vector<double> draws;
    double activeSum = 0, drawSum = 0;
    float seconds = 0;
    for (auto _ : state) {
        int active = 0;
        for (auto& z : copies) {
            if (!z)
                continue;
            if (!z->activeSelf()) {
                place(*z);
                z->SetActive(true);
            }
            ++active;
        }
        eng->Frame(kStep);
        seconds += static_cast<float>(kStep);
        const auto start = std::chrono::steady_clock::now();
        frame.Draw(eng->scenes(), seconds);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        draws.push_back(took);
        activeSum += active;
        drawSum += frame.lastDrawCount();
    }
    std::nth_element(draws.begin(), draws.begin() + draws.size() / 2, draws.end());
    const auto n = static_cast<double>(draws.size());
    state.counters["frame_median_us"] = draws[draws.size() / 2] * 1e6;
    state.counters["zombies"] = activeSum / n;
    state.counters["draws"] = drawSum / n;
}
BENCHMARK(BM_DrawLevelFrame)
    ->Arg(0)
    ->Arg(70)
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
