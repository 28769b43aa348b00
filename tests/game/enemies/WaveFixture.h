#pragma once
// A small walled-off level built in code for the wave tests: a 60 m square floor baked into a
// navigation mesh, the shipped camera pose, an enemy registry, a pool of test zombies and a wave
// spawner ticked every frame as the level controller would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Camera.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/GameModule.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/PoolManager.h"
#include "game/enemies/WaveSpawnerManager.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace wave_test {

// A pooled zombie reduced to its registration: it counts while its object is active.
class TestZombie : public engine::Component {
public:
    void OnEnable() override {
        if (auto* ai = game::AIManager::Instance())
            ai->RegisterEnemy(&gameObject());
    }
    void OnDisable() override {
        if (auto* ai = game::AIManager::Instance())
            ai->UnRegisterEnemy(&gameObject());
    }
};

// Calls the spawner once per frame, as LevelController does after the first touch.
class SpawnerTicker : public engine::Component {
public:
    engine::Ref<game::WaveSpawnerManager> spawner;
    void Update() override {
        if (spawner)
            spawner->UpdateWaveSpawner();
    }
};

inline game::Wave MakeWave(int value, std::vector<std::pair<std::string, int>> enemies, float rate = 100.0f,
                           float waiting = 0.0f) {
    game::Wave w;
    w.waveValue = value;
    w.waveRate = rate;
    w.waveWaitingTime = waiting;
    for (auto& [path, cost] : enemies)
        w.enemies.push_back({engine::TemplateRef(path), cost});
    return w;
}

inline constexpr const char* kWalker = "templates/walker.json";
inline constexpr const char* kBrute = "templates/brute.json";

class WaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::EventManager::Clear();
        game::Events::ResetStatAllEvent();
        game::RegisterGameComponents();
        engine::ComponentRegistry::Instance().Register<TestZombie>("TestZombie");
        testing_support::CopyShippedLayers(dir);
        std::filesystem::create_directories(dir.path() / "templates");
        std::ofstream(dir.path() / kWalker)
            << R"({"name":"Walker","transform":{"position":[0,1,0]},"components":[{"type":"TestZombie"}]})";
        std::ofstream(dir.path() / kBrute) << R"({"name":"Brute","components":[{"type":"TestZombie"}]})";
        eng = testing_support::CreateBareEngine(dir);
        scene = &eng->scenes().CreateScene("Level");
    }
    void TearDown() override {
        game::EventManager::Clear();
        eng.reset();
    }

    // Builds the level with these waves; `withNavMesh` false leaves the level without walkable
    // ground. Runs one frame so every Start has run.
    void Build(std::vector<game::Wave> waves, bool withNavMesh = true, int poolSize = 80) {
        auto* cam = scene->CreateGameObject("Main Camera");
        cam->transform().SetPosition({0, 18, -12});
        cam->transform().SetEulerAngles({55, 0, 0});
        camera = cam->AddComponent<engine::Camera>();
        if (withNavMesh) {
            auto* floor = scene->CreateGameObject("Floor");
            floor->SetLayer(engine::Layers::NameToLayer("Ground"));
            floor->transform().SetPosition({0, -0.5f, 0});
            auto* box = floor->AddComponent<engine::BoxCollider>();
            box->size = {60, 1, 60};
            box->navigationSource = true;
        }
        ai = scene->CreateGameObject("AIManager")->AddComponent<game::AIManager>();
        pool = scene->CreateGameObject("Pool")->AddComponent<game::PoolManager>();
        pool->pool = {{engine::TemplateRef(kWalker), poolSize}, {engine::TemplateRef(kBrute), poolSize}};
        auto* spawnerObject = scene->CreateGameObject("WaveSpawner");
        spawner = spawnerObject->AddComponent<game::WaveSpawnerManager>();
        spawner->waves = std::move(waves);
        spawnerObject->AddComponent<SpawnerTicker>()->spawner = spawner;
        if (withNavMesh)
            EXPECT_TRUE(engine::NavMesh::Get().Bake(*scene));
        else
            engine::NavMesh::Get().Clear();
        eng->Frame(testing_support::kFrameStep);
        game::EventManager::Broadcast(game::Events::InitLevelEvent);
    }

    void FirstTouch() { game::EventManager::Broadcast(game::Events::FirstTouchEvent); }

    // Active zombies of the pool.
    std::vector<engine::GameObject*> Alive() const {
        std::vector<engine::GameObject*> out;
        for (auto& ref : ai->Enemy)
            if (ref)
                out.push_back(ref.Get());
        return out;
    }
    void KillAll() {
        for (auto* z : Alive())
            z->SetActive(false);
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
    game::AIManager* ai = nullptr;
    game::PoolManager* pool = nullptr;
    game::WaveSpawnerManager* spawner = nullptr;
};

}  // namespace wave_test
