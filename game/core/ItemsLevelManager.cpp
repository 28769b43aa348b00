/*
 * Keeps the level's pickups in a list and NumberOfItem in step with it; an item registered twice
 * is listed twice and needs two removals.
 */
#include "game/core/ItemsLevelManager.h"

#include <algorithm>

namespace game {

void ItemsLevelManager::RegisterItem(engine::Component* item) {
    ItemPickups.emplace_back(item);
    NumberOfItem += 1;
}

void ItemsLevelManager::UnRegisterItem(engine::Component* item) {
    auto it = std::find(ItemPickups.begin(), ItemPickups.end(), engine::Ref<engine::Component>(item));
    if (it == ItemPickups.end())
        return;  // not registered: the count stays right
    ItemPickups.erase(it);
    NumberOfItem -= 1;
}

}  // namespace game
