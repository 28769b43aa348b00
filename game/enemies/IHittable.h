#pragma once
// What the enemy side needs to know of something that can be hurt, without depending on how
// health and damage are built. The combat layer's damage receiver implements it; a target whose
// component is disabled or reports IsDead() is no longer worth aiming at.
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"

namespace game {

class IHittable {
public:
    virtual ~IHittable() = default;
    // True once the owner has died (and until it is revived or reused from a pool).
    virtual bool IsDead() const = 0;
    // Raised once when the owner dies.
    virtual engine::Signal<>& OnDeath() = 0;
    // Damage of `fraction` (0..1) of the owner's maximum health, from `source`.
    virtual void InflictPercentHealthDamage(float fraction, bool isExplosionDamage,
                                            engine::GameObject* source) = 0;
};

}  // namespace game
