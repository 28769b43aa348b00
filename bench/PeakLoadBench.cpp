// A level frame at peak load, on the shipped content: the last level in play, the soldier alive
// and firing, N living zombies of all six kinds spread over the arena and about 300 projectiles in
// flight. Zombies that die come back at a fresh spawn point and spent projectiles are fired again
// from the soldier, so the scene stays at N zombies for the whole run. The time measured is
// eng->Frame alone; topping the scene up between frames is not counted.
//
// Counters: frame_median_us is the median of the measured frames of one run, us_per_zombie that
// median over N, zombies the mean number alive (dying ones included, as the enemy registry counts
// them) and projectiles the mean number of the extra projectiles in flight, both at the start of a
// frame (the soldier's own shots come on top), shooting the share of frames in which the soldier
// was in his shooting state, pairs_per_zombie the colliders in touch after a step over N (how
// crowded the arena is: each pair costs the narrowphase, the solver and event delivery). Run with
//   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Boot.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/combat/ProjectileBase.h"
#include "game/combat/WeaponControl.h"
#include "game/core/GameManager.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/PoolManager.h"
#include "game/enemies/WaveSpawnerManager.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
// The last level: every zombie kind is pooled there, the gun-carrying one included.
constexpr int kLevel = 10;
constexpr int kProjectiles = 300;
constexpr float kProjectileSpeed = 30.0f;  // metres per second, the rifle's
// Frames of play before measuring, so the zombies have closed in and the first deaths and
// respawns are under way.
constexpr int kWarmUpFrames = 60 * 5;
constexpr int kMeasuredFrames = 60 * 10;

constexpr std::array<const char*, 6> kZombieKinds = {
    "templates/zombies/stupid_zombie.json",  "templates/zombies/acceleration_zombie.json",
    "templates/zombies/poison_zombie.json",  "templates/zombies/explosion_zombie.json",
    "templates/zombies/soldier_zombie.json", "templates/zombies/giant_zombie.json",
};
constexpr const char* kProjectile = "templates/projectiles/bullet_ak47.json";

bool InLobby() {
    auto* gm = game::GameManager::Instance();
    return gm && !gm->IsLevelLoading && gm->GetLevelManager() &&
           gm->GameStateController()->CurrentGameState == game::GameState::LOBBY;
}

bool InGame() {
    auto* gm = game::GameManager::Instance();
    return gm && gm->GameStateController()->CurrentGameState == game::GameState::IN_GAME;
}

class PeakScene {
    struct Copy {
        engine::Ref<engine::GameObject> copy;
        float height = 0;  // the template's own height above the ground, metres
    };

public:
    // Empty when the scene could be built; otherwise what went wrong.
    std::string Build(int zombies) {
        game::BootOptions options;
        options.assetsDir = ZD_SOURCE_ASSETS_DIR;
        m_engine = game::Boot(std::move(options)).engine;
        if (!Run(600, InLobby))
            return "the lobby never came up";
        game::GameManager::Instance()->ChangeLevel(kLevel);
        if (!Run(600, InLobby))
            return "level " + std::to_string(kLevel) + " never registered";

        game::GameManager::Instance()->StartLevel();
        engine::Input::Current()->FeedPrimaryButton(true);
        m_engine->Frame(kStep);
        engine::Input::Current()->FeedPrimaryButton(false);
        m_engine->Frame(kStep);
        if (!InGame())
            return "the game is not in play after the first touch";

        game::PlayerStateMachine* soldier = game::PlayerStateMachine::Instance();
        if (soldier == nullptr || !soldier->m_health)
            return "no soldier with a health";
        soldier->m_health->Invincible = true;
        m_soldier = soldier;

        game::WaveSpawnerManager* spawner = m_engine->scenes().FindObjectOfType<game::WaveSpawnerManager>();
        game::PoolManager* pool = game::PoolManager::instance();
        if (spawner == nullptr || pool == nullptr || game::AIManager::Instance() == nullptr)
            return "the level has no wave spawner, pool or enemy registry";
        spawner->maxLivingEnemies = zombies;
        m_spawner = spawner;
        m_target = zombies;

        // Copies are made under an inactive holder, like the pool's: a zombie must not join the
        // registry (and announce a spawn and a death) merely because it was made.
        m_holder = pool->gameObject().scene()->CreateGameObject("PeakLoadCopies");
        m_holder->SetActive(false);
        for (std::size_t i = 0; i < static_cast<std::size_t>(zombies); ++i) {
            if (!AddCopy(kZombieKinds[i % kZombieKinds.size()], m_zombies))
                return std::string("cannot copy ") + kZombieKinds[i % kZombieKinds.size()];
        }
        for (int i = 0; i < kProjectiles; ++i) {
            if (!AddCopy(kProjectile, m_projectiles))
                return std::string("cannot copy ") + kProjectile;
        }
        m_holder->SetActive(true);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            TopUp();
            m_engine->Frame(kStep);
        }
        return Check();
    }

    // Why the scene is no longer the one being measured, or empty.
    std::string Check() const {
        if (!InGame())
            return "the level left play";
        if (!m_soldier || m_soldier->supState == game::PlayerStateMachine::SupState::Die)
            return "the soldier died";
        if (m_engine->time().timeScale() <= 0)
            return "the game was paused";
        return {};
    }

    // Brings back dead zombies and fires spent projectiles again.
    void TopUp() {
        game::AIManager* registry = game::AIManager::Instance();
        for (auto& zombie : m_zombies) {
            if (registry->NumberOfEnemyRemaining >= m_target)
                break;
            if (zombie.copy->activeSelf())
                continue;
            std::optional<glm::vec3> at = m_spawner->GetRandomOnMap();
            if (!at)
                continue;
            at->y += zombie.height;
            zombie.copy->transform().SetPosition(*at);
            zombie.copy->SetActive(true);
        }
        game::WeaponControl* gun = m_soldier->ActiveWeapon();
        const glm::vec3 muzzle = m_soldier->transform().position() + glm::vec3(0, 1.1f, 0);
        auto& random = engine::GameRandom();
        for (auto& projectile : m_projectiles) {
            if (projectile.copy->activeSelf() || gun == nullptr)
                continue;
            const float yaw = random.Range(0.0f, 360.0f);
            projectile.copy->transform().SetPositionAndRotation(muzzle, engine::math::Euler(0, yaw, 0));
            projectile.copy->SetActive(true);
            if (auto* base = projectile.copy->GetComponent<game::ProjectileBase>())
                base->Shoot(*gun, nullptr, kProjectileSpeed);
        }
    }

    bool SoldierShooting() const {
        return m_soldier && m_soldier->subState == game::PlayerStateMachine::SubState::Shoot;
    }
    int LivingZombies() const { return game::AIManager::Instance()->NumberOfEnemyRemaining; }
    int ProjectilesInFlight() const {
        return static_cast<int>(std::count_if(m_projectiles.begin(), m_projectiles.end(),
                                              [](const Copy& p) { return p.copy->activeSelf(); }));
    }

    engine::Engine& eng() { return *m_engine; }

private:
    template <class Predicate>
    bool Run(int maxFrames, Predicate done) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            m_engine->Frame(kStep);
        return done();
    }

    // An inactive copy of the template under the holder.
    bool AddCopy(const char* path, std::vector<Copy>& into) {
        std::shared_ptr<const engine::Template> tmpl = engine::TemplateRef(path).Get();
        if (!tmpl)
            return false;
        engine::GameObject* copy = engine::Assets().Instantiate(*tmpl, &m_holder->transform());
        if (copy == nullptr)
            return false;
        copy->SetActive(false);
        into.push_back({copy, tmpl->root().position.y});
        return true;
    }

    std::unique_ptr<engine::Engine> m_engine;
    engine::Ref<game::PlayerStateMachine> m_soldier;
    engine::Ref<game::WaveSpawnerManager> m_spawner;
    engine::Ref<engine::GameObject> m_holder;
    std::vector<Copy> m_zombies;
    std::vector<Copy> m_projectiles;
    int m_target = 0;
};

void BM_PeakLoadFrame(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    PeakScene scene;
    if (std::string fault = scene.Build(zombies); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    std::vector<double> frames;
    frames.reserve(kMeasuredFrames);
    double livingSum = 0;
    double flyingSum = 0;
    double shootingFrames = 0;
    double pairsSum = 0;
    for (auto _ : state) {
        scene.TopUp();
        livingSum += scene.LivingZombies();
        flyingSum += scene.ProjectilesInFlight();
        shootingFrames += scene.SoldierShooting() ? 1 : 0;
        pairsSum += static_cast<double>(engine::PhysicsWorld::Get().PairCount());
        const auto start = std::chrono::steady_clock::now();
        scene.eng().Frame(kStep);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    if (std::string fault = scene.Check(); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    const double median = frames[frames.size() / 2] * 1e6;
    const auto n = static_cast<double>(frames.size());
    state.counters["frame_median_us"] = median;
    state.counters["us_per_zombie"] = zombies > 0 ? median / zombies : 0.0;
    state.counters["zombies"] = livingSum / n;
    state.counters["projectiles"] = flyingSum / n;
    state.counters["shooting"] = shootingFrames / n;
    state.counters["pairs_per_zombie"] = zombies > 0 ? pairsSum / n / zombies : 0.0;
}
// 0 zombies is the fixed part of the frame (level, soldier, projectiles), for the marginal cost.
BENCHMARK(BM_PeakLoadFrame)
    ->Arg(0)
    ->Arg(70)
    ->Arg(700)
    ->Arg(2000)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
