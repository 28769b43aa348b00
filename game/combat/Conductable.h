#pragma once
// Conductable: electric damage that jumps from enemy to enemy. A chain started with count N
// damages N targets in all (the first included), each with the full damage, always jumping to the
// nearest other conductive enemy within kConductRadius; two close enemies may pass the charge back
// and forth until the count runs out.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

class Damageable;

struct ConductableConfig {
    // The bolt drawn from this object to the next link; hidden between jumps.
    engine::SceneRef<engine::LineRenderer> m_LightningLine;
    engine::SceneRef<engine::ParticleEffect> m_Partical;
    std::string m_Sound;  // clip played at every link of the chain ("" = silent)
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ConductableConfig, m_LightningLine, m_Partical, m_Sound)
};

class Conductable : public engine::Component, public ConductableConfig {
public:
    using Config = ConductableConfig;

    static constexpr float kConductRadius = 20.0f;        // metres
    static constexpr float kLightningShowSeconds = 0.5f;  // the bolt's time on screen

    void Awake() override;
    void OnEnable() override;

    void InflictElectricDamage(float damage, int conductiveTime, engine::GameObject* owner);

private:
    void ConductElectricDamage(float damage, int conductiveTime, engine::GameObject* owner);
    engine::Routine HideLightningLater();

    engine::Ref<Damageable> m_Damageable;
    engine::RoutineHandle m_hideLine;
};

}  // namespace game
