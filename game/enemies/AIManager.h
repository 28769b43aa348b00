#pragma once
// The enemy registry of a level scene. It counts the AIs and the living enemies; when the last
// enemy of a fully spawned wave leaves, it announces the next wave (NewStageStartEvent) or, after
// the last wave, the win of the level (LevelWinEvent).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace game {

class AI;

class AIManager : public SimpleSceneSingleton<AIManager> {
public:
    // The registry of the loaded level, set when it becomes active; null before that.
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<AIManager>::Instance;

    // ----- run-time state -----
    std::vector<engine::Ref<AI>> AIs;
    int NumberOfAITotal = 0;
    std::vector<engine::Ref<engine::GameObject>> Enemy;
    // Living enemies; a dying zombie counts until its death routine ends. Read by the spawner.
    int NumberOfEnemyRemaining = 0;

    void RegisterAI(AI* ai);
    void UnregisterAI(AI* ai);
    // Counts the enemy and announces the spawn (EnemySpawnEvent.enemiesSpawned goes up by one).
    void RegisterEnemy(engine::GameObject* enemy);
    // Announces the death, then applies the next-wave-or-win rule. An object that is not listed
    // is ignored with a warning: counting it would drive the count below the living enemies and
    // could end a wave that still has zombies.
    void UnRegisterEnemy(engine::GameObject* enemy);
    // The next-wave-or-win rule on its own: when no enemy is left and the current wave has spawned
    // everything, broadcasts LevelWinEvent after the last wave and NewStageStartEvent otherwise.
    // Returns whether it broadcast. Also used by the spawner when a wave ends with nothing alive.
    bool CheckStageCleared();
};

}  // namespace game
