/*
 * Runs the soldier: stats, input, movement, aiming, upgrade payments and reactions to level
 * events. Awake finds his components and builds the states, OnEnable passes the stats to weapons
 * and health and subscribes to events, and OnInitLevel enters the first state. From then on
 * OnUpdate reads the joystick, steps the current state and then chooses supState and subState from
 * what the vision handler reports. Move, TurnTowardInput and Animate work on the input stored by
 * OnUpdate, so they belong after that read.
 */
#include "game/combat/PlayerStateMachine.h"

#include <limits>

#include "engine/anim/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/combat/IPlayerStats.h"
#include "game/combat/PlayerBodyCollisionHandler.h"
#include "game/combat/PlayerStates.h"
#include "game/combat/PlayerVisionCollideHandler.h"
#include "game/combat/SkinChanger.h"
#include "game/combat/WeaponControl.h"
#include "game/combat/WeaponManager.h"
#include "game/combat/WorldspaceHealthBar.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/CurrencyManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/enemies/PoolManager.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
float Dt() {
    return engine::GameTime().deltaTime();
}
}  // namespace

// ----- stats -----

const IPlayerStats* PlayerStateMachine::Stats() const {
    const auto& components = gameObject().Components();
    // Searching with dynamic_cast is repeated only when the number of components changed or the
    // cached one was destroyed; IsSet tells a destroyed component from one never found. A
    // fruitless search is remembered too, so a soldier without stats does not search on every
    // call.
    if (components.size() != m_statsSearchedComponents || (m_stats.IsSet() && !m_stats)) {
        m_stats.Reset();
        for (const auto& c : components) {
            if (dynamic_cast<const IPlayerStats*>(c.get()) != nullptr) {
                m_stats = c.get();
                break;
            }
        }
        m_statsSearchedComponents = components.size();
    }
    return m_stats ? dynamic_cast<const IPlayerStats*>(m_stats.Get()) : nullptr;
}

float PlayerStateMachine::Attack() const {
    const IPlayerStats* stats = Stats();
    return stats ? stats->GetTotalATK() : defaultAttack;
}

float PlayerStateMachine::Health() const {
    const IPlayerStats* stats = Stats();
    return stats ? stats->GetTotalHealth() : defaultHealth;
}

float PlayerStateMachine::Defense() const {
    const IPlayerStats* stats = Stats();
    return stats ? stats->GetTotalDefense() : defaultDefense;
}

// May be null, without a weapon manager or an active weapon, so callers have to check.
WeaponControl* PlayerStateMachine::ActiveWeapon() const {
    return weaponManager ? weaponManager->GetActiveWeapon() : nullptr;
}

glm::vec3 PlayerStateMachine::GetPlayerDestination() const {
    return transform().position();
}

bool PlayerStateMachine::OnAttack() const {
    return m_VisionCollide && m_VisionCollide->NearEnemies();
}

bool PlayerStateMachine::OnDefend() const {
    return m_VisionCollide && m_VisionCollide->NearAllies();
}

// ----- lifecycle -----

void PlayerStateMachine::Awake() {
    joystick = engine::Scenes().FindObjectOfType<engine::VirtualJoystick>(true);
    weaponManager = GetComponent<WeaponManager>();
    m_PlayerEquipment = GetComponent<PlayerSkinChanger>();
    characterController = GetComponent<engine::CharacterController>();
    // A currency manager assigned in the scene wins; the search only fills a gap.
    if (!m_CurrencyManager)
        m_CurrencyManager.Set(engine::Scenes().FindObjectOfType<CurrencyManager>(true));
    _states = std::make_unique<PlayerStateFactory>(*this);
}

void PlayerStateMachine::DressFromEquipment() {
    // The look picks the gun of the equipped weapon; without one the configured gun stays.
    if (m_PlayerEquipment)
        m_PlayerEquipment->Init();
    else if (weaponManager)
        weaponManager->SetActiveWeapon(weaponManager->weaponActiveId);
}

// Init comes last because it refills health to the maximum just set. Every call therefore also
// heals the soldier fully and clears his death flag. Health() is the stat total here, m_health the
// component.
void PlayerStateMachine::RefreshHealthFromStats() {
    if (!m_health)
        return;
    m_health->maxHealth = Health();
    m_health->bonusDefense = Defense();
    m_health->Init();
}

void PlayerStateMachine::OnEnable() {
    // Without the claim this object neither sets up weapons and health nor subscribes to anything.
    if (!Claim())
        return;
    if (weaponManager)
        weaponManager->Init(&gameObject(), Attack());
    RefreshHealthFromStats();
    EventManager::AddListener(this, &PlayerStateMachine::OnInitLevel, 0);
    EventManager::AddListener(this, &PlayerStateMachine::OnRevive);
    EventManager::AddListener(this, &PlayerStateMachine::OnWin);
    EventManager::AddListener(this, &PlayerStateMachine::OnStartLevel);
    EventManager::AddListener(this, &PlayerStateMachine::OnChangeEquipment);
    EventManager::AddListener(this, &PlayerStateMachine::OnUpgradeStat);
    if (m_health) {
        m_health->OnDie.Add(this, &PlayerStateMachine::OnDie);
        m_health->OnDamaged.Add(this, &PlayerStateMachine::OnDamaged);
    }
}

void PlayerStateMachine::OnDisable() {
    // The bus is cleared at every level load; leaving it here as well keeps a soldier that goes
    // away between loads from being called.
    EventManager::RemoveListener(this, &PlayerStateMachine::OnInitLevel);
    // These removals mirror the subscriptions in OnEnable; a listener added there needs its
    // counterpart here.
    EventManager::RemoveListener(this, &PlayerStateMachine::OnRevive);
    EventManager::RemoveListener(this, &PlayerStateMachine::OnWin);
    EventManager::RemoveListener(this, &PlayerStateMachine::OnStartLevel);
    EventManager::RemoveListener(this, &PlayerStateMachine::OnChangeEquipment);
    EventManager::RemoveListener(this, &PlayerStateMachine::OnUpgradeStat);
    if (m_health) {
        m_health->OnDie.Remove(this, &PlayerStateMachine::OnDie);
        m_health->OnDamaged.Remove(this, &PlayerStateMachine::OnDamaged);
    }
}

// Copies the totals into plain fields each frame. The health component is not touched here: a new
// maximum reaches it through RefreshHealthFromStats, which also refills it.
void PlayerStateMachine::Update() {
    attack = Attack();
    health = Health();
    defense = Defense();
}

// ----- stepping -----

void PlayerStateMachine::OnUpdate() {
    if (!joystick)  // the interface may load after the soldier woke
        joystick = engine::Scenes().FindObjectOfType<engine::VirtualJoystick>(true);
    m_inputX = joystick ? joystick->Horizontal() : 0.0f;
    m_inputZ = joystick ? joystick->Vertical() : 0.0f;
    if (auto state = _currentState)
        state->UpdateStates();
    // The order matters, as SwitchSubState reads the supState chosen just before. Both follow the
    // state's step, so the state sees the new values on the next update.
    SwitchSupState();
    SwitchSubState();
}

void PlayerStateMachine::SwitchSupState() {
    supState = OnAttack() ? SupState::Attack : SupState::Defend;
}

// OnStartLevel calls this without renewing supState, so the attack branch asks OnAttack again. A
// supState of Die matches neither branch and leaves subState alone.
void PlayerStateMachine::SwitchSubState() {
    if (supState == SupState::Defend)
        subState = SubState::Walk;
    else if (supState == SupState::Attack)
        subState = OnAttack() ? SubState::Shoot : SubState::Walk;
}

// Normalising drops the strength of the tilt: an input of (0, 0, 0.5) sets Vertical to 1, just as
// a full tilt does.
void PlayerStateMachine::HandleAnimation(const glm::vec3& animDir) {
    if (!animator)
        return;
    const glm::vec3 dir = engine::math::SafeNormalize(animDir);
    animator->SetFloat("Horizontal", dir.x);
    animator->SetFloat("Vertical", dir.z);
}

// On the ground a falling speed is reset to -1 rather than 0, which stops it from building up
// while he stands but still presses him down. An upward speed is left to gravity. The result goes
// back through both references, and Move reads moveDirection.y, so call this first.
void PlayerStateMachine::ApplyGravity(float& velocity, glm::vec3& moveDirection) const {
    if (characterController && characterController->isGrounded() && velocity < 0)
        velocity = -1;
    else
        velocity += kGravity * Dt();
    moveDirection.y = velocity;
}

// Only y of the argument is used; x and z are replaced by the stored input. The caller gets the
// normalised direction back, without speed or frame time applied.
void PlayerStateMachine::Move(glm::vec3& moveDirection) {
    // The vertical speed is normalised with the input: a full-tilt input on the ground moves at
    // 1/sqrt(2) of speedStat, and no input presses the soldier straight down.
    moveDirection = engine::math::SafeNormalize(glm::vec3(m_inputX, moveDirection.y, m_inputZ));
    if (characterController && characterController->isActiveAndEnabled())
        characterController->Move(moveDirection * speedStat * Dt());
    if (SoundManager* sound = SoundManager::Instance()) {
        if (m_inputX != 0 || m_inputZ != 0)
            sound->PlayFxSound(SoundManager::GameSound::Footstep);
        else
            sound->StopSound(SoundManager::GameSound::Footstep);
    }
}

void PlayerStateMachine::TurnTowardInput() {
    if (m_inputX == 0 || m_inputZ == 0)
        return;
    const glm::quat wanted = engine::math::LookRotation(glm::normalize(glm::vec3(m_inputX, 0, m_inputZ)));
    // From the wanted rotation toward the current one: within reach nothing changes, otherwise he
    // snaps to within rotateSpeed * dt of the input direction.
    transform().SetRotation(engine::math::RotateTowards(wanted, transform().rotation(), rotateSpeed * Dt()));
}

// The input is turned from world into local space, so the animation shows movement relative to
// where he faces, for example stepping backwards while he aims at an enemy.
glm::vec3 PlayerStateMachine::Animate() {
    const glm::vec3 animDir = transform().InverseTransformDirection(glm::vec3(m_inputX, 0, m_inputZ));
    HandleAnimation(animDir);
    return animDir;
}

// Picks the nearest enemy, turns toward it and pulls the trigger. Returns the target, or null when
// there is no vision handler or no enemy, in which case he neither turns nor fires.
engine::Transform* PlayerStateMachine::AimAndFire() {
    if (!m_VisionCollide)
        return nullptr;
    // Has to come before the loop, which dereferences each entry without a check.
    m_VisionCollide->RemoveDead();
    const glm::vec3 here = transform().position();
    engine::Transform* target = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& enemy : m_VisionCollide->enemies) {
        const float d = glm::distance(enemy->transform().position(), here);
        if (d < best) {  // strict: on a tie the earlier arrival wins
            best = d;
            target = &enemy->transform();
        }
    }
    if (target == nullptr)
        return nullptr;
    WeaponControl* gun = ActiveWeapon();
    // The direction is measured from the gun's aim transform if it has one, so a barrel held
    // beside the body is allowed for.
    engine::Transform* aim = gun && gun->AimDirection() ? gun->AimDirection() : &transform();
    glm::vec3 direction = target->position() - aim->position();
    // Height is dropped so that he stays upright when the target is higher or lower. If it is
    // straight above or below, nothing is left to normalise and he keeps his rotation.
    direction.y = 0;
    if (glm::length(direction) > 0) {
        // The turn is limited per frame, and the shot below does not wait for it to finish.
        transform().SetRotation(engine::math::RotateTowards(
            transform().rotation(), engine::math::LookRotation(glm::normalize(direction)),
            rotateSpeed * Dt()));
    }
    // The target goes with the trigger pull: bullets, flames and the ray ignore it, while rockets
    // arc onto it and electric charges home in on it.
    if (gun != nullptr && gun->gameObject().activeInHierarchy())
        gun->Attack(target);
    return target;
}

// Makes at most one payment per call, and only while the body handler has an active upgrade that
// may be paid for. PlayerBodyCollisionHandler calls it for each contact step.
void PlayerStateMachine::PayMoneyToUpgrade() {
    PlayerBodyCollisionHandler* body = m_bodyCollision.Get();
    if (body == nullptr || !body->canUpgradeTurrret || !body->activeTurretUpgrade)
        return;
    // The countdown runs only during calls that get this far, so it stands still while he is away
    // from an upgrade. With a reloadPaid of 0.1 and steps of 0.02 it takes about five calls to run
    // out, and the next one can pay.
    if (timeDelayCountDown > 0) {
        timeDelayCountDown -= Dt();
        return;
    }
    CurrencyManager* currency = m_CurrencyManager.Get();
    if (currency == nullptr)
        return;
    // The last coin is never spent: gold must exceed the price.
    if (PlayerDataManager::GetGold() - currency->_goldPaidPerTime <= 0)
        return;
    // The coin is only for show: without a pool or a prefab the payment still goes through, with a
    // null coin.
    PoolManager* pool = PoolManager::instance();
    engine::GameObject* coin =
        pool && currency->_goldPrefab
            ? pool->ReuseObject(currency->_goldPrefab, transform().position(), glm::quat(1, 0, 0, 0))
            : nullptr;
    if (coin != nullptr)
        coin->SetActive(true);
    currency->MoneyPaidToUpgrade(currency->_goldPaidPerTime, coin,
                                 body->_turretUpgradePosition + glm::vec3(0, 2, 0),
                                 body->activeTurretUpgrade.Get());
    // Set only after a payment, so a call refused for lack of gold is tried again on the next
    // contact without delay.
    timeDelayCountDown = reloadPaid;
}

// ----- events -----

void PlayerStateMachine::OnInitLevel(InitLevelEvent& /*evt*/) {
    // Relies on the factory built in Awake. EnterState is called by hand because no earlier state
    // hands over to this one.
    _currentState = _states->Defend();
    _currentState->EnterState();
}

void PlayerStateMachine::OnStartLevel(StartLevelEvent& /*evt*/) {
    DressFromEquipment();
    // Follows the dressing, which can change the active gun; the weapons then get their owner and
    // the attack value of this moment.
    if (weaponManager)
        weaponManager->Init(&gameObject(), Attack());
    SwitchSubState();
}

void PlayerStateMachine::OnChangeEquipment(PlayerChangeEquipmentEvent& /*evt*/) {
    DressFromEquipment();
    if (weaponManager)
        weaponManager->Init(&gameObject(), Attack());
    // New equipment can change the totals, so maximum and defence are taken over again, which
    // refills health as well.
    RefreshHealthFromStats();
}

void PlayerStateMachine::OnUpgradeStat(PlayerUpgradeStatEvent& evt) {
    const auto index = static_cast<std::size_t>(evt.upgradeType);
    // The upgrade type serves as the index, so the effects must be listed in the order of its
    // values. A type beyond the list, or an empty entry, shows nothing.
    if (index < m_UpgradeStatVFXs.size() && m_UpgradeStatVFXs[index]) {
        m_UpgradeStatVFXs[index]->Clear();
        m_UpgradeStatVFXs[index]->Play();
    }
}

void PlayerStateMachine::OnWin(LevelWinEvent& /*evt*/) {
    if (animator)
        animator->SetTrigger("isWin");
    if (m_HealthBar)
        m_HealthBar->ActiveHealthBar(false);
    // The scene may name the camera; otherwise he faces the one the player looks through.
    engine::Transform* camera = cameraTransform.Get();
    if (camera == nullptr) {
        if (engine::Camera* main = engine::Camera::Main())
            camera = &main->transform();
    }
    if (camera != nullptr) {
        glm::vec3 toCamera = camera->position() - transform().position();
        // Flattened so that he turns without leaning toward a raised camera; the length check
        // avoids normalising a zero vector when the camera is directly overhead.
        toCamera.y = 0;
        if (glm::length(toCamera) > 0)
            transform().SetForward(glm::normalize(toCamera));
    }
    // Flames and rays last until they are told to stop, and a salvo may still have shots waiting.
    if (WeaponControl* gun = ActiveWeapon())
        gun->StopAttack();
}

void PlayerStateMachine::OnDamaged(float /*amount*/, engine::GameObject* /*source*/) {
    EventManager::Broadcast(Events::PlayerDamagedEvent);
}

void PlayerStateMachine::OnDie() {
    // The callback runs first and still sees the old supState, while listeners of the broadcast
    // find it already set to Die.
    if (onDie)
        onDie();
    supState = SupState::Die;
    EventManager::Broadcast(Events::PlayerDeathEvent);
}

void PlayerStateMachine::OnRevive(PlayerReviveEvent& /*evt*/) {
    supState = SupState::Defend;
    // Until this clears the dead flag, the health component ignores hits and cannot report another
    // death.
    if (m_health)
        m_health->HandleRevive();
}

}  // namespace game
