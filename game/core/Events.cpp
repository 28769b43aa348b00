/*
 * Resets the shared event payloads so values from one level do not carry into the next. Listener
 * registrations live in EventManager and stay untouched; a new event kind needs its own line here.
 */
#include "game/core/Events.h"

namespace game {

void Events::ResetStatAllEvent() {
    InitLevelEvent.ResetAll();
    FirstTouchEvent.ResetAll();
    StartLevelEvent.ResetAll();
    PlayerDamagedEvent.ResetAll();
    PlayerVibratedEvent.ResetAll();
    PlayerChangeEquipmentEvent.ResetAll();
    PlayerDeathEvent.ResetAll();
    PlayerReviveEvent.ResetAll();
    PlayerUpgradeStatEvent.ResetAll();
    PlayerCastSkillEvent.ResetAll();
    EnemyDeathEvent.ResetAll();
    EnemySpawnEvent.ResetAll();
    LevelWinEvent.ResetAll();
    NewStageStartEvent.ResetAll();
    ShowInterMidGameEvent.ResetAll();
    StartSpawnEnemyEvent.ResetAll();
}

}  // namespace game
