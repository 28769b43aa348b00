#include "game/GameModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/combat/Burnable.h"
#include "game/combat/Conductable.h"
#include "game/combat/DamageArea.h"
#include "game/combat/Damageable.h"
#include "game/combat/DangerArea.h"
#include "game/combat/FlameThrowerAttackRadius.h"
#include "game/combat/Frozenable.h"
#include "game/combat/Guns.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerBodyCollisionHandler.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/combat/PlayerVisionCollideHandler.h"
#include "game/combat/ProjectileFlame.h"
#include "game/combat/ProjectileLaser.h"
#include "game/combat/Projectiles.h"
#include "game/combat/WeaponManager.h"
#include "game/combat/WorldspaceHealthBar.h"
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
    registry.Register<Health>("Health");
    registry.Register<Damageable>("Damageable");
    registry.Register<Burnable>("Burnable");
    registry.Register<Frozenable>("Frozenable");
    registry.Register<Conductable>("Conductable");
    registry.Register<DamageArea>("DamageArea");
    registry.Register<DangerArea>("DangerArea");
    registry.Register<WorldspaceHealthBar>("WorldspaceHealthBar");
    registry.Register<PlayerStateMachine>("PlayerStateMachine");
    registry.Register<PlayerVisionCollideHandler>("PlayerVisionCollideHandler");
    registry.Register<PlayerBodyCollisionHandler>("PlayerBodyCollisionHandler");
    registry.Register<WeaponManager>("WeaponManager");
    registry.Register<NormalGun>("NormalGun");
    registry.Register<ShotGun>("ShotGun");
    registry.Register<MultipleMuzzlesGun>("MultipleMuzzlesGun");
    registry.Register<FlamethrowerGun>("FlamethrowerGun");
    registry.Register<LazerGun>("LazerGun");
    registry.Register<TeslaCoilGun>("TeslaCoilGun");
    registry.Register<ProjectileStandard>("ProjectileStandard");
    registry.Register<ProjectileRocket>("ProjectileRocket");
    registry.Register<ProjectilePlasma>("ProjectilePlasma");
    registry.Register<ProjectileConductiveBeam>("ProjectileConductiveBeam");
    registry.Register<ProjectileFlame>("ProjectileFlame");
    registry.Register<ProjectileLaser>("ProjectileLaser");
    registry.Register<FlameThrowerAttackRadius>("FlameThrowerAttackRadius");
}

}  // namespace game
