#include "game/skills/SkillControllers.h"

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "game/combat/Health.h"
#include "game/combat/Projectiles.h"
#include "game/enemies/PoolManager.h"
#include "game/skills/SkillEffects.h"

namespace game {

namespace {

const glm::quat kUnrotated(1.0f, 0.0f, 0.0f, 0.0f);

// The pooled copy of `prefab` at `position` with the template's own rotation, still hidden; null
// (logged by the pool) when the scene has no pool for it.
engine::GameObject* TakeFromPool(const engine::TemplateRef& prefab, const glm::vec3& position,
                                 const char* skill) {
    PoolManager* pool = PoolManager::instance();
    if (pool == nullptr) {
        engine::log::Warning("Skill {}: the scene has no object pool", skill);
        return nullptr;
    }
    std::shared_ptr<const engine::Template> tmpl = prefab.Get();
    if (!tmpl)
        return nullptr;
    return pool->ReuseObject(*tmpl, position, tmpl->root().rotation);
}

// A wait that always lets a frame pass, so a zero interval in data cannot spin a routine.
engine::WaitAwaiter WaitAtLeastAFrame(float seconds) {
    return seconds > 0 ? engine::Wait(seconds) : engine::NextFrame();
}

}  // namespace

// ----- RocketSkillController -----

void RocketSkillController::CastSkill() {
    StartRoutine(Rain());
}

engine::Routine RocketSkillController::Rain() {
    for (int wave = 0; wave < numwaves; ++wave) {
        for (int i = 0; i < rocketPerWave; ++i)
            DropRocket();
        co_await WaitAtLeastAFrame(waveInterval);
    }
}

void RocketSkillController::DropRocket() {
    const std::optional<glm::vec3> ground = RandomGroundPoint();
    if (!ground)
        return;
    PoolManager* pool = PoolManager::instance();
    if (pool == nullptr) {
        engine::log::Warning("Skill {}: the scene has no object pool", ActivatedSkillTypeName(skillType));
        return;
    }
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    engine::GameObject* rocket =
        pool->ReuseObject(rocketPrefab, *ground + glm::vec3(0.0f, rocketHeight, 0.0f), kUnrotated);
    if (rocket == nullptr)
        return;
    rocket->transform().SetRotation(engine::math::LookRotation(down, glm::vec3(0.0f, 0.0f, 1.0f)));
    if (engine::GameObject* marker =
            TakeFromPool(targetAimingVFX, *ground, ActivatedSkillTypeName(skillType))) {
        marker->SetActive(true);
        StartRoutine(HideLater(marker, FXCounter));
    }
    if (auto* projectile = rocket->GetComponent<ProjectileStandard>()) {
        projectile->Damage = rocketDamage;
        projectile->m_Velocity = down * rocketSpeed;
    } else {
        engine::log::Warning("Skill {}: '{}' has no ProjectileStandard and falls nowhere",
                             ActivatedSkillTypeName(skillType), rocketPrefab.path);
    }
    rocket->SetActive(true);
}

engine::Routine RocketSkillController::HideLater(engine::Ref<engine::GameObject> object, float seconds) {
    co_await engine::Wait(seconds);
    if (object)
        object->SetActive(false);
}

// ----- LightningSkillController -----

void LightningSkillController::CastSkill() {
    StartRoutine(Storm());
}

engine::Routine LightningSkillController::Storm() {
    const double start = engine::GameTime().time();
    // Waits end up to a hair before their time (the frame clock is a sum of steps): a storm of
    // 5 s with a wave a second must not start a sixth wave at 4.999999 s.
    constexpr double kClockSlack = 1e-6;
    while (engine::GameTime().time() - start + kClockSlack < duration) {
        for (int i = 0; i < lightingPerWave; ++i)
            Strike();
        co_await WaitAtLeastAFrame(delayBetweenBolts);
    }
}

void LightningSkillController::Strike() {
    const std::optional<glm::vec3> ground = RandomGroundPoint();
    if (!ground)
        return;
    engine::GameObject* bolt = TakeFromPool(stormFX, *ground, ActivatedSkillTypeName(skillType));
    if (bolt == nullptr)
        return;
    bolt->SetActive(true);
    // After showing it: a hidden channel plays nothing.
    if (const auto* lightning = bolt->GetComponent<Lightning>()) {
        if (engine::AudioSource* sound = lightning->m_Sound.Get())
            sound->Play();
    }
}

// ----- TornadoSkillController -----

void TornadoSkillController::CastSkill() {
    for (int i = 1; static_cast<float>(i - 1) < twistCounter; ++i) {
        const std::optional<glm::vec3> ground = RandomGroundPoint();
        if (!ground)
            continue;
        if (engine::GameObject* twist = TakeFromPool(twistPrefab, *ground, ActivatedSkillTypeName(skillType)))
            twist->SetActive(true);
    }
}

// ----- InvincibleSkillController -----

Health* InvincibleSkillController::SoldierHealth() const {
    return gameObject().GetComponentInParent<Health>();
}

void InvincibleSkillController::CastSkill() {
    Health* health = SoldierHealth();
    if (health == nullptr) {
        engine::log::Warning("Skill Invincible on '{}': no Health on it or above it", gameObject().Name());
        return;
    }
    StartRoutine(health->IEInvincibleTime(invincibleTime));
}

}  // namespace game
