/*
 * Dresses one minimap marker for the actor it stands for and works out where it sits on the map.
 * Enabling sets the sprite and subscribes to the actor's death; death and disabling both clear the
 * colour, and disabling also drops the subscription.
 */
#include "game/ui/MinimapIconManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

engine::GameObject* MinimapIconManager::Actor() const {
    if (engine::GameObject* owner = actor.Get())
        return owner;
    // Not the root: pooled zombies live under their pool's object.
    return &const_cast<MinimapIconManager*>(this)->gameObject();
}

bool MinimapIconManager::isPlayer() const {
    const engine::GameObject* owner = Actor();
    return owner != nullptr && owner->CompareTag("Player");
}

void MinimapIconManager::OnEnable() {
    // A pooled zombie comes back with a fresh marker: the colour cleared at its death is restored.
    if (isPlayer()) {
        sprite.color = kPlayerColor;
        sprite.scale = kPlayerScale;
    } else {
        sprite.color = color;
        sprite.scale = scale;
    }
    Health* health = actorHealth.Get();
    if (health == nullptr && Actor() != nullptr)
        health = Actor()->GetComponent<Health>();
    // The health subscribed to is kept, so OnDisable detaches from that one even if the references
    // resolve differently by then.
    m_watched = health;
    if (health != nullptr)
        health->OnDie.Add(this, &MinimapIconManager::OnActorDie);
}

void MinimapIconManager::OnDisable() {
    if (Health* health = m_watched.Get())
        health->OnDie.RemoveAll(this);
    m_watched = nullptr;
    sprite.color = glm::vec4(0.0f);
}

void MinimapIconManager::OnActorDie() {
    sprite.color = glm::vec4(0.0f);
}

glm::vec2 MinimapIconManager::MapPosition(const glm::vec3& centre, float radius) const {
    const engine::GameObject* owner = Actor();
    if (owner == nullptr || radius <= 0.0f)
        return glm::vec2(0.0f);
    const glm::vec3 at = owner->transform().position();
    glm::vec2 p{(at.x - centre.x) / radius, (at.z - centre.z) / radius};
    // Only offsets longer than one radius are shortened, which keeps their direction: with radius
    // 50, an actor 60 right and 80 up gives (1.2, 1.6), length 2, and ends at (0.6, 0.8).
    const float distance = glm::length(p);
    if (distance > 1.0f)
        p /= distance;
    return p;
}

}  // namespace game
