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
    const int layer = gameObject().layer();
    // The sweeps below meet only solid colliders on the layers ours collides with.
    world.Sync(world.GetLayerCollisionMask(layer), false);
    const float r = std::max(radius, 1e-3f);
    btCapsuleShape shape(r, std::max(0.0f, height - 2.0f * r));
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
    // One try at the move: up by `lift`, across, then down by the vertical part less the lift.
    auto attempt = [&](float lift, glm::vec3& pos, bool& grounded) {
        pos = start;
        grounded = false;
        float lifted = 0;
        if (lift > 0) {
            auto up = world.SweepSolid(*this, layer, shape, At(pos), At(pos + glm::vec3(0, lift, 0)));
            lifted = up ? std::max(0.0f, up->distance - skin) : lift;
            pos.y += lifted;
        }
        pos = slide(pos, horizontal, true);
        const float vertical = motion.y - lifted;
        if (vertical > 0) {
            pos = slide(pos, glm::vec3(0, vertical, 0), false);
            return;
        }
        const float want = -vertical;
        const float probe = want + 2.0f * skin;
        auto down = world.SweepSolid(*this, layer, shape, At(pos), At(pos - glm::vec3(0, probe, 0)));
        if (!down || down->distance - skin > want + skin) {
            pos.y -= want;
            return;
        }
        pos.y -= std::max(0.0f, std::min(want, down->distance - skin));
        hits.push_back({down->collider, down->point, down->normal, {0, -1, 0}, want});
        bool support = down->normal.y >= walkableY;
        // Landing on the rounded-off edge of a ledge no higher than the step offset: it counts as
        // ground when the ledge's top just past the edge is walkable.
        const float feet = start.y - std::max(height * 0.5f, r);
        const float edgeHeight = down->point.y - feet;
        if (!support && lifted > 0 && edgeHeight > skin && edgeHeight <= stepOffset + skin) {
            const glm::vec3 ahead = glm::normalize(horizontal) * 0.05f;
            const btSphereShape probeShape(0.01f);
            const glm::vec3 top(down->point.x + ahead.x, feet + stepOffset + 0.05f, down->point.z + ahead.z);
            auto ledge = world.SweepSolid(*this, layer, probeShape, At(top),
                                          At(top - glm::vec3(0, stepOffset + 0.1f, 0)));
            support = ledge && ledge->normal.y >= walkableY;
        }
        if (support) {
            grounded = true;
            m_flags |= kCollidedBelow;
        } else {
            // Standing on something too steep: slide off it along its surface.
            pos = slide(pos, glm::vec3(0, -(want - std::max(0.0f, down->distance - skin)), 0), false);
        }
    };

    glm::vec3 pos = start;
    bool grounded = false;
    attempt(0, pos, grounded);
    // Only a move blocked at the side tries stepping up over the obstacle (most frames cross open
    // ground, where the step would end where the plain move does). A step that does not end on
    // ground (a ledge too high, a steep slope) is not taken.
    const bool tryStep =
        glm::length(horizontal) > kTiny && stepOffset > 0 && motion.y <= 0 && (m_flags & kCollidedSides) != 0;
    if (tryStep) {
        const std::size_t keep = hits.size();
        const std::uint8_t plainFlags = m_flags;
        glm::vec3 stepped = start;
        bool steppedGrounded = false;
        m_flags = kCollidedNone;
        attempt(stepOffset, stepped, steppedGrounded);
        if (steppedGrounded) {
            // Report what the step touched, and the side the plain move bumped into.
            hits.erase(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(keep));
            pos = stepped;
            grounded = true;
            m_flags |= plainFlags & kCollidedSides;
        } else {
            hits.resize(keep);
            m_flags = plainFlags;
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
