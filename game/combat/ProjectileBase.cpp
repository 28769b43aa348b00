/*
 * Fills in the launch data before emitting OnShoot, because listeners read it during the call:
 * ProjectileFlame::OnLaunch, for one, takes its burn damage from initialDamage.
 */
#include "game/combat/ProjectileBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/WeaponControl.h"

namespace game {

void ProjectileBase::Shoot(WeaponControl& controller, engine::Transform* target, float speed) {
    m_owner = controller.Owner();
    InitialPosition = transform().position();
    InitialSpeed = speed;
    initialDamage = controller.ProjectileDamage();
    InheritedMuzzleVelocity = controller.MuzzleWorldVelocity;
    OnShoot.Emit(target);
}

}  // namespace game
