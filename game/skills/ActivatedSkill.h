#pragma once
// ActivatedSkill: one of the soldier's active skills, on his object or a child of it. The skill
// set (PlayerSkillController) finds it by its kind and calls CastSkill when the button row
// announces a cast. Area skills strike at random walkable points around the skill's own position.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/core/GameEvents.h"

namespace game {

// Kinds are written by name in data ("Rocket", "Meteorite", "Lightning", "Tornado", "Invincible");
// anything else is a load error that lists the names.
void from_json(const nlohmann::json& j, ActivatedSkillType& type);
void to_json(nlohmann::json& j, const ActivatedSkillType& type);
const char* ActivatedSkillTypeName(ActivatedSkillType type);

struct ActivatedSkillConfig {
    float radiusAroundPlayer = 8;  // metres around the skill's position where it strikes
    ActivatedSkillType skillType = ActivatedSkillType::Rocket;
};

class ActivatedSkill : public engine::Component {
public:
    // Draws for one random ground point before the strike is given up: without a navigation mesh
    // near the soldier no draw can succeed, and the cast must not hang the game.
    static constexpr int kGroundPointAttempts = 30;

    virtual const ActivatedSkillConfig& SkillConfig() const = 0;
    ActivatedSkillType SkillType() const { return SkillConfig().skillType; }
    float RadiusAroundPlayer() const { return SkillConfig().radiusAroundPlayer; }

    virtual void CastSkill() = 0;

    // A random point inside the sphere of radiusAroundPlayer around this object, moved to the
    // nearest walkable point within radiusAroundPlayer of it. Empty, with a warning, when
    // kGroundPointAttempts draws found no walkable point: the caller skips that strike.
    std::optional<glm::vec3> RandomGroundPoint() const;
};

// A skill with a configuration of its own derives from this with its config struct, which derives
// from ActivatedSkillConfig and lists radiusAroundPlayer and skillType among its members.
template <class Config>
class ActivatedSkillWith : public ActivatedSkill, public Config {
public:
    const ActivatedSkillConfig& SkillConfig() const override { return *this; }
};

}  // namespace game
