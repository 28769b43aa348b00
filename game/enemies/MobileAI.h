#pragma once
// Enemies and allies that walk (zombies) or fly (drones), and the base of the fixed allied tower.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/enemies/AI.h"

namespace game {

// The walking speeds, read from the kind's configuration object by this struct's own reader. A
// kind's configuration derives from this virtually, so the kind's component holds one copy,
// shared with MobileAI.
struct MobileAIConfig {
    // Turn rate towards the target, per second: the slerp factor rotationSpeed * frame time is
    // clamped to 1, so the default faces the target at once at any frame rate above 1 Hz.
    float rotationSpeed = 360.0f;
    // Playback speed of the locomotion for the kinds that use it (a multiplier of the clips'
    // root-motion speeds).
    float movingSpeed = 10.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MobileAIConfig, rotationSpeed, movingSpeed)
};

class MobileAI : public AI, public virtual MobileAIConfig {
public:
    virtual void Move(engine::Transform* target) = 0;
    virtual void Die() = 0;
};

class FlyingAI : public AI {
public:
    virtual void Fly() = 0;
};

// The allied tower's base; it takes no part in the AI registry.
class StaticAI : public engine::Component {};

}  // namespace game
