#pragma once
// DangerArea: a hazard volume that drains the soldier: a share of his current health at once when
// he enters and again every kTickSeconds while he stays.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace game {

struct DangerAreaConfig {
    float dangerLevel = 1;  // fraction of the current health taken per tick (before defence)
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(DangerAreaConfig, dangerLevel)
};

class DangerArea : public engine::Component, public DangerAreaConfig {
public:
    using Config = DangerAreaConfig;

    static constexpr float kTickSeconds = 0.5f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void KillPlayer();

private:
    engine::Routine Drain();
    engine::RoutineHandle m_drain;
};

}  // namespace game
