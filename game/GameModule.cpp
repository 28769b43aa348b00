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
#include "game/enemies/PoolManager.h"

namespace game {

void RegisterGameComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayerDataManager>("PlayerDataManager");
    registry.Register<CurrencyManager>("CurrencyManager");
    registry.Register<Timer>("Timer");
    registry.Register<MoneyUI>("MoneyUI");
    registry.Register<PoolManager>("PoolManager");
    registry.Register<GameManager>("GameManager");
    registry.Register<LevelController>("LevelController");
    registry.Register<LoadingStartManager>("LoadingStartManager");
    registry.Register<ItemsLevelManager>("ItemsLevelManager");
    registry.Register<StageSelection>("StageSelection");
    registry.Register<DontDestroyOnLoader>("DontDestroyOnLoader");
}

}  // namespace game
