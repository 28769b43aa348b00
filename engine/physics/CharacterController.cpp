#include "engine/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;

btTransform At(const glm::vec3& p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(p));
    return t;
}

}  // namespace

Bounds CharacterController::WorldBounds() const {
    const glm::vec3 c = WorldCenter();
    const float half = std::max(height * 0.5f, radius);
    return {c - glm::vec3(radius, half, radius), c + glm::vec3(radius, half, radius)};
}

Collider::ShapeKey CharacterController::CurrentShapeKey() const {
    return {5, radius, height, 0, 0, 0};
}

btCollisionShape* CharacterController::CreateShape() const {
    const float r = std::max(radius, 1e-3f);
    return new btCapsuleShape(r, std::max(0.0f, height - 2.0f * r));
}

std::uint8_t CharacterController::Move(const glm::vec3& motion) {
    Transform& t = transform();
    const glm::vec3 start = WorldCenter();
    const glm::vec3 originOffset = start - t.position();
    m_flags = kCollidedNone;
    if (m_world == nullptr || !isActiveAndEnabled()) {
        t.SetPosition(t.position() + motion);
        m_grounded = false;
        return m_flags;
    }
    PhysicsWorld& world = *m_world;
    world.Sync();
    const float r = std::max(radius, 1e-3f);
    btCapsuleShape shape(r, std::max(0.0f, height - 2.0f * r));
    const int layer = gameObject().layer();
    const float walkableY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    const float skin = std::max(skinWidth, 1e-3f);
    std::vector<ControllerColliderHit> hits;

    // Sweeps from `pos` along `move`, sliding on what it meets; `walls` turns too-steep surfaces
    // into vertical walls so sliding never climbs them.
    auto slide = [&](glm::vec3 pos, glm::vec3 move, bool walls) {
        for (int i = 0; i < kSlideIterations; ++i) {
            const float length = glm::length(move);
            if (length < kTiny)
                break;
            const glm::vec3 dir = move / length;
            auto h = world.SweepSolid(*this, layer, shape, At(pos), At(pos + move));
            if (!h) {
                pos += move;
                break;
            }
            const float travel = std::max(0.0f, h->distance - skin);
            pos += dir * travel;
            glm::vec3 n = h->normal;
            hits.push_back({h->collider, h->point, n, dir, length - travel});
            if (n.y >= walkableY) {
                m_flags |= kCollidedBelow;
            } else if (n.y < -0.7f) {
                m_flags |= kCollidedAbove;
            } else {
                m_flags |= kCollidedSides;
            }
            if (walls && n.y < walkableY) {
                n.y = 0;
                if (glm::length(n) < kTiny)
                    break;
                n = glm::normalize(n);
            }
            move = dir * (length - travel);
            move -= n * glm::dot(move, n);
        }
        return pos;
    };

    const glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    glm::vec3 pos = start;
    float lifted = 0;
    // Up: lift by the step offset so ledges that low are walked onto, not bumped into.
    if (glm::length(horizontal) > kTiny && stepOffset > 0 && motion.y <= 0) {
        auto up = world.SweepSolid(*this, layer, shape, At(pos), At(pos + glm::vec3(0, stepOffset, 0)));
        lifted = up ? std::max(0.0f, up->distance - skin) : stepOffset;
        pos.y += lifted;
    }
    // Across.
    pos = slide(pos, horizontal, true);
    // Down (or up when jumping): the vertical part of the move, less what was lifted.
    const float vertical = motion.y - lifted;
    bool grounded = false;
    if (vertical > 0) {
        pos = slide(pos, glm::vec3(0, vertical, 0), false);
    } else {
        const float want = -vertical;
        const float probe = want + 2.0f * skin;
        auto down = world.SweepSolid(*this, layer, shape, At(pos), At(pos - glm::vec3(0, probe, 0)));
        if (down && down->distance - skin <= want + skin) {
            pos.y -= std::max(0.0f, std::min(want, down->distance - skin));
            if (down->normal.y >= walkableY) {
                grounded = true;
                m_flags |= kCollidedBelow;
            } else {
                // Standing on something too steep: slide off it along its surface.
                pos = slide(pos, glm::vec3(0, -(want - (down->distance - skin)), 0), false);
            }
            hits.push_back({down->collider, down->point, down->normal, {0, -1, 0}, want});
        } else {
            pos.y -= want;
        }
    }
    m_grounded = grounded;
    t.SetPosition(pos - originOffset);
    const float dt = Engine::HasCurrent() ? Engine::Current().time().deltaTime() : 0.0f;
    m_velocity = dt > 0 ? (pos - start) / dt : glm::vec3(0.0f);
    for (const auto& h : hits) {
        if (h.collider != nullptr)
            hit.Emit(h);
    }
    return m_flags;
}

}  // namespace engine
