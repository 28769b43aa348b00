#pragma once
// ProjectileBase: the base of every projectile kind. A gun takes a projectile from the pool, shows
// it and calls Shoot, which copies the gun's owner and damage into it and calls every OnShoot
// listener (each kind adds its launch step when it becomes active).
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game {

class WeaponControl;

class ProjectileBase : public engine::Component {
public:
    engine::GameObject* Owner() const { return m_owner.Get(); }
    glm::vec3 InitialPosition{0.0f};
    glm::vec3 InitialDirection{0.0f};  // never written
    float InitialSpeed = 0;
    glm::vec3 InheritedMuzzleVelocity{0.0f};
    float InitialDamage() const { return initialDamage; }

    // Launch listeners; the argument is the target (null when the gun fires without one).
    engine::Signal<engine::Transform*> OnShoot;

    void Shoot(WeaponControl& controller, engine::Transform* target, float speed);

protected:
    float initialDamage = 0;
    engine::Ref<engine::GameObject> m_owner;
};

}  // namespace game
