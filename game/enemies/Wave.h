#pragma once
// Wave data of a level, as authored on the level's wave spawner. Checked when the level loads
// (see Validate): every wave the spawner plays can be finished.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ConfigErrors.h"
#include "engine/assets/SceneRef.h"

namespace game {

// A zombie kind a wave may buy.
struct EnemyData {
    engine::TemplateRef enemyPrefab;
    // Budget units, positive; the chance of being picked is proportional to 1 / cost.
    int cost = 1;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(EnemyData, enemyPrefab, cost)
};

struct Wave {
    // The wave's budget, spent on the record itself when the wave is generated (the last pick may
    // take it below zero). Must be positive.
    int waveValue = 0;
    // Seconds from the start of the wave to its generation.
    float waveWaitingTime = 0.0f;
    // Two spawns are 1 s + 1 / waveRate s apart. Must be positive.
    float waveRate = 1.0f;
    // At least one entry; every entry names a template (one that exists) and has a positive cost.
    std::vector<EnemyData> enemies;
    // The wave's list has been generated (run-time state, false in data).
    bool hasSpawn = false;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Wave, waveValue, waveWaitingTime, waveRate, enemies, hasSpawn)

    // The faults of this wave, its fields under `at` ("/waves/2").
    void Validate(engine::ConfigErrors& errors, const std::string& at) const;
};

}  // namespace game
