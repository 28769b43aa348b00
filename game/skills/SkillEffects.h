#pragma once
// The pooled effects the skills spawn: a lightning bolt, a tornado and a freezing burst. Each
// carries a trigger collider on its own object; what enters it on the damage layers is struck.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerMask.h"

namespace game {

class Damageable;

struct LightningConfig {
    LayerMask damageLayer;
    float damageAmount = 10;
    // Played by the storm when it shows the bolt; optional.
    engine::SceneRef<engine::AudioSource> m_Sound;
    engine::SceneRef<engine::ParticleEffect> particles;  // optional
    // Seconds the bolt stays out before it puts itself away; 0 leaves it to the pool. A bolt left
    // out after its flash would strike whatever walks into it later, unseen.
    float lifeTime = 0.6f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LightningConfig, damageLayer, damageAmount, m_Sound,
                                                particles, lifeTime)
};

// One bolt: strikes each Damageable that enters it once per showing (a zombie's body and contact
// volume both enter, the zombie is hit once).
class Lightning final : public engine::Component, public LightningConfig {
public:
    using Config = LightningConfig;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine PutAwayLater();
    std::vector<engine::Ref<Damageable>> m_struck;
};

struct TornadoConfig {
    float timeExist = 4;          // seconds from showing to hiding
    float suctionForce = 600;     // newtons toward the centre, on every listed body, every frame
    float damage = 8;             // per tick, per listed Damageable
    float damageInterval = 0.5f;  // seconds between two ticks; the first lands when shown
    LayerMask damageLayer;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TornadoConfig, timeExist, suctionForce, damage,
                                                damageInterval, damageLayer)
};

// A tornado: pulls in and damages what stands in its trigger until its life ends. Its lists hold
// one entry per collider inside (a zombie with two colliders is listed twice); it pulls each body
// and damages each Damageable once however often it is listed. The lists are emptied when it is
// hidden, so a tornado taken from the pool again starts with nothing inside.
class Tornado final : public engine::Component, public TornadoConfig {
public:
    using Config = TornadoConfig;

    std::vector<engine::Ref<engine::Rigidbody>> suctionObj;
    std::vector<engine::Ref<Damageable>> damageables;
    float timer = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine DamageTicks();
};

struct FreezeControllerConfig {
    LayerMask damageLayer;
    float damageAmount = 10;
    engine::SceneRef<engine::ParticleEffect> particles;  // optional
    // Seconds the burst stays out before it puts itself away; 0 leaves it to the pool.
    float lifeTime = 0.5f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(FreezeControllerConfig, damageLayer, damageAmount, particles,
                                                lifeTime)
};

// A freezing burst: each Frozenable that enters it takes the burst's damage once and freezes for
// kFrozenSeconds (a target already frozen takes neither).
class FreezeController final : public engine::Component, public FreezeControllerConfig {
public:
    using Config = FreezeControllerConfig;
    static constexpr float kFrozenSeconds = 10.0f;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine PutAwayLater();
};

}  // namespace game
