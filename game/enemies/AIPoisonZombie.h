#pragma once
// The poison zombie: while active it discharges poison around itself at once and then every
// kPoisonPeriod seconds, hurting every Damageable whose colliders overlap the discharge sphere
// (once per overlapping collider, trigger volumes included). The discharges go on through its death
// clip and stop only when the object is deactivated.
#include <nlohmann/json.hpp>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "game/core/LayerMask.h"
#include "game/enemies/ZombieAI.h"

namespace game {

struct AIPoisonZombieConfig : ZombieDeathConfig {
    float damage = 0.0f;  // per discharge and overlapping collider
    float range = 0.0f;   // metres, radius of the discharge
    LayerMask damageLayer;
    engine::SceneRef<engine::ParticleEffect> poisonVFX;
    ENGINE_DEFINE_DERIVED_CONFIG(AIPoisonZombieConfig, ZombieDeathConfig, damage, range, damageLayer,
                                 poisonVFX)
};

class AIPoisonZombie : public DeathClipZombieAI<AIPoisonZombieConfig> {
public:
    enum class AIState { Invade = 0, Die = 1 };
    AIState aiState = AIState::Invade;

    static constexpr float kPoisonPeriod = 0.5f;  // seconds between two discharges

    void Init() override;
    void UpdateState() override;
    void DischargePoison();

protected:
    void OnDeath() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Routine RepeatPoison();
    engine::RoutineHandle m_poisonRoutine;
};

}  // namespace game
