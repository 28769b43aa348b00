#pragma once
// The engine's tween manager, advanced once per frame after Update and the timed routines, and
// shortcuts for tweening a Transform (each linked to its object, so a destroyed object's tweens
// die with it).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class TweenSubsystem final : public Subsystem {
public:
    TweenManager tweens;
    void AfterUpdate(float scaledDelta, float unscaledDelta) override {
        tweens.Advance(scaledDelta, unscaledDelta);
    }
};

// The current engine's tween manager.
TweenManager& Tweens();

// World-space move, local move, local scale, rotation and jump of a transform (seconds).
Tween DoMove(Transform& t, const glm::vec3& end, float duration);
Tween DoLocalMove(Transform& t, const glm::vec3& end, float duration);
Tween DoScale(Transform& t, const glm::vec3& end, float duration);
Tween DoRotate(Transform& t, const glm::quat& end, float duration);
Tween DoJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration);

}  // namespace engine
