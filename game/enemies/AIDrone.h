#pragma once
// An allied drone. It drifts from one random spot near the soldier to the next, resting between
// moves, and holds its place while its detection module has a target.
#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"
#include "game/enemies/AITower.h"
#include "game/enemies/DetectionModule.h"
#include "game/enemies/MobileAI.h"

namespace game {

struct AIDroneConfig {
    float minRestTime = 1;                 // seconds of rest at a spot, at least
    float maxRestTime = 3;                 // and at most
    float speed = 10;                      // metres per second (recomputed from the owner's distance)
    float rotationSpeed = 360;             // degrees per second
    float squaredStoppingDistance = 0.3f;  // square metres: this near the spot counts as there
    float randomRadius = 25;               // metres from the soldier of a new spot
    float maxDistanceFromOwner = 30;       // metres; a spot farther than this is chosen again
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AIDroneConfig, minRestTime, maxRestTime, speed, rotationSpeed,
                                                squaredStoppingDistance, randomRadius, maxDistanceFromOwner)
};

class AIDrone : public FlyingAI, public AIDroneConfig {
public:
    using Config = AIDroneConfig;
    static constexpr float kMaxSpeed = 20;  // metres per second

    glm::vec3 target{0.0f};
    glm::quat targetRotation{1, 0, 0, 0};
    engine::Ref<engine::GameObject> owner;
    double nextMoveTime = 0;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<DetectionModule> m_DetectionModule;
    AIState aiState = AIState::Patrol;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void Init() override;
    void UpdateState() override;
    void Fly() override;
    void Attack() {}
    void RegisterOwner(engine::GameObject* newOwner) { owner = newOwner; }
    void UpdateSpeed();
    void FindNewPositionAroundOwner();
    void MoveToTarget();

private:
    void OnDetected() { aiState = AIState::Attack; }
    void OnLost() { aiState = AIState::Patrol; }
    void OnHit(const engine::ControllerColliderHit& hit);
    bool m_subscribed = false;
};

}  // namespace game
