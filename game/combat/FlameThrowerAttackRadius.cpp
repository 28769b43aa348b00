/*
 * Tracks the objects of chosen layers that overlap a trigger. The list is updated before the
 * matching signal goes out, so listeners see the new state.
 */
#include "game/combat/FlameThrowerAttackRadius.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void FlameThrowerAttackRadius::OnTriggerEnter(engine::Collider& other) {
    if (!HittableLayers.Contains(other.gameObject().layer()))
        return;
    EnemiesInRadius.emplace_back(&other.transform());
    OnEnemyEnter.Emit(&other.transform());
}

void FlameThrowerAttackRadius::OnTriggerExit(engine::Collider& other) {
    if (!HittableLayers.Contains(other.gameObject().layer()))
        return;
    // Each entry event adds an element and this removes just one, so an object that entered twice
    // stays listed until its second exit.
    auto it = std::find(EnemiesInRadius.begin(), EnemiesInRadius.end(),
                        engine::Ref<engine::Transform>(&other.transform()));
    if (it != EnemiesInRadius.end())
        EnemiesInRadius.erase(it);
    OnEnemyExit.Emit(&other.transform());
}

void FlameThrowerAttackRadius::OnDisable() {
    // Moved out first, so listeners see an empty list and cannot disturb this loop by changing it.
    auto listed = std::move(EnemiesInRadius);
    EnemiesInRadius.clear();
    for (auto& t : listed) {
        if (t)
            OnEnemyExit.Emit(t.Get());
    }
}

}  // namespace game
