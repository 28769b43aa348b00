#pragma once
// An allied turret. While idle its body sweeps round; once its detection module finds a hittable
// it turns to face it, tilts its gun within weaponMaxRotateAngle of level and, DetectionFireDelay
// seconds after the detection, fires through its gun every frame until the target is lost.
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "game/combat/WeaponControl.h"
#include "game/enemies/DetectionModule.h"
#include "game/enemies/MobileAI.h"

namespace game {

enum class AIState { Patrol = 0, Attack = 1 };

struct AITowerConfig {
    float OrientationSpeed = 360;     // degrees per second; the idle sweep turns at a fifth of it
    float DetectionFireDelay = 1;     // seconds from detection to the first shot
    float weaponMaxRotateAngle = 20;  // degrees the gun tilts up or down at most
    float weaponRotateSpeed = 5;      // slerp factor per second of the gun's tilt
    float damage = 0;                 // handed to the gun as the wielder's damage
    engine::SceneRef<engine::Transform> m_BodyDirection;  // the turning body (may be empty)
    engine::SceneRef<DetectionModule> m_DetectionModule;
    engine::SceneRef<WeaponControl> m_CurrentWeapon;
    std::vector<engine::SceneRef<engine::ParticleEffect>> m_TurretAttackAnim;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AITowerConfig, OrientationSpeed, DetectionFireDelay,
                                                weaponMaxRotateAngle, weaponRotateSpeed, damage,
                                                m_BodyDirection, m_DetectionModule, m_CurrentWeapon,
                                                m_TurretAttackAnim)
};

class AITower : public StaticAI, public AITowerConfig {
public:
    using Config = AITowerConfig;

    AIState AiState = AIState::Patrol;
    double m_TimeStartedDetection = -std::numeric_limits<double>::infinity();
    glm::quat m_StartWeaponRotation{1, 0, 0, 0};

    engine::GameObject* KnownDetectedTarget() const;
    // The gun pitch (degrees, 0..360, positive down) aiming along `direction`, clamped to the
    // tilt limit: at most `maxAngle` down (below 180) or up (from 360 - maxAngle).
    static float ClampedPitch(const glm::vec3& direction, float maxAngle);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void UpdateCurrentAiState();
    void OnDetectedTarget();
    void OnLostTarget();
    void RotateBodyAroundToDetect();
    void RotateBodyForwardToTarget();
    void OrientWeaponToRoot();
    void OrientWeaponTowards(engine::Transform* target);
};

}  // namespace game
