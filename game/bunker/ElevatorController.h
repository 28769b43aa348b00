#pragma once
// The bunker's lift. It waits at a stop until the soldier steps on, then travels one leg to the
// next stop: up to the top and back down, so three stops from the bottom go 0, 1, 2, 1, 0, 1, ...
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

struct ElevatorControllerConfig {
    std::vector<engine::SceneRef<engine::Transform>> points;  // stops, bottom first
    int startPoint = 0;                                       // index of the first stop
    float speed = 3;                                          // metres per second
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ElevatorControllerConfig, points, startPoint, speed)
};

class ElevatorController : public engine::Component, public ElevatorControllerConfig {
public:
    using Config = ElevatorControllerConfig;
    static constexpr float kArriveDistance = 0.01f;  // metres

    bool canMove = false;
    int index = 0;         // the stop it is heading for
    bool reverse = false;  // true while going down

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Whoever stands on the platform rides along with it.
    engine::Ref<engine::GameObject> m_rider;
};

}  // namespace game
