#pragma once
// The level's wave spawner. Each wave spends its budget on zombie templates picked at random
// (weight 1 / cost, so cheap zombies come more often), queues them and releases them one by one
// from the object pool at random points of the navigation mesh outside the camera's view, never
// more than 70 alive at once. The level controller ticks it once per frame after the first touch;
// the enemy registry (AIManager) decides when the next wave starts.
//
// The waves are checked when the level loads (a fault fails the load naming the file and the
// field), so the spawner takes them as playable. Waves set in code are not checked: one that
// buys nothing still ends, as an empty wave, and the level goes on.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Camera.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelManager.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/Wave.h"

namespace game {

struct WaveSpawnerManagerConfig {
    // The level's waves in order.
    std::vector<Wave> waves;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WaveSpawnerManagerConfig, waves)

    // At least one wave, and every wave playable (Wave::Validate).
    void Validate(engine::ConfigErrors& errors) const;
};

class WaveSpawnerManager : public engine::Component,
                           public ILevelWaveSpawner,
                           public WaveSpawnerManagerConfig {
public:
    using Config = WaveSpawnerManagerConfig;

    // Living enemies above which spawning waits.
    static constexpr int kMaxLivingEnemies = 70;
    // Extra draws of a spawn point while the last one is in view.
    static constexpr int kSpawnPointRetries = 101;
    // Seconds every spawn waits before the wave's own 1 / waveRate gap.
    static constexpr float kSpawnGap = 1.0f;

    // ----- run-time state -----
    // The living cap in force; the game plays with kMaxLivingEnemies, load measurements raise it.
    int maxLivingEnemies = kMaxLivingEnemies;
    // Seconds until the current wave is generated; keeps falling below 0 afterwards.
    float waveWaiting = 0.0f;
    // Index of the current wave; -1 before the first.
    int currWave = -1;
    // The player's camera (the main one), whose view the spawn points avoid.
    engine::Ref<engine::Camera> camera;
    // Templates queued for the current wave.
    std::vector<engine::TemplateRef> enemiesToSpawn;
    engine::Ref<AIManager> aiManager;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // ----- bus handlers -----
    void OnInitLevel(InitLevelEvent& evt);
    void OnFirstTouch(FirstTouchEvent& evt);
    void OnNewStageStart(NewStageStartEvent& evt);

    // Once per frame from the level controller.
    void UpdateWaveSpawner() override;

    // ----- steps, public for the level tools and tests -----
    void CheckInitialEnemy();
    void GenerateEnemies();
    // The picks of the current wave, spending its waveValue.
    std::vector<EnemyData> GenerateEnemiesListAsync();
    // Weighted pick among the current wave's enemies; null when nothing can be picked.
    const EnemyData* SelectRandomEnemy();
    // A point of the navigation mesh, redrawn up to 101 times while it is in view; none without a
    // navigation mesh.
    std::optional<glm::vec3> GetRandomOnMap();
    std::optional<glm::vec3> GetRandomPointOnNavMesh();
    bool IsPointVisible(const glm::vec3& point);

private:
    engine::Routine SpawnEnemies();
    Wave* CurrentWave();
    std::string LevelName() const;

    engine::RoutineHandle m_spawnRoutine;
    bool m_warnedNoCamera = false;
};

}  // namespace game
