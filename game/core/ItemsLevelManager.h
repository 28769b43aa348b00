#pragma once
// The pickups present in a level: each registers when it becomes active and leaves when it goes.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Singleton.h"

namespace game {

class ItemsLevelManager : public SimpleSceneSingleton<ItemsLevelManager> {
public:
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<ItemsLevelManager>::Instance;

    std::vector<engine::Ref<engine::Component>> ItemPickups;
    int NumberOfItem = 0;

    void RegisterItem(engine::Component* item);
    void UnRegisterItem(engine::Component* item);
};

}  // namespace game
