#pragma once
// Frozenable: a timed freeze (from the freeze skill). It holds the target through a zeroed body
// velocity and a disabled animator; the target's own behaviour keeps running. A frozen target
// takes no further freeze damage and its freeze is not extended.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class Health;

struct FrozenableConfig {
    engine::SceneRef<engine::ParticleEffect> OnFrozen;
    std::vector<engine::SceneRef<engine::CapsuleCollider>> m_capsuleColliders;  // read by nothing
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(FrozenableConfig, OnFrozen, m_capsuleColliders)
};

class Frozenable : public engine::Component, public FrozenableConfig {
public:
    using Config = FrozenableConfig;

    bool IsFrozenig = false;

    void Awake() override;
    void OnDisable() override;

    void InflictStartFrozening(float damage, float frozenTime, engine::GameObject* damageSource);

private:
    engine::Routine Freeze(float frozenTime);

    engine::Ref<Health> m_health;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::Animator> m_animator;
    // What the running freeze took away, given back when it ends or the object is put away.
    glm::vec3 m_savedVelocity{0.0f};
    bool m_savedAnimatorEnabled = true;
};

}  // namespace game
