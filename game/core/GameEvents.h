#pragma once
// The sixteen level milestones sent over the bus. Payload fields are public and read or written
// by publishers and listeners alike; InitLevelEvent is also written back by a listener (the wave
// spawner fills wavesCount for the interface, which listens after it).
#include "game/core/GameEvent.h"

namespace game {

class InitLevelEvent final : public GameEvent {
public:
    static constexpr int wavesCountDefault = 0;
    // Number of waves of the level being initialised.
    int wavesCount = wavesCountDefault;
    void ResetAll() override { wavesCount = wavesCountDefault; }
};

class FirstTouchEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class StartLevelEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class StartSpawnEnemyEvent final : public GameEvent {
public:
    static constexpr int enemiesTotalDefault = 0;
    // Enemies queued for the current wave.
    int enemiesTotal = enemiesTotalDefault;
    void ResetAll() override { enemiesTotal = enemiesTotalDefault; }
};

class EnemySpawnEvent final : public GameEvent {
public:
    static constexpr int enemiesSpawnedTotalDefault = 0;
    // Enemies spawned so far in the current wave.
    int enemiesSpawned = enemiesSpawnedTotalDefault;
    void ResetAll() override { enemiesSpawned = enemiesSpawnedTotalDefault; }
};

class EnemyDeathEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class NewStageStartEvent final : public GameEvent {
public:
    static constexpr bool allEnemiesSpawnDefault = false;
    static constexpr int currStageDefault = 0;
    static constexpr int enemiesTotalDefault = 0;
    // The current wave has spawned all its enemies.
    bool allEnemiesSpawn = allEnemiesSpawnDefault;
    // Zero-based index of the current wave.
    int currStage = currStageDefault;
    // Enemies of the current wave.
    int enemiesTotal = enemiesTotalDefault;
    void ResetAll() override {
        allEnemiesSpawn = allEnemiesSpawnDefault;
        currStage = currStageDefault;
        enemiesTotal = enemiesTotalDefault;
    }
};

class LevelWinEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class PlayerDamagedEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class PlayerVibratedEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class PlayerDeathEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class PlayerReviveEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class PlayerUpgradeStatEvent final : public GameEvent {
public:
    // Also indexes the player's stat tables.
    enum class UpgradeStatType { Health = 0, Defense = 1, Attack = 2 };
    UpgradeStatType upgradeType = UpgradeStatType::Health;
    // The publisher sets upgradeType right before every broadcast; it has no default to restore.
    void ResetAll() override {}
};

class PlayerCastSkillEvent final : public GameEvent {
public:
    // Also keys the skill tables.
    enum class ActivatedSkillType { Rocket = 0, Meteorite = 1, Lightning = 2, Tornado = 3, Invincible = 4 };
    ActivatedSkillType skillType = ActivatedSkillType::Rocket;
    // The publisher sets skillType right before every broadcast; it has no default to restore.
    void ResetAll() override {}
};

class PlayerChangeEquipmentEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

class ShowInterMidGameEvent final : public GameEvent {
public:
    void ResetAll() override {}
};

using UpgradeStatType = PlayerUpgradeStatEvent::UpgradeStatType;
using ActivatedSkillType = PlayerCastSkillEvent::ActivatedSkillType;

}  // namespace game
