#pragma once
// ProjectileLaser: the laser gun's ray, refreshed every frame while firing. It damages the first
// object the ray meets, at most once per _timeDelayDamage seconds. No launch is made, so its
// damage has no source object.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "game/core/LayerMask.h"
#include "game/combat/ProjectileBase.h"

namespace game {

struct ProjectileLaserConfig {
    engine::SceneRef<engine::Transform> HitEffect;
    float HitOffset = 0;
    engine::SceneRef<engine::LineRenderer> Laser;
    float MainTextureLength = 1;
    float NoiseTextureLength = 1;
    std::vector<engine::SceneRef<engine::ParticleEffect>> Effects;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ProjectileLaserConfig, HitEffect, HitOffset, Laser,
                                                MainTextureLength, NoiseTextureLength, Effects)
};

class ProjectileLaser : public ProjectileBase, public ProjectileLaserConfig {
public:
    using Config = ProjectileLaserConfig;

    // Copied from the LazerGun when it starts.
    LayerMask _hittableLayer;
    LayerMask _damageLayer{0};
    float _damage = 0;
    float _timeDelayDamage = 0;
    float _maxLength = 20;

    // Texture scales of the beam's "_MainTex" (x, y) and "_Noise" (z, w), for the renderer.
    glm::vec4 Length{1.0f};
    bool LaserSaver = false;
    bool UpdateSaver = false;
    engine::Ref<engine::GameObject> targetObject;
    bool canDamage = true;

    void OnEnable() override;
    void Start() override;

    void FireLaser();
    void EnablePrepare();
    void DisablePrepare();

private:
    engine::Routine DamageCooldown();
    void PlayStoppedEffects();
};

}  // namespace game
