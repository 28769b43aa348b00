/*
 * Keeps a list and a count for AIs and another pair for enemies, and turns the coming and going of
 * enemies into game events. An enemy's leaving lowers the count, announces the death and then
 * tests whether the wave is over. The event objects are shared state: the wave rule reads its
 * inputs from them.
 */
#include "game/enemies/AIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/enemies/AI.h"

namespace game {

void AIManager::RegisterAI(AI* ai) {
    AIs.emplace_back(ai);
    ++NumberOfAITotal;
}

void AIManager::UnregisterAI(AI* ai) {
    auto it = std::find(AIs.begin(), AIs.end(), engine::Ref<AI>(ai));
    if (it == AIs.end())
        return;
    AIs.erase(it);
    --NumberOfAITotal;
}

void AIManager::RegisterEnemy(engine::GameObject* enemy) {
    Enemy.emplace_back(enemy);
    ++NumberOfEnemyRemaining;
    ++Events::EnemySpawnEvent.enemiesSpawned;
    EventManager::Broadcast(Events::EnemySpawnEvent);
}

void AIManager::UnRegisterEnemy(engine::GameObject* enemy) {
    auto it = std::find(Enemy.begin(), Enemy.end(), engine::Ref<engine::GameObject>(enemy));
    if (it == Enemy.end()) {
        engine::log::Warning("Enemy '{}' left the registry without having joined it; ignored",
                             enemy ? enemy->Name() : std::string("(none)"));
        return;
    }
    Enemy.erase(it);
    // The count drops before the broadcast, so death listeners already read the number still
    // alive.
    --NumberOfEnemyRemaining;
    EventManager::Broadcast(Events::EnemyDeathEvent);
    CheckStageCleared();
}

bool AIManager::CheckStageCleared() {
    if (NumberOfEnemyRemaining != 0 || !Events::NewStageStartEvent.allEnemiesSpawn)
        return false;
    // currStage counts from zero: with wavesCount 3, stage 2 is the last and wins, while stage 1
    // leads on to another wave.
    if (Events::InitLevelEvent.wavesCount == Events::NewStageStartEvent.currStage + 1)
        EventManager::Broadcast(Events::LevelWinEvent);
    else
        EventManager::Broadcast(Events::NewStageStartEvent);
    return true;
}

}  // namespace game
