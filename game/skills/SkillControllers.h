#pragma once
// The four skill controllers. The rain of projectiles serves two kinds (rockets and meteorites)
// with different templates; the lightning storm and the tornadoes spawn pooled effects at random
// ground points; invincibility runs the soldier's own invincibility for a while. Every routine runs
// on its controller, so it ends when the soldier's object is put away.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Ref.h"
#include "game/skills/ActivatedSkill.h"

namespace game {

class Health;

struct RocketSkillControllerConfig : ActivatedSkillConfig {
    // A falling projectile with a ProjectileStandard (and a DamageArea for area hits); pooled.
    engine::TemplateRef rocketPrefab;
    // Ground marker shown where a projectile will land; pooled.
    engine::TemplateRef targetAimingVFX;
    float FXCounter = 1.0f;     // seconds a marker stays
    int rocketPerWave = 4;      // projectiles per wave
    int numwaves = 3;           // waves per cast
    float waveInterval = 0.5f;  // seconds between waves
    float rocketSpeed = 20;     // metres per second, straight down
    float rocketHeight = 15;    // metres above the ground point where a projectile appears
    float rocketDamage = 40;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RocketSkillControllerConfig, radiusAroundPlayer, skillType,
                                                rocketPrefab, targetAimingVFX, FXCounter, rocketPerWave,
                                                numwaves, waveInterval, rocketSpeed, rocketHeight,
                                                rocketDamage)
};

class RocketSkillController final : public ActivatedSkillWith<RocketSkillControllerConfig> {
public:
    using Config = RocketSkillControllerConfig;
    void CastSkill() override;

private:
    engine::Routine Rain();
    void DropRocket();
    engine::Routine HideLater(engine::Ref<engine::GameObject> object, float seconds);
};

struct LightningSkillControllerConfig : ActivatedSkillConfig {
    engine::TemplateRef stormFX;  // a bolt with a Lightning component; pooled
    float duration = 5;           // seconds during which waves of bolts start
    int lightingPerWave = 3;      // bolts per wave
    float delayBetweenBolts = 1;  // seconds between two waves
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LightningSkillControllerConfig, radiusAroundPlayer, skillType,
                                                stormFX, duration, lightingPerWave, delayBetweenBolts)
};

class LightningSkillController final : public ActivatedSkillWith<LightningSkillControllerConfig> {
public:
    using Config = LightningSkillControllerConfig;
    void CastSkill() override;

private:
    engine::Routine Storm();
    void Strike();
};

struct TornadoSkillControllerConfig : ActivatedSkillConfig {
    engine::TemplateRef twistPrefab;  // a Tornado; pooled
    float twistCounter = 2;           // tornadoes per cast (a fraction rounds up)
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TornadoSkillControllerConfig, radiusAroundPlayer, skillType,
                                                twistPrefab, twistCounter)
};

class TornadoSkillController final : public ActivatedSkillWith<TornadoSkillControllerConfig> {
public:
    using Config = TornadoSkillControllerConfig;
    void CastSkill() override;
};

struct InvincibleSkillControllerConfig : ActivatedSkillConfig {
    float invincibleTime = 5;  // seconds the soldier ignores damage
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(InvincibleSkillControllerConfig, radiusAroundPlayer,
                                                skillType, invincibleTime)
};

class InvincibleSkillController final : public ActivatedSkillWith<InvincibleSkillControllerConfig> {
public:
    using Config = InvincibleSkillControllerConfig;
    // The soldier's Health: on this object or its nearest parent.
    Health* SoldierHealth() const;
    void CastSkill() override;
};

}  // namespace game
