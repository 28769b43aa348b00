/*
 * Rolls gold, coins and equipment separately and places each drop as a pooled copy at or above the
 * zombie's position. DropItems decides what falls and how many, and Spawn fetches and activates
 * the copies. An empty template, a count below 1 or a level without a pool yields no drop.
 */
#include "game/enemies/DropItemModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/enemies/PoolManager.h"

namespace game {

void DropItemModule::Spawn(const engine::TemplateRef& tmpl, int count, float raise) {
    if (!tmpl || count <= 0)
        return;
    PoolManager* pool = PoolManager::instance();
    if (pool == nullptr) {
        engine::log::Error("'{}' drops '{}' but the level has no object pool", gameObject().Name(),
                           tmpl.path);
        return;
    }
    const glm::vec3 at = transform().position() + glm::vec3(0, raise, 0);
    for (int i = 0; i < count; ++i) {
        // A null from the pool skips this one drop and the loop goes on.
        if (engine::GameObject* drop = pool->ReuseObject(tmpl, at, glm::quat(1, 0, 0, 0)))
            drop->SetActive(true);
    }
}

void DropItemModule::DropItems() {
    if (amountGold >= 1)
        Spawn(goldDrop, amountGold + 1, kDropHeight);
    auto& random = engine::GameRandom();
    if (amountCoin >= 1) {
        // Draws 1..99, so a dropRate of 50 succeeds for 1 to 49.
        const int r = random.Range(1, 100);
        if (r < dropRate)
            Spawn(coinDrop, amountCoin + 1, 0.0f);
    }
    const engine::TemplateRef* resources[] = {&weaponResource, &backpackResource, &helmetResource,
                                              &armorResource, &bootResource};
    // Draws 0..5: the first five values index the resources, and 5 drops nothing.
    const int pick = random.Range(0, 6);
    if (pick < 5)
        Spawn(*resources[pick], 1, kDropHeight);
}

}  // namespace game
