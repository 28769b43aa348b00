#pragma once
// The plain zombie: it turns to face the soldier and walks in on its locomotion's root motion,
// hurts what it touches by a share of the victim's maximum health, and when killed drops its loot,
// goes inert, plays one of two death clips and leaves the pool's circulation at the clip's end
// (which is when it leaves the enemy registry, so a wave ends after the last death clip).
//
// Health is reached through the IHittable component on the same object.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/DropItemModule.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/IHittable.h"
#include "game/core/LayerMask.h"
#include "game/enemies/MobileAI.h"

namespace game {

struct AIStupidZombieConfig {
    // Layers this zombie hurts on contact.
    LayerMask _damageLayer;
    // Percent of the victim's maximum health per contact.
    float damagePercentage = 0.0f;
    engine::TemplateRef DeathVfx;
    engine::SceneRef<engine::Transform> DeathVfxSpawnPoint;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AIStupidZombieConfig, _damageLayer, damagePercentage,
                                                DeathVfx, DeathVfxSpawnPoint)
};

class AIStupidZombie : public MobileAI, public IEnemy, public AIStupidZombieConfig {
public:
    using Config = AIStupidZombieConfig;
    enum class AIState { Invade = 0, Die = 1 };

    AIState aiState = AIState::Invade;
    engine::Ref<AIManager> m_AIManager;
    engine::Ref<engine::Component> m_Health;  // implements IHittable
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    std::vector<engine::Ref<engine::Collider>> m_Collider;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<DropItemModule> m_DropItemModule;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Init() override;
    void UpdateState() override;
    void Move(engine::Transform* target) override;
    void Die() override;
    void RegisterEnemy() override;
    void UnRegisterEnemy() override;

private:
    engine::Routine PlayDeathAnimation();
    void OnDeath();
    engine::Transform* Player();
    IHittable* Hittable() const;

    engine::Ref<engine::Transform> m_Player;
};

}  // namespace game
