#pragma once
// Enemies and allies that walk (zombies) or fly (drones), and the base of the fixed allied tower.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/enemies/AI.h"

namespace game {

class MobileAI : public AI {
public:
    // Turn rate towards the target, per second: the slerp factor rotationSpeed * frame time is
    // clamped to 1, so the default faces the target at once at any frame rate above 1 Hz.
    float rotationSpeed = 360.0f;
    // Playback speed of the locomotion for the kinds that use it.
    float movingSpeed = 10.0f;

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
