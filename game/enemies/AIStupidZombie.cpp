#include "game/enemies/AIStupidZombie.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/core/LevelManager.h"
#include "game/enemies/DetectionModule.h"
#include "game/enemies/IHittable.h"
#include "game/enemies/PoolManager.h"

namespace game {

void AIStupidZombie::Awake() {
    m_Health = FindHittable(gameObject());
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_Collider.clear();
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>())
        m_Collider.emplace_back(c);
    m_Animator = GetComponent<engine::Animator>();
    m_DropItemModule = GetComponent<DropItemModule>();
}

IHittable* AIStupidZombie::Hittable() const {
    return dynamic_cast<IHittable*>(m_Health.Get());
}

void AIStupidZombie::OnEnable() {
    m_AIManager = AIManager::Instance();
    Init();
    for (auto& c : m_Collider)
        if (c)
            c->SetEnabled(true);
    RegisterEnemy();
    RegisterAI();
    if (m_Rigidbody)
        m_Rigidbody->isKinematic = false;
    if (m_Health)
        m_Health->SetEnabled(true);
    if (IHittable* h = Hittable())
        h->OnDeath().Add(this, &AIStupidZombie::OnDeath);
}

void AIStupidZombie::OnDisable() {
    UnRegisterEnemy();
    UnRegisterAI();
    if (IHittable* h = Hittable())
        h->OnDeath().Remove(this, &AIStupidZombie::OnDeath);
}

void AIStupidZombie::Init() {
    aiState = AIState::Invade;
}

void AIStupidZombie::RegisterEnemy() {
    if (AIManager* ai = m_AIManager.Get())
        ai->RegisterEnemy(&gameObject());
}

void AIStupidZombie::UnRegisterEnemy() {
    if (AIManager* ai = m_AIManager.Get())
        ai->UnRegisterEnemy(&gameObject());
}

engine::Transform* AIStupidZombie::Player() {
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

void AIStupidZombie::Update() {
    UpdateState();
}

void AIStupidZombie::UpdateState() {
    if (aiState == AIState::Invade)
        Move(Player());
}

void AIStupidZombie::Move(engine::Transform* target) {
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

void AIStupidZombie::OnTriggerEnter(engine::Collider& other) {
    if (!_damageLayer.Contains(other.gameObject().layer()))
        return;
    if (engine::Component* victim = FindHittable(other.gameObject()))
        dynamic_cast<IHittable*>(victim)->InflictPercentHealthDamage(damagePercentage / 100.0f, false,
                                                                     &gameObject());
}

void AIStupidZombie::OnDeath() {
    Die();
    aiState = AIState::Die;
}

void AIStupidZombie::Die() {
    if (m_DropItemModule)
        m_DropItemModule->DropItems();
    for (auto& c : m_Collider)
        if (c)
            c->SetEnabled(false);
    if (m_Health)
        m_Health->SetEnabled(false);
    if (m_Rigidbody)
        m_Rigidbody->isKinematic = true;
    if (gameObject().activeInHierarchy())
        StartRoutine(PlayDeathAnimation());
}

engine::Routine AIStupidZombie::PlayDeathAnimation() {
    if (DeathVfx) {
        engine::Transform* at = DeathVfxSpawnPoint.Get() ? DeathVfxSpawnPoint.Get() : &transform();
        if (PoolManager* pool = PoolManager::instance()) {
            if (engine::GameObject* vfx = pool->ReuseObject(DeathVfx, at->position(), glm::quat(1, 0, 0, 0)))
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
