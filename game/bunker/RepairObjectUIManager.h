#pragma once
// The button that offers to repair a bunker wall. Walls cannot be repaired yet: the button only
// shows and hides.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "game/core/Singleton.h"

namespace game {

struct RepairObjectUIManagerConfig {
    engine::SceneRef<engine::GameObject> wallToRepair;
    engine::SceneRef<engine::GameObject> RepairButtonUI;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RepairObjectUIManagerConfig, wallToRepair, RepairButtonUI)
};

class RepairObjectUIManager : public SimpleSceneSingleton<RepairObjectUIManager>,
                              public RepairObjectUIManagerConfig {
public:
    using Config = RepairObjectUIManagerConfig;

    void ShowRepairButton() {
        if (RepairButtonUI)
            RepairButtonUI->SetActive(true);
    }
    void HideRepairButton() {
        if (RepairButtonUI)
            RepairButtonUI->SetActive(false);
    }
    void RepairWall() {}
};

}  // namespace game
