#pragma once
// Colliders: the shapes objects have in the physics world. A collider follows its object's world
// pose and scale, takes part only while enabled on an active object, and is either solid or a
// trigger (reports overlaps, pushes nothing). Sizes are metres in the object's local space.
#include <array>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

// Settings every collider kind shares (each kind's Config lists them with its own).
struct ColliderSettings {
    glm::vec3 center{0.0f};  // local offset of the shape's centre from the object's origin
    bool isTrigger = false;
    // Used by the navigation baker: flagged static colliders on a ground layer are walkable
    // floor, other flagged solid ones are obstacles cut out of the floor.
    bool navigationSource = false;
    // Fast movers: pairs are found along the sweep from the previous step's pose to the
    // current one, so nothing thinner than a step's travel is passed through unseen.
    bool continuous = false;
    // Layers this collider never touches or reports, on top of the layer matrix (a volume that
    // should meet only some of the layers its object's layer meets). Queries still see it.
    LayerMask excludeLayers{0};
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

class Collider : public Component {
public:
    ~Collider() override;

    virtual ColliderSettings& settings() = 0;
    virtual const ColliderSettings& settings() const = 0;
    bool IsTrigger() const { return settings().isTrigger; }
    bool IsNavigationSource() const { return settings().navigationSource; }
    bool IsContinuous() const { return settings().continuous; }

    // The Rigidbody on this object or its nearest ancestor, if any.
    Rigidbody* attachedRigidbody() const;
    // The shape's centre in world space.
    glm::vec3 WorldCenter() const;
    // World-space box around the shape.
    virtual Bounds WorldBounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // ----- used by PhysicsWorld -----
    // Numbers that decide the shape; a change rebuilds it.
    using ShapeKey = std::array<float, 6>;
    virtual ShapeKey CurrentShapeKey() const = 0;
    virtual btCollisionShape* CreateShape() const = 0;
    // Moves itself through the world (character controllers): paired like a body.
    virtual bool IsCharacterController() const { return false; }

protected:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    PhysicsBody* m_body = nullptr;  // this collider's entry in the world while it takes part
};

struct SphereColliderConfig : ColliderSettings {
    float radius = 0.5f;  // metres, scaled by the largest axis of the object's scale
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SphereColliderConfig, center, radius, isTrigger,
                                                navigationSource, continuous, excludeLayers)
};

class SphereCollider final : public Collider, public SphereColliderConfig {
public:
    using Config = SphereColliderConfig;
    ColliderSettings& settings() override { return *this; }
    const ColliderSettings& settings() const override { return *this; }
    float WorldRadius() const;
    Bounds WorldBounds() const override;
    ShapeKey CurrentShapeKey() const override;
    btCollisionShape* CreateShape() const override;
};

struct BoxColliderConfig : ColliderSettings {
    glm::vec3 size{1.0f};  // full edge lengths in metres (local axes, scaled)
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BoxColliderConfig, center, size, isTrigger, navigationSource,
                                                continuous, excludeLayers)
};

class BoxCollider final : public Collider, public BoxColliderConfig {
public:
    using Config = BoxColliderConfig;
    ColliderSettings& settings() override { return *this; }
    const ColliderSettings& settings() const override { return *this; }
    glm::vec3 WorldHalfExtents() const;
    // The eight corners in world space.
    std::array<glm::vec3, 8> WorldCorners() const;
    Bounds WorldBounds() const override;
    ShapeKey CurrentShapeKey() const override;
    btCollisionShape* CreateShape() const override;
};

enum class Axis { X = 0, Y = 1, Z = 2 };
NLOHMANN_JSON_SERIALIZE_ENUM(Axis, {{Axis::Y, "Y"}, {Axis::X, "X"}, {Axis::Z, "Z"}})

struct CapsuleColliderConfig : ColliderSettings {
    float radius = 0.5f;  // metres
    float height = 2.0f;  // metres, end to end including both caps (at least 2 * radius)
    Axis direction = Axis::Y;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CapsuleColliderConfig, center, radius, height, direction,
                                                isTrigger, navigationSource, continuous, excludeLayers)
};

class CapsuleCollider final : public Collider, public CapsuleColliderConfig {
public:
    using Config = CapsuleColliderConfig;
    ColliderSettings& settings() override { return *this; }
    const ColliderSettings& settings() const override { return *this; }
    float WorldRadius() const;
    // Centres of the two end spheres in world space.
    std::array<glm::vec3, 2> WorldSegment() const;
    Bounds WorldBounds() const override;
    ShapeKey CurrentShapeKey() const override;
    btCollisionShape* CreateShape() const override;
};

}  // namespace engine
