#include "game/enemies/ZombieAI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/combat/Burnable.h"
#include "game/combat/Conductable.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/LayerMask.h"
#include "game/core/LevelManager.h"
#include "game/enemies/PoolManager.h"

namespace game {

void ZombieAI::Awake() {
    m_Health = GetComponent<Health>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_OffScreenIndicator = GetComponent<OffScreenIndicator>();
    m_Collider.clear();
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>())
        m_Collider.emplace_back(c);
    m_Animator = GetComponent<engine::Animator>();
    m_Damagaeble = GetComponent<Damageable>();
    m_Burnable = GetComponent<Burnable>();
    m_Conductable = GetComponent<Conductable>();
    m_DropItemModule = GetComponent<DropItemModule>();
}

void ZombieAI::OnEnable() {
    m_AIManager = AIManager::Instance();
    Init();
    for (auto& c : m_Collider)
        if (c)
            c->SetEnabled(true);
    RegisterEnemy();
    RegisterAI();
    if (m_Rigidbody)
        m_Rigidbody->isKinematic = false;
    if (m_OffScreenIndicator)
        m_OffScreenIndicator->SetEnabled(true);
    if (m_Damagaeble)
        m_Damagaeble->SetEnabled(true);
    if (m_Burnable)
        m_Burnable->SetEnabled(true);
    if (m_Conductable)
        m_Conductable->SetEnabled(true);
    OnActivated();
    if (m_Health)
        m_Health->OnDie.Add(this, &ZombieAI::OnDeath);
}

void ZombieAI::OnDisable() {
    UnRegisterEnemy();
    UnRegisterAI();
    if (m_Health)
        m_Health->OnDie.Remove(this, &ZombieAI::OnDeath);
    OnDeactivated();
}

void ZombieAI::RegisterEnemy() {
    if (AIManager* ai = m_AIManager.Get())
        ai->RegisterEnemy(&gameObject());
}

void ZombieAI::UnRegisterEnemy() {
    if (AIManager* ai = m_AIManager.Get())
        ai->UnRegisterEnemy(&gameObject());
}

engine::Transform* ZombieAI::Player() {
    if (PlayerStateMachine* soldier = PlayerStateMachine::Instance())
        return &soldier->transform();
    // Scenes without the full soldier (tools, tests) may still offer a level player.
    if (!m_Player) {
        for (auto* c : engine::Scenes().FindObjectsOfType<engine::Component>()) {
            if (dynamic_cast<ILevelPlayer*>(c) != nullptr) {
                m_Player = &c->transform();
                break;
            }
        }
    }
    return m_Player.Get();
}

void ZombieAI::Update() {
    UpdateState();
}

void ZombieAI::Move(engine::Transform* target) {
    if (target == nullptr)
        return;
    glm::vec3 direction = target->position() - transform().position();
    direction.y = 0;
    if (glm::dot(direction, direction) < 1e-8f)
        return;
    const float factor = std::min(rotationSpeed * engine::GameTime().deltaTime(), 1.0f);
    transform().SetRotation(
        engine::math::Slerp(transform().rotation(), engine::math::LookRotation(direction), factor));
}

void ZombieAI::ContactDamage(engine::Collider& other, const LayerMask& layers, float percentage) {
    if (!layers.Contains(other.gameObject().layer()))
        return;
    if (auto* victim = other.gameObject().GetComponent<Damageable>())
        victim->InflictPercentHealthDamage(percentage / 100.0f, false, &gameObject());
}

void ZombieAI::DropLoot() {
    if (m_DropItemModule)
        m_DropItemModule->DropItems();
}

void ZombieAI::GoInert() {
    for (auto& c : m_Collider)
        if (c)
            c->SetEnabled(false);
    if (m_Damagaeble)
        m_Damagaeble->SetEnabled(false);
    if (m_Burnable)
        m_Burnable->SetEnabled(false);
    if (m_Conductable)
        m_Conductable->SetEnabled(false);
    if (m_OffScreenIndicator)
        m_OffScreenIndicator->SetEnabled(false);
    if (m_Rigidbody)
        m_Rigidbody->isKinematic = true;
}

engine::Routine ZombieAI::PlayDeathAnimation(engine::TemplateRef deathVfx,
                                             engine::Ref<engine::Transform> spawnPoint) {
    if (deathVfx) {
        engine::Transform* at = spawnPoint ? spawnPoint.Get() : &transform();
        if (PoolManager* pool = PoolManager::instance()) {
            if (engine::GameObject* vfx = pool->ReuseObject(deathVfx, at->position(), glm::quat(1, 0, 0, 0)))
                vfx->SetActive(true);
        }
    }
    float length = 0;
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->SetTrigger(engine::GameRandom().Range(0, 2) == 0 ? "Die1" : "Die2");
        length = animator->currentStateLength();
    }
    float elapsed = 0;
    while (elapsed < length) {
        co_await engine::NextFrame();
        elapsed += engine::GameTime().deltaTime();
    }
    gameObject().SetActive(false);
}

}  // namespace game
