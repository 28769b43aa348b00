#pragma once
// One storey of the bunker. Its trigger volume covers the floor; while the soldier stands in it
// the ceilings above are hidden so the camera sees him.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

struct FloorControllerConfig {
    int floorIndex = 0;  // 0 = ground floor
    std::vector<engine::SceneRef<engine::GameObject>> m_Ceiling;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(FloorControllerConfig, floorIndex, m_Ceiling)
};

class FloorController : public engine::Component, public FloorControllerConfig {
public:
    using Config = FloorControllerConfig;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void ShowCeiling(bool show);
};

}  // namespace game
