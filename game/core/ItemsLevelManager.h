#pragma once
// The pickups present in a level: each registers when it becomes active and leaves when it goes.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class ItemsLevelManager : public engine::Component {
public:
    static ItemsLevelManager* Instance() { return s_instance.Get(); }

    std::vector<engine::Ref<engine::Component>> ItemPickups;
    int NumberOfItem = 0;

    void OnEnable() override { s_instance = this; }
    void RegisterItem(engine::Component* item);
    void UnRegisterItem(engine::Component* item);

private:
    static inline engine::Ref<ItemsLevelManager> s_instance;
};

}  // namespace game
