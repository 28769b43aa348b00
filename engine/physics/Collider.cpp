/*
 * Turns each collider's settings and its object's transform into what the physics world needs:
 * world-space bounds, a new Bullet shape, and a key of the numbers that shape is built from.
 * Enabling adds the collider to the world; disabling or destroying it takes it out. Object scale
 * is baked into the shapes as absolute values, so mirrored objects still get positive sizes.
 * Rotation and position stay out of both shape and key, so moving or turning an object alone
 * leaves its key unchanged.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

glm::vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

float MaxComponent(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

// Needs at least one point, since the first seeds both corners; `inflate` then grows the box on
// every side, which turns sphere centres into bounds of the spheres.
Bounds BoundsOfPoints(const glm::vec3* points, std::size_t count, float inflate) {
    Bounds b{points[0], points[0]};
    for (std::size_t i = 1; i < count; ++i) {
        b.min = glm::min(b.min, points[i]);
        b.max = glm::max(b.max, points[i]);
    }
    b.min -= glm::vec3(inflate);
    b.max += glm::vec3(inflate);
    return b;
}

}  // namespace

Collider::~Collider() {
    if (m_world != nullptr && m_body != nullptr)
        m_world->Remove(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

glm::vec3 Collider::WorldCenter() const {
    return transform().TransformPoint(settings().center);
}

void Collider::OnEnable() {
    if (!Engine::HasCurrent())
        return;
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    if (m_world != nullptr)
        m_world->Remove(*this);
}

// ----- sphere -----

float SphereCollider::WorldRadius() const {
    return std::abs(radius) * MaxComponent(AbsScale(transform()));
}

Bounds SphereCollider::WorldBounds() const {
    glm::vec3 c = WorldCenter();
    return BoundsOfPoints(&c, 1, WorldRadius());
}

// The first number marks the kind of shape, so keys of different kinds never match even when their
// sizes do.
Collider::ShapeKey SphereCollider::CurrentShapeKey() const {
    glm::vec3 s = AbsScale(transform());
    return {0, radius, s.x, s.y, s.z, 0};
}

btCollisionShape* SphereCollider::CreateShape() const {
    return new btSphereShape(std::max(WorldRadius(), 1e-4f));
}

// ----- box -----

glm::vec3 BoxCollider::WorldHalfExtents() const {
    return glm::abs(size) * 0.5f * AbsScale(transform());
}

std::array<glm::vec3, 8> BoxCollider::WorldCorners() const {
    std::array<glm::vec3, 8> corners{};
    const glm::vec3 h = glm::abs(size) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of `i` pick the sign on x, y and z: corner 5 (binary 101) is +x, -y, +z.
        glm::vec3 local =
            center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corners[static_cast<std::size_t>(i)] = transform().TransformPoint(local);
    }
    return corners;
}

Bounds BoxCollider::WorldBounds() const {
    auto corners = WorldCorners();
    return BoundsOfPoints(corners.data(), corners.size(), 0);
}

// Holds scaled half extents, so size 2 at scale 1 and size 1 at scale 2 give the same key.
Collider::ShapeKey BoxCollider::CurrentShapeKey() const {
    glm::vec3 h = WorldHalfExtents();
    return {1, h.x, h.y, h.z, 0, 0};
}

btCollisionShape* BoxCollider::CreateShape() const {
    glm::vec3 h = glm::max(WorldHalfExtents(), glm::vec3(1e-4f));
    return new btBoxShape(btVector3(h.x, h.y, h.z));
}

// ----- capsule -----

namespace {
int AxisIndex(Axis a) {
    return static_cast<int>(a);
}
}  // namespace

// Only the two axes across the capsule widen it: direction Y, scale (2, 3, 1) and radius 0.5 give
// 1.
float CapsuleCollider::WorldRadius() const {
    glm::vec3 s = AbsScale(transform());
    const int a = AxisIndex(direction);
    float across = 0;
    for (int i = 0; i < 3; ++i) {
        if (i != a)
            across = std::max(across, s[i]);
    }
    return std::abs(radius) * across;
}

std::array<glm::vec3, 2> CapsuleCollider::WorldSegment() const {
    const int a = AxisIndex(direction);
    const float r = WorldRadius();
    const float h = std::abs(height) * AbsScale(transform())[a];
    // With height 2 and that same scale and radius, h is 6 and half is 2. A capsule shorter than
    // its two caps gets 0, so both ends meet at the centre.
    const float half = std::max(0.0f, h * 0.5f - r);
    glm::vec3 axis(0.0f);
    axis[a] = 1.0f;
    const glm::vec3 dir = transform().rotation() * axis;
    const glm::vec3 c = WorldCenter();
    return {c - dir * half, c + dir * half};
}

Bounds CapsuleCollider::WorldBounds() const {
    auto seg = WorldSegment();
    return BoundsOfPoints(seg.data(), seg.size(), WorldRadius());
}

Collider::ShapeKey CapsuleCollider::CurrentShapeKey() const {
    glm::vec3 s = AbsScale(transform());
    // Directions X, Y and Z take kinds 2, 3 and 4; CharacterController uses 5.
    return {2.0f + static_cast<float>(AxisIndex(direction)), radius, height, s.x, s.y, s.z};
}

btCollisionShape* CapsuleCollider::CreateShape() const {
    const int a = AxisIndex(direction);
    const float r = std::max(WorldRadius(), 1e-4f);
    const float h = std::abs(height) * AbsScale(transform())[a];
    // Bullet's capsule height leaves out the caps, while ours runs end to end: height 2 with
    // radius 0.5 leaves 1.
    const float cylinder = std::max(0.0f, h - 2.0f * r);
    switch (direction) {
        case Axis::X:
            return new btCapsuleShapeX(r, cylinder);
        case Axis::Z:
            return new btCapsuleShapeZ(r, cylinder);
        case Axis::Y:
            break;
    }
    return new btCapsuleShape(r, cylinder);
}

}  // namespace engine
