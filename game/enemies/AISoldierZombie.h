#pragma once
// The gun-carrying zombie: it walks towards the soldier like the others, and its detection module
// (on the object or a child) picks the nearest hittable target. From the cycle after a target was
// first found, while that target is in attack range, it fires its gun at it every frame (the gun
// applies its own rate of fire); it turns towards the soldier, not towards what it shoots.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "game/combat/WeaponControl.h"
#include "game/enemies/DetectionModule.h"
#include "game/enemies/ZombieAI.h"

namespace game {

struct AISoldierZombieConfig : ZombieDeathConfig {
    // The wielder's share of each bullet's damage, added to the gun's own.
    float weaponDamage = 0.0f;
    engine::SceneRef<WeaponControl> m_Weapon;
    ENGINE_DEFINE_DERIVED_CONFIG(AISoldierZombieConfig, ZombieDeathConfig, weaponDamage, m_Weapon)
};

class AISoldierZombie : public DeathClipZombieAI<AISoldierZombieConfig> {
public:
    enum class AIState { Invade = 0, Attack = 1, Die = 2 };
    AIState aiState = AIState::Invade;
    engine::Ref<DetectionModule> m_DetectionModule;

    void Awake() override;
    void Update() override;

    void Init() override;
    void UpdateState() override;

    void OnAttack();
    void OnDetectedTarget();
    void OnLostTarget();

protected:
    void OnDeath() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void SetAttacking(bool attacking);
};

}  // namespace game
