#include "game/GameModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/ItemsLevelManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingStartManager.h"
#include "game/core/Singleton.h"
#include "game/core/StageSelection.h"
#include "game/data/CurrencyManager.h"
#include "game/data/MoneyUI.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Timer.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/AIStupidZombie.h"
#include "game/enemies/DetectionModule.h"
#include "game/enemies/DropItemModule.h"
#include "game/enemies/LevelNavMeshBaker.h"
#include "game/enemies/PoolManager.h"
#include "game/enemies/WaveSpawnerManager.h"
#include "game/ui/WaveProgressBar.h"
#include "game/ui/WaveUISystem.h"

namespace game {

void RegisterGameComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayerDataManager>("PlayerDataManager");
    registry.Register<CurrencyManager>("CurrencyManager");
    registry.Register<Timer>("Timer");
    registry.Register<MoneyUI>("MoneyUI");
    registry.Register<PoolManager>("PoolManager");
    registry.Register<AIManager>("AIManager");
    registry.Register<DetectionModule>("DetectionModule");
    registry.Register<DropItemModule>("DropItemModule");
    registry.Register<AIStupidZombie>("AIStupidZombie");
    registry.Register<LevelNavMeshBaker>("LevelNavMeshBaker");
    registry.Register<WaveSpawnerManager>("WaveSpawnerManager");
    registry.Register<WaveProgressBar>("WaveProgressBar");
    registry.Register<WaveUISystem>("WaveUISystem");
    registry.Register<GameManager>("GameManager");
    registry.Register<LevelController>("LevelController");
    registry.Register<LoadingStartManager>("LoadingStartManager");
    registry.Register<ItemsLevelManager>("ItemsLevelManager");
    registry.Register<StageSelection>("StageSelection");
    registry.Register<DontDestroyOnLoader>("DontDestroyOnLoader");
}

}  // namespace game
