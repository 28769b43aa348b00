#pragma once
// The level's wave progress: one segment per wave on a fill bar, and the count of the current
// wave's zombies not yet dead. Wave k (zero-based) of N fills [k / N, (k + 1) / N] in proportion to
// its zombies spawned so far; when its last zombie has spawned the bar rests at (k + 1) / N.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"

namespace game {

struct WaveProgressBarConfig {
    // The fill image (fill 0..1); the wave markers are made as its children.
    engine::SceneRef<engine::Image> progressBar;
    // Marker of one wave.
    engine::TemplateRef zombieWavePointPrefab;
    // Text showing the zombies of the current wave not yet dead.
    engine::SceneRef<engine::Text> zombieCount;
    // Seconds the fill takes to reach a new target.
    float transitionDuration = 0.5f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WaveProgressBarConfig, progressBar, zombieWavePointPrefab,
                                                zombieCount, transitionDuration)
};

class WaveProgressBar : public engine::Component, public WaveProgressBarConfig {
public:
    using Config = WaveProgressBarConfig;

    // ----- run-time state -----
    // 1 / number of waves (0 while the level has no waves).
    float wavePointSpacing = 0.0f;
    int zombiesTotal = 0;
    int totalWaves = 0;
    float currProgress = 0.0f;
    // Waves fully spawned.
    int index = 0;
    int zombiesTotalProgress = 0;
    float targetFillAmount = 0.0f;
    engine::RoutineHandle fillTransitionCoroutine;

    // Called by the in-level interface when the level initialises.
    void OnInitLevel(InitLevelEvent& evt);
    void OnStartProgressBar();
    void OnSpawningZombies(StartSpawnEnemyEvent& evt);
    void OnZombieDeath();
    void UpdateProgressBar(EnemySpawnEvent& evt);
    void SetZombiesTotal(int quantity);

    float FillAmount() const;

private:
    engine::Routine UpdateFillAmountSmoothly(float target);
    void SetFill(float amount);
};

}  // namespace game
