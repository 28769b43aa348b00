/*
 * Fires one projectile for a gun: a pooled object is placed at the given position and turned along
 * the direction, activated, then its ProjectileBase is shot with this gun, the target and the
 * speed. Null means there was no pool, no object or no such component.
 */
#include "game/combat/WeaponControl.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/combat/ProjectileBase.h"
#include "game/enemies/PoolManager.h"

namespace game {

ProjectileBase* WeaponControl::Launch(const engine::TemplateRef& prefab, const glm::vec3& position,
                                      const glm::vec3& direction, engine::Transform* target, float speed) {
    PoolManager* pool = PoolManager::instance();
    if (pool == nullptr)
        return nullptr;
    engine::GameObject* bullet = pool->ReuseObject(prefab, position, engine::math::LookRotation(direction));
    if (bullet == nullptr)
        return nullptr;  // the pool logged the missing entry
    bullet->SetActive(true);
    auto* projectile = bullet->GetComponent<ProjectileBase>();
    if (projectile != nullptr)
        projectile->Shoot(*this, target, speed);
    return projectile;
}

}  // namespace game
