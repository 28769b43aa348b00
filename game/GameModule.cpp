/*
 * Ties the game's component classes to the strings that scenes and templates use to name them, and
 * gives the engine's text table a way to ask for the current language. Both land in state shared
 * by the whole process, not in an engine object, so Boot can call this before it creates the
 * engine. That order also fills the registry before the start-up scene is queued. Apart from
 * UICanvasPlain, which goes by "UICanvas", a string repeats the class name letter for letter. A
 * new component needs its header among the includes and a line in the list.
 */
#include "game/GameModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/TextTable.h"
#include "game/bunker/BunkerCameraTarget.h"
#include "game/bunker/BunkerEntry.h"
#include "game/bunker/BunkerManager.h"
#include "game/bunker/ElevatorController.h"
#include "game/bunker/FloorController.h"
#include "game/bunker/RepairObjectUIManager.h"
#include "game/bunker/TurretBuild.h"
#include "game/bunker/TurretUpgrade.h"
#include "game/bunker/TycoonManager.h"
#include "game/combat/Burnable.h"
#include "game/combat/CameraEffect.h"
#include "game/combat/CameraRig.h"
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
#include "game/combat/SkinChanger.h"
#include "game/combat/UpgradePlayerStatsController.h"
#include "game/combat/WeaponManager.h"
#include "game/combat/WorldspaceHealthBar.h"
#include "game/core/CommonConst.h"
#include "game/core/GameManager.h"
#include "game/core/ItemsLevelManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingStartManager.h"
#include "game/core/Singleton.h"
#include "game/core/StageSelection.h"
#include "game/data/CurrencyManager.h"
#include "game/data/MoneyUI.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/StoredPlayerStats.h"
#include "game/data/Timer.h"
#include "game/enemies/AIAccelerationZombie.h"
#include "game/enemies/AIDrone.h"
#include "game/enemies/AIExplosionZombie.h"
#include "game/enemies/AIGiantZombie.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/AIPoisonZombie.h"
#include "game/enemies/AISoldierZombie.h"
#include "game/enemies/AIStupidZombie.h"
#include "game/enemies/AITower.h"
#include "game/enemies/DetectionModule.h"
#include "game/enemies/DropItemModule.h"
#include "game/enemies/LevelNavMeshBaker.h"
#include "game/enemies/MoneyPopUp.h"
#include "game/enemies/OffScreenIndicator.h"
#include "game/enemies/PickUp.h"
#include "game/enemies/PoolManager.h"
#include "game/enemies/WaveSpawnerManager.h"
#include "game/equipment/ButtonFilter.h"
#include "game/equipment/EquipSlotManager.h"
#include "game/equipment/EquipmentChangerPreviewCharacter.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentGenerator.h"
#include "game/equipment/InventoryManager.h"
#include "game/equipment/ItemCurrentEquipment.h"
#include "game/equipment/ItemEquipment.h"
#include "game/equipment/ItemEquippedSlot.h"
#include "game/equipment/ItemMergeEquipment.h"
#include "game/equipment/ItemMergeResultEquipment.h"
#include "game/equipment/ItemMergedMaterial.h"
#include "game/equipment/ItemSkillDisplay.h"
#include "game/equipment/MergeBotManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/ResourceEquipmentPopUp.h"
#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiMergeBottomBar.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/equipment/UiPopupEquipment.h"
#include "game/equipment/UiPopupRefund.h"
#include "game/equipment/UiPopupResources.h"
#include "game/services/Add30AD.h"
#include "game/services/AddADManager.h"
#include "game/services/AppInfoItem.h"
#include "game/services/GameService.h"
#include "game/services/MoreGamePanel.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/shop/UiCurrencyShops.h"
#include "game/shop/UiDailyShop.h"
#include "game/shop/UiNotEnough.h"
#include "game/shop/UiOpenCrate.h"
#include "game/shop/UiSupplies.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/shop/UiTurretPack.h"
#include "game/skills/PlayerSkillController.h"
#include "game/skills/SkillControllers.h"
#include "game/skills/SkillEffects.h"
#include "game/skills/SkillUISystem.h"
#include "game/sound/SoundManager.h"
#include "game/sound/VibrationManager.h"
#include "game/ui/BlackBorderBanner.h"
#include "game/ui/DamagePopUpAnimation.h"
#include "game/ui/EventBubbler.h"
#include "game/ui/ForceBar.h"
#include "game/ui/ItemLootEndgame.h"
#include "game/ui/LuckyWheel.h"
#include "game/ui/MinimapIconManager.h"
#include "game/ui/NotEnoughMoneyPopUpAnimation.h"
#include "game/ui/PopUpInterStartStage.h"
#include "game/ui/PopupNoInternet.h"
#include "game/ui/PopupRateGame.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/PopupShowRewards.h"
#include "game/ui/RadarController.h"
#include "game/ui/RewardLuckyWheel.h"
#include "game/ui/Scale.h"
#include "game/ui/ShowImageAtLevel.h"
#include "game/ui/TutHand.h"
#include "game/ui/TutorialPopUp.h"
#include "game/ui/UIBillboarding.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISetting.h"
#include "game/ui/UITutNode.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLootEndgame.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiPause.h"
#include "game/ui/UiPlainScreens.h"
#include "game/ui/UiPopupUsername.h"
#include "game/ui/UiQuitLevel.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWin.h"
#include "game/ui/UnafforadablePopUp.h"
#include "game/ui/WaveProgressBar.h"
#include "game/ui/WaveUISystem.h"

namespace game {

// Only records types and callbacks; no component is created and no scene is read here. The
// language source is a function rather than a fixed string: it reads isChinesization when it is
// called, so Boot can set the flag after this returns. With the flag true it answers "zh", with
// false "en". Boot runs the whole list at each start, so a process that boots twice registers
// everything twice, and each step must bear repeating.
void RegisterGameComponents() {
    // Interface labels follow the text table's language flag.
    engine::TextTable::SetLanguageSource(
        [] { return std::string(CommonConst::Instance().isChinesization ? "zh" : "en"); });
    // This is the same shared registry that RegisterUiComponents fills, so a game component needs
    // a string that no engine component uses: "Canvas", "Image", "Text" and "Button", for example,
    // are taken there.
    auto& registry = engine::ComponentRegistry::Instance();
    // The compiler checks the type in the angle brackets but not the string beside it. A class
    // rename can leave the string as it was, and content that uses the string depends on that.
    // Change a string only together with the scenes and templates that name it.
    registry.Register<PlayerDataManager>("PlayerDataManager");
    registry.Register<CurrencyManager>("CurrencyManager");
    registry.Register<Timer>("Timer");
    registry.Register<MoneyUI>("MoneyUI");
    registry.Register<PoolManager>("PoolManager");
    // Hands over the function's address under a readable label; nothing is checked at this point.
    // Keep the label and the function in step, since the compiler does not compare them.
    registry.AddSceneCheck("waves are pooled", &PoolManager::CheckWavesArePooled);
    registry.Register<AIManager>("AIManager");
    registry.Register<DetectionModule>("DetectionModule");
    registry.Register<TycoonManager>("TycoonManager");
    registry.Register<BunkerManager>("BunkerManager");
    // No include above is called BunkerUIManager.h. The class arrives through a header with
    // another name, as do ShopTurretBuild, PlayerBuildManager, Node, Upgradeable and
    // UpgradeHandler below, so an include that seems unused may still be needed by this list.
    registry.Register<BunkerUIManager>("BunkerUIManager");
    registry.Register<FloorController>("FloorController");
    registry.Register<ElevatorController>("ElevatorController");
    registry.Register<ShopTurretBuild>("ShopTurretBuild");
    registry.Register<PlayerBuildManager>("PlayerBuildManager");
    // The string carries no namespace: game::Node is plain "Node" to content. Short names such as
    // this one, Timer, Scale or Health must therefore be unique across the engine and the game
    // together, although C++ would let two namespaces share them.
    registry.Register<Node>("Node");
    registry.Register<Upgradeable>("Upgradeable");
    registry.Register<UpgradeHandler>("UpgradeHandler");
    registry.Register<BunkerEntry>("BunkerEntry");
    registry.Register<BunkerCameraTarget>("BunkerCameraTarget");
    registry.Register<RepairObjectUIManager>("RepairObjectUIManager");
    registry.Register<AITower>("AITower");
    registry.Register<AIDrone>("AIDrone");
    registry.Register<DropItemModule>("DropItemModule");
    registry.Register<OffScreenIndicator>("OffScreenIndicator");
    // Registering a class does not bring in the classes derived from it, because C++ has no way to
    // list them. Each enemy kind that content can name therefore needs a line of its own, and so
    // do the guns and projectiles further down.
    registry.Register<AIStupidZombie>("AIStupidZombie");
    registry.Register<AIAccelerationZombie>("AIAccelerationZombie");
    registry.Register<AIPoisonZombie>("AIPoisonZombie");
    registry.Register<AIExplosionZombie>("AIExplosionZombie");
    registry.Register<AIGiantZombie>("AIGiantZombie");
    registry.Register<AISoldierZombie>("AISoldierZombie");
    registry.Register<LevelNavMeshBaker>("LevelNavMeshBaker");
    // The spelling varies within this group: MoneyPickUp, GemPickUp and ShoePickUp have a capital
    // U, HealthPickup and ShellAmmoPickup a small one. Copy the string from here when writing
    // content rather than guess it from a neighbour.
    registry.Register<MoneyPickUp>("MoneyPickUp");
    registry.Register<GemPickUp>("GemPickUp");
    registry.Register<HealthPickup>("HealthPickup");
    registry.Register<ShellAmmoPickup>("ShellAmmoPickup");
    registry.Register<ShoePickUp>("ShoePickUp");
    registry.Register<MoneyPaid>("MoneyPaid");
    registry.Register<MoneyPopUp>("MoneyPopUp");
    registry.Register<EquipmentResourcePickUp>("EquipmentResourcePickUp");
    registry.Register<ResourceEquipmentPopUp>("ResourceEquipmentPopUp");
    registry.Register<EquipmentDataManager>("EquipmentDataManager");
    registry.Register<EquipmentGenerator>("EquipmentGenerator");
    registry.Register<UiEquipmentSystemBrain>("UiEquipmentSystemBrain");
    registry.Register<UiEquipmentSystem>("UiEquipmentSystem");
    registry.Register<InventoryManager>("InventoryManager");
    registry.Register<ItemEquipment>("ItemEquipment");
    // Names in the merge group differ by little: UiMergeEquipment and ItemMergeEquipment only by
    // prefix, ItemMergedMaterial by a d that ItemMergeResultEquipment lacks. A swapped pair here
    // would still compile, because type and string are not compared.
    registry.Register<UiMergeEquipment>("UiMergeEquipment");
    registry.Register<UiMergeBottomBar>("UiMergeBottomBar");
    registry.Register<MergeTopManager>("MergeTopManager");
    registry.Register<MergeBotManager>("MergeBotManager");
    registry.Register<ButtonFilter>("ButtonFilter");
    registry.Register<ItemMergeEquipment>("ItemMergeEquipment");
    registry.Register<ItemCurrentEquipment>("ItemCurrentEquipment");
    registry.Register<ItemMergedMaterial>("ItemMergedMaterial");
    registry.Register<ItemMergeResultEquipment>("ItemMergeResultEquipment");
    registry.Register<EquipSlotManager>("EquipSlotManager");
    registry.Register<ItemEquippedSlot>("ItemEquippedSlot");
    registry.Register<UiPopupEquipment>("UiPopupEquipment");
    registry.Register<ItemSkillDisplay>("ItemSkillDisplay");
    registry.Register<UiPopupRefund>("UiPopupRefund");
    registry.Register<UiPopupResources>("UiPopupResources");
    registry.Register<ItemResource>("ItemResource");
    registry.Register<UiMiscellanies>("UiMiscellanies");
    registry.Register<EquipmentChangerPreviewCharacter>("EquipmentChangerPreviewCharacter");
    registry.Register<StoredPlayerStats>("StoredPlayerStats");
    registry.Register<SurvivorShopDataManager>("SurvivorShopDataManager");
    registry.Register<UiSurvivorShop>("UiSurvivorShop");
    registry.Register<UiNormalSupplies>("UiNormalSupplies");
    registry.Register<UiSuperSupplies>("UiSuperSupplies");
    registry.Register<UiOpenCrate>("UiOpenCrate");
    // The three crate entries from here on are distinct from UiOpenCrate above. Registering
    // UiOpenCrate alone would not make them known by name, even if its code uses them.
    registry.Register<OpenOneCrate>("OpenOneCrate");
    registry.Register<OpenMultiCrates>("OpenMultiCrates");
    registry.Register<ItemMultiCrateResult>("ItemMultiCrateResult");
    // From here the shop entries alternate between a Ui class and an Item class: UiGoldShop is
    // followed by ItemGoldShop, UiGemShop by ItemGemShop. The last two break the pattern, with
    // UiTurretPack followed by ItemTurretShop, so the second name cannot be worked out from the
    // first.
    registry.Register<UiDailyShop>("UiDailyShop");
    registry.Register<ItemDailyShop>("ItemDailyShop");
    registry.Register<UiGoldShop>("UiGoldShop");
    registry.Register<ItemGoldShop>("ItemGoldShop");
    registry.Register<UiGemShop>("UiGemShop");
    registry.Register<ItemGemShop>("ItemGemShop");
    registry.Register<UiTurretPack>("UiTurretPack");
    registry.Register<ItemTurretShop>("ItemTurretShop");
    registry.Register<UiNotEnough>("UiNotEnough");
    registry.Register<WaveSpawnerManager>("WaveSpawnerManager");
    registry.Register<WaveProgressBar>("WaveProgressBar");
    registry.Register<WaveUISystem>("WaveUISystem");
    registry.Register<GameManager>("GameManager");
    registry.Register<LevelController>("LevelController");
    registry.Register<LoadingStartManager>("LoadingStartManager");
    registry.Register<ItemsLevelManager>("ItemsLevelManager");
    registry.Register<StageSelection>("StageSelection");
    registry.Register<DontDestroyOnLoader>("DontDestroyOnLoader");
    // The one entry whose string differs from its class: content that says "UICanvas" gets a
    // UICanvasPlain. Making the two alike would break that content. UICanvasPopup on the next line
    // keeps its full class name, so the two strings do not follow one rule.
    registry.Register<UICanvasPlain>("UICanvas");
    registry.Register<UICanvasPopup>("UICanvasPopup");
    // Both Ui and UI occur as prefixes: UiController and UiPause, but UIManager, UITutNode and
    // UISetting. C++ treats the two forms as different names, so match the case of the class
    // exactly in the string as well.
    registry.Register<UiController>("UiController");
    registry.Register<UiMainLobby>("UiMainLobby");
    registry.Register<UiTop>("UiTop");
    registry.Register<UiStage>("UiStage");
    registry.Register<UiLoading>("UiLoading");
    registry.Register<UiWin>("UiWin");
    registry.Register<ForceBar>("ForceBar");
    registry.Register<UiLose>("UiLose");
    registry.Register<PopupRateGame>("PopupRateGame");
    registry.Register<PopupShowRewards>("PopupShowRewards");
    registry.Register<PopupRewardEndGame>("PopupRewardEndGame");
    registry.Register<LuckyWheel>("LuckyWheel");
    registry.Register<RewardLuckyWheel>("RewardLuckyWheel");
    registry.Register<UiLootEndgame>("UiLootEndgame");
    registry.Register<ItemLootEndgame>("ItemLootEndgame");
    registry.Register<UiPause>("UiPause");
    registry.Register<UiQuitLevel>("UiQuitLevel");
    registry.Register<UIManager>("UIManager");
    registry.Register<DamagePopUpAnimation>("DamagePopUpAnimation");
    registry.Register<MinimapIconManager>("MinimapIconManager");
    registry.Register<NotEnoughMoneyPopUpAnimation>("NotEnoughMoneyPopUpAnimation");
    registry.Register<PopupNoInternet>("PopupNoInternet");
    registry.Register<RadarController>("RadarController");
    registry.Register<Scale>("Scale");
    registry.Register<TutHand>("TutHand");
    registry.Register<TutorialPopUp>("TutorialPopUp");
    registry.Register<UIBillboarding>("UIBillboarding");
    registry.Register<UITutNode>("UITutNode");
    // Keep this spelling in the string as in the class: content written with it would no longer
    // match a respelled entry.
    registry.Register<UnafforadablePopUp>("UnafforadablePopUp");
    registry.Register<PopUpInterStartStage>("PopUpInterStartStage");
    registry.Register<ShowImageAtLevel>("ShowImageAtLevel");
    registry.Register<EventBubbler>("EventBubbler");
    registry.Register<BlackBorderBanner>("BlackBorderBanner");
    registry.Register<AddADManager>("AddADManager");
    registry.Register<SoundManager>("SoundManager");
    registry.Register<GameService>("GameService");
    registry.Register<VibrationManager>("VibrationManager");
    registry.Register<UISetting>("UISetting");
    registry.Register<UiPopupUsername>("UiPopupUsername");
    registry.Register<Add30AD>("Add30AD");
    registry.Register<AppInfoItem>("AppInfoItem");
    registry.Register<MoreGamePanel>("MoreGamePanel");
    registry.Register<Health>("Health");
    registry.Register<Damageable>("Damageable");
    registry.Register<Burnable>("Burnable");
    registry.Register<Frozenable>("Frozenable");
    registry.Register<Conductable>("Conductable");
    registry.Register<DamageArea>("DamageArea");
    registry.Register<DangerArea>("DangerArea");
    registry.Register<WorldspaceHealthBar>("WorldspaceHealthBar");
    registry.Register<PlayerStateMachine>("PlayerStateMachine");
    registry.Register<PlayerSkinChanger>("PlayerSkinChanger");
    registry.Register<UpgradePlayerStatsController>("UpgradePlayerStatsController");
    registry.Register<PlayerVisionCollideHandler>("PlayerVisionCollideHandler");
    registry.Register<PlayerBodyCollisionHandler>("PlayerBodyCollisionHandler");
    registry.Register<CameraEffect>("CameraEffect");
    registry.Register<FollowPlayer>("FollowPlayer");
    registry.Register<LockCameraY>("LockCameraY");
    registry.Register<CameraSwitcher>("CameraSwitcher");
    registry.Register<CameraController>("CameraController");
    registry.Register<CameraRotation>("CameraRotation");
    registry.Register<WeaponManager>("WeaponManager");
    registry.Register<NormalGun>("NormalGun");
    registry.Register<ShotGun>("ShotGun");
    registry.Register<MultipleMuzzlesGun>("MultipleMuzzlesGun");
    // Flamethrower has a small t here but a capital T in FlameThrowerAttackRadius; likewise
    // LazerGun is spelled with a z and ProjectileLaser with an s. A search for one form misses the
    // other.
    registry.Register<FlamethrowerGun>("FlamethrowerGun");
    registry.Register<LazerGun>("LazerGun");
    registry.Register<TeslaCoilGun>("TeslaCoilGun");
    // A projectile kind that content names needs an entry even when a gun already refers to it in
    // code, because this list names its types one by one.
    registry.Register<ProjectileStandard>("ProjectileStandard");
    registry.Register<ProjectileRocket>("ProjectileRocket");
    registry.Register<ProjectilePlasma>("ProjectilePlasma");
    registry.Register<ProjectileConductiveBeam>("ProjectileConductiveBeam");
    registry.Register<ProjectileFlame>("ProjectileFlame");
    registry.Register<ProjectileLaser>("ProjectileLaser");
    registry.Register<FlameThrowerAttackRadius>("FlameThrowerAttackRadius");
    registry.Register<SkillUISystem>("SkillUISystem");
    registry.Register<PlayerSkillController>("PlayerSkillController");
    registry.Register<RocketSkillController>("RocketSkillController");
    registry.Register<LightningSkillController>("LightningSkillController");
    registry.Register<TornadoSkillController>("TornadoSkillController");
    registry.Register<InvincibleSkillController>("InvincibleSkillController");
    // Lightning and Tornado are separate from LightningSkillController and TornadoSkillController
    // above; the shorter string selects a different class and is not an abbreviation.
    registry.Register<Lightning>("Lightning");
    registry.Register<Tornado>("Tornado");
    // Has no Skill in its name, unlike RocketSkillController and its neighbours above, so a search
    // for SkillController does not find it. No call in this list uses the result of another, so a
    // new entry can join the group it belongs to.
    registry.Register<FreezeController>("FreezeController");
}

}  // namespace game
