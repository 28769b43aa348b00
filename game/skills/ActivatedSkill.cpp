/*
 * Converts skill kinds to and from their names in data, and finds walkable strike points for area
 * skills. Both conversions use one name table, so a kind that is written out reads back as the
 * same kind.
 */
#include "game/skills/ActivatedSkill.h"

#include <array>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

namespace game {

namespace {
// A name's position is its kind's enum value, so the order must follow ActivatedSkillType; a kind
// past the end is printed as "?".
constexpr std::array<const char*, 5> kTypeNames{"Rocket", "Meteorite", "Lightning", "Tornado", "Invincible"};
}  // namespace

const char* ActivatedSkillTypeName(ActivatedSkillType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kTypeNames.size() ? kTypeNames[i] : "?";
}

void from_json(const nlohmann::json& j, ActivatedSkillType& type) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
            if (name == kTypeNames[i]) {
                type = static_cast<ActivatedSkillType>(i);
                return;
            }
        }
    }
    // Reached by values that are not strings as well as by unknown names; the match is exact, so
    // "rocket" fails too.
    throw std::runtime_error("skill kind " + j.dump() +
                             " is none of Rocket, Meteorite, Lightning, Tornado, Invincible");
}

void to_json(nlohmann::json& j, const ActivatedSkillType& type) {
    j = ActivatedSkillTypeName(type);
}

std::optional<glm::vec3> ActivatedSkill::RandomGroundPoint() const {
    const float radius = RadiusAroundPlayer();
    const glm::vec3 centre = transform().position();
    const engine::NavMesh& nav = engine::NavMesh::Get();
    auto& random = engine::GameRandom();
    for (int attempt = 0; attempt < kGroundPointAttempts; ++attempt) {
        // The draw may lie above or below the ground, and SamplePosition moves it onto the mesh.
        // Both steps use the radius, so with 8 m a strike can land up to 16 m from the centre.
        const glm::vec3 point = random.InsideUnitSphere() * radius + centre;
        if (std::optional<glm::vec3> hit = nav.SamplePosition(point, radius))
            return hit;
    }
    engine::log::Warning("Skill {} on '{}': no walkable ground within {} m after {} tries; strike skipped",
                         ActivatedSkillTypeName(SkillType()), gameObject().Name(), radius,
                         kGroundPointAttempts);
    return std::nullopt;
}

}  // namespace game
