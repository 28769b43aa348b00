/*
 * Carries a pooled zombie through its repeated lives. Awake caches its components; each activation
 * re-enables what the last death switched off, registers the zombie and subscribes to its death,
 * and deactivation undoes the registration and the subscription. Each frame runs the kind's own
 * state step, then a watch that moves a zombie which walks without getting anywhere. At death the
 * helpers drop loot, make the body inert and play a clip whose end deactivates the object.
 */
#include "game/enemies/ZombieAI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "game/combat/Burnable.h"
#include "game/combat/Conductable.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/LayerMask.h"
#include "game/core/LevelManager.h"
#include "game/enemies/PoolManager.h"
#include "game/enemies/WaveSpawnerManager.h"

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
    // The object has been placed anew since its last life, so an old window would measure from the
    // wrong spot.
    m_watchSeconds = m_watchWalk = 0.0f;
    m_watchFrom = transform().position();
    m_stuckWindows = 0;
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
    // Paired with the Remove in OnDisable; without it each reuse would add another subscription.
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
    WatchForStuck();
}

void ZombieAI::WatchForStuck() {
    const glm::vec3 here = transform().position();
    auto restart = [&] {
        m_watchSeconds = m_watchWalk = 0.0f;
        m_watchFrom = here;
    };
    engine::Animator* animator = m_Animator.Get();
    engine::Rigidbody* body = m_Rigidbody.Get();
    engine::Transform* soldier = Player();
    glm::vec3 toSoldier = soldier ? soldier->position() - here : glm::vec3(0.0f);
    toSoldier.y = 0;
    // GoInert makes the body kinematic, which ends the watch for a dying zombie. A break in
    // walking also clears the count of failed windows, so they must follow each other directly.
    const bool walking = animator && animator->applyRootMotion && animator->isActiveAndEnabled() &&
                         !(body && body->isKinematic) && soldier &&
                         glm::length(toSoldier) > kStuckNearSoldier;
    if (!walking) {
        m_stuckWindows = 0;
        restart();
        return;
    }
    const float dt = engine::GameTime().deltaTime();
    m_watchSeconds += dt;
    // Adds up the metres the clip should have covered; negative playback speed counts as none. At
    // 1.5 m/s over a 3 s window this reaches 4.5 m, and having moved less than 0.9 m then counts
    // as stuck.
    m_watchWalk += animator->currentRootMotionSpeed() * std::max(0.0f, animator->speed) * dt;
    if (m_watchSeconds < kStuckWindow)
        return;
    glm::vec3 moved = here - m_watchFrom;
    moved.y = 0;
    // Progress is the straight line from the window's start, so pacing back and forth counts as
    // little. The 0.5 m minimum keeps a window in which the clip hardly moves from being judged.
    const bool stuck = m_watchWalk > 0.5f && glm::length(moved) < kStuckShare * m_watchWalk;
    m_stuckWindows = stuck ? m_stuckWindows + 1 : 0;
    restart();
    if (m_stuckWindows >= kStuckChecks) {
        m_stuckWindows = 0;
        RespawnStuck();
    }
}

void ZombieAI::RespawnStuck() {
    // The level's spawner knows the walkable ground and the camera's view, as for a new zombie.
    const auto spawners = engine::Scenes().FindObjectsOfType<WaveSpawnerManager>();
    std::optional<glm::vec3> point = spawners.empty() ? std::nullopt : spawners.front()->GetRandomOnMap();
    // The zombie stays where it is. Its window count was already cleared, so the next attempt
    // comes after kStuckChecks more failed windows.
    if (!point) {
        engine::log::Warning(
            "Zombie '{}' cannot get out of its spot and there is no spawn point to move it to",
            gameObject().Name());
        return;
    }
    const glm::vec3 from = transform().position();
    // The walkable surface lies a hair above the floor; the body settles onto it.
    const glm::vec3 to = *point;
    engine::log::Info("Zombie '{}' made no way for {} s at ({:.1f}, {:.1f}); moved to ({:.1f}, {:.1f})",
                      gameObject().Name(), kStuckWindow * kStuckChecks, from.x, from.z, to.x, to.z);
    transform().SetPosition(to);
    if (engine::Rigidbody* body = m_Rigidbody.Get())
        body->SetVelocity({0, 0, 0});
    ++stuckRespawns;
    // The window was restarted at the old spot; without this the jump itself would count as
    // distance walked.
    m_watchFrom = to;
}

// Only turns the zombie towards the target, in the horizontal plane, and does not change its
// position.
void ZombieAI::Move(engine::Transform* target) {
    if (target == nullptr)
        return;
    glm::vec3 direction = target->position() - transform().position();
    direction.y = 0;
    // Closer than 0.1 mm there is no usable direction to look along.
    if (glm::dot(direction, direction) < 1e-8f)
        return;
    // A share of the remaining turn: rotationSpeed 5 at 0.02 s per frame turns a tenth of it. The
    // cap at 1 keeps a long frame from turning past the target.
    const float factor = std::min(rotationSpeed * engine::GameTime().deltaTime(), 1.0f);
    transform().SetRotation(
        engine::math::Slerp(transform().rotation(), engine::math::LookRotation(direction), factor));
}

void ZombieAI::ContactDamage(engine::Collider& other, const LayerMask& layers, float percentage) {
    if (!layers.Contains(other.gameObject().layer()))
        return;
    // The percentage becomes a fraction, 25 giving 0.25. Objects without a Damageable are ignored.
    if (auto* victim = other.gameObject().GetComponent<Damageable>())
        victim->InflictPercentHealthDamage(percentage / 100.0f, false, &gameObject());
}

void ZombieAI::DropLoot() {
    if (m_DropItemModule)
        m_DropItemModule->DropItems();
}

// Whatever is switched off here must be switched on again in OnEnable, or the pooled zombie would
// come back without it.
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

// The parameters are taken by value because the routine outlives the call that started it, and
// references could dangle after the first wait.
engine::Routine ZombieAI::PlayDeathAnimation(engine::TemplateRef deathVfx,
                                             engine::Ref<engine::Transform> spawnPoint) {
    if (deathVfx) {
        engine::Transform* at = spawnPoint ? spawnPoint.Get() : &transform();
        if (PoolManager* pool = PoolManager::instance()) {
            if (engine::GameObject* vfx = pool->ReuseObject(deathVfx, at->position(), glm::quat(1, 0, 0, 0)))
                vfx->SetActive(true);
        }
    }
    // Without an animator the length stays 0, so the object is deactivated without waiting a
    // frame.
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
    // Deactivation runs OnDisable, which unregisters the zombie from the AIManager once the clip
    // has ended.
    gameObject().SetActive(false);
}

}  // namespace game
