#pragma once
// PlayerBodyCollisionHandler: the soldier's body capsule. Standing in a turret upgrade zone of the
// bunker (an object tagged "Node") it pays gold into the upgrade on every contact step; the zone
// itself writes which upgrade is active.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class PlayerBodyCollisionHandler : public engine::Component {
public:
    engine::Ref<engine::Collider> m_Collider;
    // Written by the upgrade zone the soldier stands in.
    bool canUpgradeTurrret = false;
    engine::Ref<engine::Component> activeTurretUpgrade;
    glm::vec3 _turretUpgradePosition{0.0f};
    bool NearNode = false;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
