#pragma once
// CharacterController: an upright capsule moved only by Move(). It slides along walls and slopes
// (up to a few swept iterations), climbs ledges up to stepOffset, does not climb slopes steeper
// than slopeLimit, and reports what it touched. Other bodies and triggers see it as a moving
// collider (it pushes nothing by itself).
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Signal.h"
#include "engine/physics/Collider.h"

namespace engine {

struct CharacterControllerConfig : ColliderSettings {
    float radius = 0.5f;       // metres
    float height = 2.0f;       // metres, end to end (at least 2 * radius)
    float slopeLimit = 45.0f;  // degrees from horizontal; steeper surfaces act as walls
    float stepOffset = 0.3f;   // metres of ledge climbed without jumping
    float skinWidth = 0.02f;   // metres kept between the capsule and what it touches
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CharacterControllerConfig, center, radius, height, slopeLimit,
                                                stepOffset, skinWidth, isTrigger, navigationSource,
                                                continuous, excludeLayers)
};

// Which sides touched something during the last Move.
enum CollisionFlags : std::uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4
};

struct ControllerColliderHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};         // of the touched surface
    glm::vec3 moveDirection{0.0f};  // unit direction of the move that touched it
    float moveLength = 0;           // metres of that move still to go when it touched
};

class CharacterController final : public Collider, public CharacterControllerConfig {
public:
    using Config = CharacterControllerConfig;
    ColliderSettings& settings() override { return *this; }
    const ColliderSettings& settings() const override { return *this; }

    // Moves by `motion` (metres, world space) and returns the sides that touched something.
    std::uint8_t Move(const glm::vec3& motion);
    // Standing on a walkable surface at the end of the last Move.
    bool isGrounded() const { return m_grounded; }
    std::uint8_t collisionFlags() const { return m_flags; }
    // Metres per second of the last Move (over the frame's delta time).
    glm::vec3 velocity() const { return m_velocity; }

    // Each surface touched during a Move, after the move is done.
    Signal<const ControllerColliderHit&> hit;

    bool IsCharacterController() const override { return true; }
    Bounds WorldBounds() const override;
    ShapeKey CurrentShapeKey() const override;
    btCollisionShape* CreateShape() const override;

private:
    bool m_grounded = false;
    std::uint8_t m_flags = kCollidedNone;
    glm::vec3 m_velocity{0.0f};
};

}  // namespace engine
