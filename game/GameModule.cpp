#include "game/GameModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/data/CurrencyManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Timer.h"
#include "game/enemies/PoolManager.h"

namespace game {

void RegisterGameComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayerDataManager>("PlayerDataManager");
    registry.Register<CurrencyManager>("CurrencyManager");
    registry.Register<Timer>("Timer");
    registry.Register<PoolManager>("PoolManager");
}

}  // namespace game
