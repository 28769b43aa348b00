#pragma once
// PlayerStateMachine: the soldier of the loaded level. Stepped by the level controller once per
// frame while the level is undecided, it turns joystick input into movement, decides whether he
// fights (an enemy in sight) and shoots the nearest enemy, and reacts to death, revive, win,
// equipment changes and stat upgrades.
//
// A hierarchical machine: a root state (Attack, Defend, Die) holds at most one sub state (Build,
// Shoot, Walk). Each step computes the wanted kinds after updating the states, so every switch
// takes effect one step later.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/physics/CharacterController.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerBodyCollisionHandler.h"
#include "game/combat/PlayerStates.h"
#include "game/combat/PlayerVisionCollideHandler.h"
#include "game/combat/WeaponManager.h"
#include "game/combat/WorldspaceHealthBar.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelManager.h"
#include "game/core/Singleton.h"
#include "game/data/CurrencyManager.h"

namespace game {

class WeaponControl;
class IPlayerStats;
class PlayerSkinChanger;

struct PlayerStateMachineConfig {
    engine::SceneRef<CurrencyManager> m_CurrencyManager;  // found in the scene when empty
    engine::SceneRef<PlayerBodyCollisionHandler> m_bodyCollision;
    engine::SceneRef<PlayerVisionCollideHandler> m_VisionCollide;
    engine::SceneRef<engine::Animator> animator;
    // Read by others through Instance: the bunker's turret-building manager, the overlay's
    // pop-up anchor and the skill controller (their owners fill them in the scene).
    engine::SceneRef<engine::GameObject> m_BuildManager;
    engine::SceneRef<engine::Transform> m_UI;
    engine::SceneRef<engine::GameObject> m_PlayerSkillController;
    engine::SceneRef<engine::GameObject> gunKeeper;  // holds the guns; shown only in Attack
    engine::SceneRef<WorldspaceHealthBar> m_HealthBar;
    engine::SceneRef<Health> m_health;
    // Indexed by UpgradeStatType (health, defence, attack).
    std::vector<engine::SceneRef<engine::ParticleEffect>> m_UpgradeStatVFXs;
    // The camera he turns to on a win; when empty, the main camera.
    engine::SceneRef<engine::Transform> cameraTransform;
    float rotateSpeed = 720;  // degrees per second
    float speedStat = 6;      // metres per second
    float reloadPaid = 1;     // seconds between two gold payments
    // Stat totals used when no stat record sits on the soldier.
    float defaultAttack = 10;
    float defaultHealth = 200;
    float defaultDefense = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PlayerStateMachineConfig, m_CurrencyManager, m_bodyCollision,
                                                m_VisionCollide, animator, m_BuildManager, m_UI,
                                                m_PlayerSkillController, gunKeeper, m_HealthBar, m_health,
                                                m_UpgradeStatVFXs, cameraTransform, rotateSpeed, speedStat,
                                                reloadPaid, defaultAttack, defaultHealth, defaultDefense)
};

class PlayerStateMachine : public SimpleSceneSingleton<PlayerStateMachine>,
                           public PlayerStateMachineConfig,
                           public ILevelPlayer {
public:
    using Config = PlayerStateMachineConfig;

    enum class SupState { Attack = 0, Defend = 1, Die = 2 };
    enum class SubState { Build = 0, Shoot = 1, Walk = 2 };

    static constexpr float kGravity = -9.81f;  // metres per second squared

    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<PlayerStateMachine>::Instance;

    // The wanted kinds, recomputed every step.
    SupState supState = SupState::Attack;
    SubState subState = SubState::Build;
    float timeDelayCountDown = 0;
    // Copies of the stat totals, refreshed every frame.
    float attack = 0;
    float health = 0;
    float defense = 0;
    // Called on death; onRevive is never called.
    std::function<void()> onDie;
    std::function<void()> onRevive;

    // ----- properties -----
    float Attack() const;
    float Health() const;
    float Defense() const;
    float Speed() const { return speedStat; }
    float RotateSpeed() const { return rotateSpeed; }
    float InputX() const { return m_inputX; }
    float InputZ() const { return m_inputZ; }
    PlayerBaseState* CurrentState() const { return _currentState.get(); }
    engine::CharacterController* CharacterController() const { return characterController.Get(); }
    engine::Animator* Animator() const { return animator.Get(); }
    WeaponManager* GetWeaponManager() const { return weaponManager.Get(); }
    WeaponControl* ActiveWeapon() const;
    glm::vec3 GetPlayerDestination() const;

    bool OnMove() const { return m_inputX != 0 || m_inputZ != 0; }
    bool OnAttack() const;
    bool OnDefend() const;

    // ----- lifecycle -----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnUpdate() override;
    void SwitchSupState();
    void SwitchSubState();
    void HandleAnimation(const glm::vec3& animDir);

    // ----- event handlers -----
    void OnInitLevel(InitLevelEvent& evt);
    void OnStartLevel(StartLevelEvent& evt);
    void OnRevive(PlayerReviveEvent& evt);
    void OnWin(LevelWinEvent& evt);
    void OnChangeEquipment(PlayerChangeEquipmentEvent& evt);
    void OnUpgradeStat(PlayerUpgradeStatEvent& evt);
    void OnDie();
    void OnDamaged(float amount, engine::GameObject* source);

    // ----- the steps the states share -----
    void ApplyGravity(float& velocity, glm::vec3& moveDirection) const;
    void Move(glm::vec3& moveDirection);
    void TurnTowardInput();
    glm::vec3 Animate();
    // Turns to the nearest enemy in sight and pulls the trigger; returns the target, or null.
    engine::Transform* AimAndFire();
    void PayMoneyToUpgrade();

    // Used by the states.
    std::shared_ptr<PlayerBaseState> _currentState;
    std::unique_ptr<PlayerStateFactory> _states;
    engine::Ref<engine::VirtualJoystick> joystick;

private:
    const IPlayerStats* Stats() const;
    void RefreshHealthFromStats();
    void DressFromEquipment();

    // The stat record on his object, searched again only when his list of components changes
    // length or the record goes.
    mutable engine::Ref<engine::Component> m_stats;
    mutable std::size_t m_statsSearchedComponents = 0;  // list length at the last search; 0 = never
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<WeaponManager> weaponManager;
    // Dresses the soldier and picks his gun from the equipped items (on level start and on every
    // equipment change).
    engine::Ref<PlayerSkinChanger> m_PlayerEquipment;
    float m_inputX = 0;
    float m_inputZ = 0;
};

}  // namespace game
