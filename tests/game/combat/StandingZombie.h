#pragma once
// The shipped plain zombie with its behaviour switched off, for measuring what the soldier's guns
// do to it: same colliders, layer, tag and damage components as in a level, its root at its feet.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/enemies/ZombieAI.h"

namespace combat_test {

struct StandingZombie {
    engine::GameObject* object = nullptr;
    game::Health* health = nullptr;
    game::Damageable* damageable = nullptr;
    float Dealt() const { return health->maxHealth - health->CurrentHealth(); }
};

// `maxHealth` large enough to outlive a measurement, small enough that a 1-point hit counts in full.
inline StandingZombie MakeStandingZombie(const glm::vec3& feet, float maxHealth = 1e5f) {
    auto tmpl = engine::Assets().LoadTemplate("templates/zombies/stupid_zombie.json");
    EXPECT_TRUE(tmpl);
    if (!tmpl)
        return {};
    engine::GameObject* zombie = engine::Assets().Instantiate(*tmpl, feet, glm::quat(1, 0, 0, 0));
    if (auto* ai = zombie->GetComponent<game::ZombieAI>())
        ai->SetEnabled(false);
    if (auto* animator = zombie->GetComponent<engine::Animator>())
        animator->SetEnabled(false);
    if (auto* body = zombie->GetComponent<engine::Rigidbody>())
        body->isKinematic = true;
    auto* health = zombie->GetComponent<game::Health>();
    health->maxHealth = maxHealth;
    health->Init();
    return {zombie, health, zombie->GetComponent<game::Damageable>()};
}

}  // namespace combat_test
