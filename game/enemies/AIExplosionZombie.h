#pragma once
// The exploding zombie: it blows up once, either when it walks into something on DamageLayer or
// when it is killed. Its loot drops at that moment, before the blast; the blast hurts what
// DamageArea finds on DamageLayer, hides the body, plays the impact effect and returns the zombie
// to the pool when the effect's emission ends.
#include <nlohmann/json.hpp>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "game/combat/DamageArea.h"
#include "game/core/LayerMask.h"
#include "game/enemies/ZombieAI.h"

namespace game {

struct AIExplosionZombieConfig : virtual MobileAIConfig {
    engine::SceneRef<engine::Transform> BodyTransform;
    engine::SceneRef<engine::ParticleEffect> ImpactVFX;
    float DamageExplosion = 0.0f;
    // The blast; its own radius applies. This object's DamageArea when empty.
    engine::SceneRef<game::DamageArea> DamageArea;
    LayerMask DamageLayer;
    ENGINE_DEFINE_DERIVED_CONFIG(AIExplosionZombieConfig, MobileAIConfig, BodyTransform, ImpactVFX,
                                 DamageExplosion, DamageArea, DamageLayer)
};

class AIExplosionZombie : public ZombieAI, public AIExplosionZombieConfig {
public:
    using Config = AIExplosionZombieConfig;
    enum class AIState { Invade = 0, Die = 1, Explosion = 2 };
    AIState aiState = AIState::Invade;

    void OnTriggerEnter(engine::Collider& other) override;
    void Init() override;
    void UpdateState() override;
    void Die() override;

protected:
    void OnDeath() override;

private:
    engine::Routine SelfExplosion();
    // Die can be reached by touch and by death in the same frame; one life explodes only once.
    bool m_HasExploded = false;
};

}  // namespace game
