#pragma once
// DamageArea: explosion damage to every Damageable inside a sphere, once per Health. The damage
// grows with the distance from this component's own position: nothing at the centre, the full
// damage at the rim, more beyond it for a large target with a collider inside.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"
#include "game/core/LayerMask.h"

namespace game {

struct DamageAreaConfig {
    float AreaOfEffectDistance = 5;  // metres
    LayerMask playerLayer{0};        // the soldier's layer; an explosion that reaches him shakes the phone
    std::string m_Sound;             // clip of the blast ("" = silent)
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(DamageAreaConfig, AreaOfEffectDistance, playerLayer, m_Sound)
};

class DamageArea : public engine::Component, public DamageAreaConfig {
public:
    using Config = DamageAreaConfig;

    void InflictDamageInArea(float damage, const glm::vec3& center, LayerMask layers,
                             engine::QueryTriggerInteraction interaction, engine::GameObject* owner);
};

}  // namespace game
