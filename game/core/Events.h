#pragma once
// The one shared instance of every event kind. Publishers set the payload on these and
// broadcast them; no other event instances are ever made.
#include "game/core/GameEvents.h"

namespace game {

class Events {
public:
    Events() = delete;

    // Members are named like their classes, so the types are spelled with their namespace here.
    static inline ::game::InitLevelEvent InitLevelEvent;
    static inline ::game::FirstTouchEvent FirstTouchEvent;
    static inline ::game::StartLevelEvent StartLevelEvent;
    static inline ::game::PlayerDamagedEvent PlayerDamagedEvent;
    static inline ::game::PlayerVibratedEvent PlayerVibratedEvent;
    static inline ::game::PlayerChangeEquipmentEvent PlayerChangeEquipmentEvent;
    static inline ::game::PlayerDeathEvent PlayerDeathEvent;
    static inline ::game::PlayerReviveEvent PlayerReviveEvent;
    static inline ::game::PlayerUpgradeStatEvent PlayerUpgradeStatEvent;
    static inline ::game::PlayerCastSkillEvent PlayerCastSkillEvent;
    static inline ::game::EnemyDeathEvent EnemyDeathEvent;
    static inline ::game::EnemySpawnEvent EnemySpawnEvent;
    static inline ::game::LevelWinEvent LevelWinEvent;
    static inline ::game::NewStageStartEvent NewStageStartEvent;
    static inline ::game::ShowInterMidGameEvent ShowInterMidGameEvent;
    static inline ::game::StartSpawnEnemyEvent StartSpawnEnemyEvent;

    // Puts every payload back to its defaults (done at every level load).
    static void ResetStatAllEvent();
};

}  // namespace game
