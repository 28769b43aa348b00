#pragma once
// A marker on the minimap for one actor (the soldier, a zombie). While active it watches the
// actor's health and clears its colour when the actor dies, so dead zombies leave the map. The
// soldier's marker is blue and eight times the unit size. The client draws the markers.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/Health.h"

namespace game {

struct MinimapIconManagerConfig {
    // The actor marked; empty marks the object this marker is on. The actor is the player when it
    // is tagged "Player".
    engine::SceneRef<engine::GameObject> actor;
    // Its health; empty takes the actor's own.
    engine::SceneRef<Health> actorHealth;
    glm::vec4 color{0.9f, 0.2f, 0.15f, 1.0f};  // the marker of anyone but the player
    float scale = 4.0f;                        // marker size in unit sizes, anyone but the player
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MinimapIconManagerConfig, actor, actorHealth, color, scale)
};

// What the map draws for a marker.
struct MinimapSprite {
    glm::vec4 color{0.0f};  // clear: not drawn
    float scale = 1.0f;     // unit sizes
};

class MinimapIconManager final : public engine::Component, public MinimapIconManagerConfig {
public:
    using Config = MinimapIconManagerConfig;

    static constexpr glm::vec4 kPlayerColor{0.2f, 0.45f, 1.0f, 1.0f};
    static constexpr float kPlayerScale = 8.0f;

    MinimapSprite sprite;

    void OnEnable() override;
    void OnDisable() override;

    bool isPlayer() const;
    engine::GameObject* Actor() const;
    // Where the marker sits on a map centred on `centre` that shows `radius` metres each way:
    // world x to the right, world z up, in units of the radius; a marker beyond the rim is held on
    // it, in its direction.
    glm::vec2 MapPosition(const glm::vec3& centre, float radius) const;

private:
    void OnActorDie();

    engine::Ref<Health> m_watched;
};

}  // namespace game
