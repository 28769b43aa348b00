#include "game/combat/ProjectileFlame.h"

#include "engine/core/GameObject.h"
#include "game/combat/Burnable.h"

namespace game {

void ProjectileFlame::Awake() {
    // Listened to for the whole life of the volume: the gun launches it while it is still hidden.
    OnShoot.Add(this, &ProjectileFlame::OnLaunch);
}

void ProjectileFlame::OnLaunch(engine::Transform* /*target*/) {
    BurningDPS = initialDamage;
}

void ProjectileFlame::OnTriggerEnter(engine::Collider& other) {
    if (!HittableLayers.Contains(other.gameObject().layer()))
        return;
    auto* burnable = other.gameObject().GetComponent<Burnable>();
    if (burnable == nullptr)
        return;
    burnable->BurnDuration = BurnDuration;
    burnable->InflictStartBurning(BurningDPS, Owner());
}

void ProjectileFlame::OnTriggerExit(engine::Collider& other) {
    if (!HittableLayers.Contains(other.gameObject().layer()) || !isActiveAndEnabled())
        return;
    auto* burnable = other.gameObject().GetComponent<Burnable>();
    if (burnable == nullptr)
        return;
    StartRoutine(burnable->StopBurning());
}

}  // namespace game
