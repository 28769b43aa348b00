/*
 * Applies a blast in two passes: an overlap query collects one Damageable per Health, then each
 * collected target takes damage scaled by distance. In between, a second query on the player layer
 * decides whether to broadcast the vibration event. The sphere lies around the center passed in,
 * while distances are measured from this object's own transform.
 */
#include "game/combat/DamageArea.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/sound/SoundManager.h"

namespace game {

void DamageArea::InflictDamageInArea(float damage, const glm::vec3& center, LayerMask layers,
                                     engine::QueryTriggerInteraction interaction, engine::GameObject* owner) {
    auto& physics = engine::PhysicsWorld::Get();
    // Gathered first: a hit may kill and disable a target, which must not disturb the walk.
    std::vector<engine::Ref<Damageable>> targets;
    // Two hit colliders under one Health count once, through whichever the query returns first.
    // Targets without a Health share the null entry.
    std::vector<const Health*> seen;
    for (engine::Collider* c :
         physics.OverlapSphere(center, AreaOfEffectDistance, layers.value, interaction)) {
        auto* damageable = c->gameObject().GetComponent<Damageable>();
        if (damageable == nullptr)
            continue;
        const Health* health = damageable->gameObject().GetComponentInParent<Health>();
        if (std::find(seen.begin(), seen.end(), health) != seen.end())
            continue;
        seen.push_back(health);
        targets.emplace_back(damageable);
    }
    // An empty mask skips the query, and several player colliders still cause a single broadcast.
    if (!playerLayer.Empty() &&
        !physics.OverlapSphere(center, AreaOfEffectDistance, playerLayer.value, interaction).empty())
        EventManager::Broadcast(Events::PlayerVibratedEvent);
    const glm::vec3 origin = transform().position();
    for (auto& ref : targets) {
        Damageable* target = ref.Get();
        // An earlier hit may have removed this target, and a radius of zero must not reach the
        // division.
        if (target == nullptr || AreaOfEffectDistance <= 0)
            continue;
        // With radius 5 and damage 100, a target 2 m away takes 40, one at 5 m takes 100 and one
        // whose origin is 6 m away takes 120.
        const float d = glm::distance(target->transform().position(), origin) / AreaOfEffectDistance * damage;
        target->InflictDamage(d, true, owner);
    }
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFxSound(m_Sound);
}

}  // namespace game
