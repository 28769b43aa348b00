// Capsules against boxes (zombies on floors and against walls): resting without losing touch,
// contacts seen from both sides, and stopping at a wall, whichever of the two came first. Capsules
// against capsules (a crowd): one contact along the line between their segments. Spheres
// against capsules (sight and contact volumes against bodies): touching exactly when the centre
// comes within the two radii of the capsule's segment.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PhysicsFixture.h"
#include "engine/math/Math.h"
#include "engine/physics/DirectCollision.h"
#include "engine/physics/PhysicsBody.h"

namespace physics_test {
namespace {

struct RestCase {
    const char* name;
    engine::Axis direction;
    bool floorFirst;      // which of the two joined the world first (the pair's order follows it)
    float expectedRestY;  // the capsule's centre at rest: half its height, or its radius lying down
};

class CapsuleRestTest : public PhysicsTest, public testing::WithParamInterface<RestCase> {
protected:
    engine::CapsuleCollider* Zombie(engine::Axis direction) {
        auto* go = Make("Zombie", {0, 1.5f, 0});
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->direction = direction;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass = 70;
        rb->FreezeRotation(true);
        return capsule;
    }
};

TEST_P(CapsuleRestTest, FallsOntoTheFloorAndStaysInTouchWithOneEnter) {
    const RestCase& c = GetParam();
    engine::BoxCollider* floor = nullptr;
    engine::CapsuleCollider* zombie = nullptr;
    if (c.floorFirst) {
        floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        zombie = Zombie(c.direction);
    } else {
        zombie = Zombie(c.direction);
        floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    auto* zombieLog = zombie->gameObject().AddComponent<EventLog>();
    auto* floorLog = floor->gameObject().AddComponent<EventLog>();
    Steps(150);

    EXPECT_NEAR(zombie->transform().position().y, c.expectedRestY, 0.02f);
    EXPECT_NEAR(glm::length(zombie->attachedRigidbody()->velocity()), 0.0f, 0.05f);
    EXPECT_EQ(zombieLog->Folded(), (std::vector<std::string>{"CollisionEnter Floor", "CollisionStay Floor"}));
    EXPECT_EQ(floorLog->Count("CollisionEnter Zombie"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit Zombie"), 0);
    const engine::Collision& resting = zombieLog->collisions.back();
    EXPECT_NEAR(resting.normal.y, 1.0f, 1e-3f);  // from the floor towards the zombie
    ASSERT_FALSE(resting.contacts.empty());
    for (const auto& contact : resting.contacts)
        EXPECT_NEAR(contact.point.y, 0.0f, 0.02f);  // on the floor's top face
    EXPECT_NEAR(floorLog->collisions.back().normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(resting.rigidbody, nullptr);  // the floor has none
    EXPECT_EQ(floorLog->collisions.back().rigidbody, zombie->attachedRigidbody());
}

INSTANTIATE_TEST_SUITE_P(Poses, CapsuleRestTest,
                         testing::Values(RestCase{"UprightFloorFirst", engine::Axis::Y, true, 0.9f},
                                         RestCase{"UprightZombieFirst", engine::Axis::Y, false, 0.9f},
                                         RestCase{"LyingFloorFirst", engine::Axis::X, true, 0.4f},
                                         RestCase{"LyingZombieFirst", engine::Axis::Z, false, 0.4f}),
                         [](const testing::TestParamInfo<RestCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PhysicsTest, WalkingCapsuleStopsAtAWallAndTouchesItFaceOn) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("Wall", {3.5f, 1, 0}, {1, 2, 6});  // its face at x = 3
    auto* go = Make("Zombie", {0, 0.9f, 0});
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->FreezeRotation(true);
    auto* log = go->AddComponent<EventLog>();
    for (int i = 0; i < 100; ++i) {
        rb->SetVelocity({2, rb->velocity().y, 0});
        Steps(1);
    }
    EXPECT_NEAR(go->transform().position().x, 2.6f, 0.03f);
    EXPECT_EQ(log->Count("CollisionEnter Wall"), 1);
    EXPECT_EQ(log->Count("CollisionExit Wall"), 0);
    const engine::Collision* touch = nullptr;
    for (const auto& c : log->collisions) {
        if (c.collider->gameObject().Name() == "Wall")
            touch = &c;
    }
    ASSERT_NE(touch, nullptr);
    EXPECT_NEAR(touch->normal.x, -1.0f, 1e-2f);
}

struct SphereCase {
    const char* name;
    engine::Axis direction;  // the capsule's: radius 0.4, 1.8 m end to end, centred at the origin
    glm::vec3 centre;        // the sphere's
    float radius;
    bool touching;
};

class SphereCapsuleTest : public PhysicsTest, public testing::WithParamInterface<SphereCase> {};

TEST_P(SphereCapsuleTest, TouchesWhenTheCentreComesWithinBothRadiiOfTheSegment) {
    const SphereCase& c = GetParam();
    for (bool sphereFirst : {true, false}) {
        SCOPED_TRACE(sphereFirst ? "sphere first" : "capsule first");
        engine::SphereCollider* sphere = nullptr;
        auto addSphere = [&] {
            sphere = Sphere("Sphere", c.centre, c.radius, true);
            Kinematic(sphere);
        };
        if (sphereFirst)
            addSphere();
        auto* capsule = Make("Body", {0, 0, 0})->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->direction = c.direction;
        if (!sphereFirst)
            addSphere();
        auto* log = sphere->gameObject().AddComponent<EventLog>();
        Steps(2);
        EXPECT_EQ(log->Count("TriggerEnter Body"), c.touching ? 1 : 0);
        engine::Destroy(&sphere->gameObject());
        engine::Destroy(&capsule->gameObject());
        Steps(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, SphereCapsuleTest,
    testing::Values(SphereCase{"BesideTheMiddle", engine::Axis::Y, {0.65f, 0, 0}, 0.3f, true},
                    SphereCase{"JustClearOfTheSide", engine::Axis::Y, {0.75f, 0, 0}, 0.3f, false},
                    SphereCase{"OnTheTopCap", engine::Axis::Y, {0, 1.15f, 0}, 0.3f, true},
                    SphereCase{"JustAboveTheTop", engine::Axis::Y, {0, 1.25f, 0}, 0.3f, false},
                    SphereCase{"OffTheCornerOfTheCap", engine::Axis::Y, {0.5f, 1.05f, 0}, 0.3f, false},
                    SphereCase{"LyingPastItsEnd", engine::Axis::X, {1.15f, 0, 0}, 0.3f, true},
                    SphereCase{"LyingUnderneath", engine::Axis::X, {0, -0.75f, 0}, 0.3f, false},
                    SphereCase{"CentreOnTheAxis", engine::Axis::Y, {0, 0.2f, 0}, 0.1f, true},
                    SphereCase{"SightAroundTheWholeBody", engine::Axis::Y, {5, 0, 0}, 12.0f, true}),
    [](const testing::TestParamInfo<SphereCase>& info) { return std::string(info.param.name); });

// A trigger sphere against a 2 x 1 x 2 box rotated 30 degrees about y: near a face, off a corner
// where only the bounding boxes meet, and deep inside.
TEST_F(PhysicsTest, SphereAgainstARotatedBoxTouchesOnlyWithinItsRadiusOfTheSurface) {
    auto* box = Box("Crate", {0, 0, 0}, {2, 1, 2});
    box->transform().SetRotation(engine::math::Euler(0, 30, 0));
    const glm::quat turn = engine::math::Euler(0, 30, 0);
    struct Case {
        const char* name;
        glm::vec3 local;  // the sphere's centre in the box's frame
        bool touching;
    };
    const Case cases[] = {
        {"near the +x face", {1.25f, 0, 0}, true},
        {"clear of the +x face", {1.35f, 0, 0}, false},
        {"off the corner", {1.25f, 0.75f, 1.25f}, false},
        {"over the corner", {1.15f, 0.6f, 1.15f}, true},
        {"inside", {0.2f, 0.1f, -0.3f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sphere = Sphere("Probe", turn * c.local, 0.3f, true);
        Kinematic(sphere);
        auto* log = sphere->gameObject().AddComponent<EventLog>();
        Steps(2);
        EXPECT_EQ(log->Count("TriggerEnter Crate"), c.touching ? 1 : 0);
        engine::Destroy(&sphere->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, SolidSphereAgainstACapsulePushesAlongTheLineBetweenThem) {
    auto* capsule = Make("Body", {0, 0, 0})->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    auto* bodyLog = capsule->gameObject().AddComponent<EventLog>();
    auto* ball = Sphere("Ball", {0.6f, 0.3f, 0.6f}, 0.5f);
    Kinematic(ball);
    Steps(2);
    ASSERT_FALSE(bodyLog->collisions.empty());
    const engine::Collision& hit = bodyLog->collisions.back();
    // From the ball towards the body, level with the ball's centre (beside the segment).
    EXPECT_NEAR(hit.normal.x, -0.7071f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -0.7071f, 1e-3f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].separation, std::sqrt(0.72f) - 0.9f, 1e-3f);
}

// Two capsules (radius 0.4, 1.8 m end to end): one standing at the origin, the other placed about
// it. The contact seen by the standing one: its normal points from the other towards it, its
// separation is the gap between the segments less both radii.
TEST_F(PhysicsTest, CapsulesTouchAlongTheLineBetweenTheirSegments) {
    struct Case {
        const char* name;
        engine::Axis direction;  // the other capsule's
        glm::vec3 centre;        // the other capsule's
        bool touching;
        glm::vec3 normal;  // when touching; zero: either way across both axes
        float separation;
    };
    const Case cases[] = {
        {"side by side", engine::Axis::Y, {0.7f, 0, 0}, true, {-1, 0, 0}, -0.1f},
        {"just apart sideways", engine::Axis::Y, {0.85f, 0, 0}, false, {}, 0},
        {"end on end", engine::Axis::Y, {0, 1.75f, 0}, true, {0, -1, 0}, -0.05f},
        {"lying across the top", engine::Axis::X, {0, 1.2f, 0}, true, {0, -1, 0}, -0.1f},
        {"lying just above the top", engine::Axis::Z, {0, 1.35f, 0}, false, {}, 0},
        {"lying clear of the top end", engine::Axis::X, {1.2f, 0.9f, 0.3f}, false, {}, 0},
        {"axes that meet", engine::Axis::X, {0, 0, 0}, true, {0, 0, 0}, -0.8f},
    };
    for (const Case& c : cases) {
        for (bool standingFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (standingFirst ? ", standing one first" : ", other first"));
            engine::CapsuleCollider* standing = nullptr;
            auto addStanding = [&] {
                standing = Make("Standing", {0, 0, 0})->AddComponent<engine::CapsuleCollider>();
                standing->radius = 0.4f;
                standing->height = 1.8f;
            };
            if (standingFirst)
                addStanding();
            auto* other = Make("Other", c.centre)->AddComponent<engine::CapsuleCollider>();
            other->radius = 0.4f;
            other->height = 1.8f;
            other->direction = c.direction;
            Kinematic(other);
            if (!standingFirst)
                addStanding();
            auto* log = standing->gameObject().AddComponent<EventLog>();
            Steps(2);
            EXPECT_EQ(log->Count("CollisionEnter Other"), c.touching ? 1 : 0);
            if (c.touching && !log->collisions.empty()) {
                const engine::Collision& hit = log->collisions.front();
                if (glm::length(c.normal) > 0) {
                    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-3f);
                } else {
                    EXPECT_NEAR(std::abs(hit.normal.z), 1.0f, 1e-3f);
                }
                ASSERT_FALSE(hit.contacts.empty());
                EXPECT_NEAR(hit.contacts[0].separation, c.separation, 1e-3f);
            }
            engine::Destroy(&standing->gameObject());
            engine::Destroy(&other->gameObject());
            Steps(1);
        }
    }
}

// The direct capsule-box cast against a 2 x 1 x 2 box at the origin turned 30 degrees about y;
// the capsule (radius 0.4, segment 1 m long) stands upright unless said otherwise.
TEST(CapsuleBoxCastTest, FindsTheFirstTouchOfTheMove) {
    btTransform pose;
    pose.setIdentity();
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), glm::radians(30.0f)));
    const glm::vec3 half(1.0f, 0.5f, 1.0f);
    const glm::vec3 up(0, 0.5f, 0);
    struct Case {
        const char* name;
        glm::vec3 centre;
        glm::vec3 motion;
        std::optional<float> fraction;  // none: passes clear
        glm::vec3 normal;               // expected at the touch
    };
    const glm::vec3 side = glm::vec3(pose.getBasis().getColumn(0).x(), 0, pose.getBasis().getColumn(0).z());
    const Case cases[] = {
        {"falling onto the top", {0, 2.4f, 0}, {0, -2, 0}, 0.5f, {0, 1, 0}},
        {"sliding level above it", {0, 1.45f, 0}, {3, 0, 0}, std::nullopt, {}},
        {"walking into the turned side", side * 3.0f, -side * 2.0f, 0.8f, side},
        {"already resting on it", {0, 1.4f, 0}, {0, 1, 0}, 0.0f, {0, 1, 0}},
        {"passing beside it", {3, 0, 3}, {0, 0, -6}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = engine::CapsuleBoxCast(c.centre - up, c.centre + up, 0.4f, c.motion, pose, half);
        ASSERT_EQ(hit.has_value(), c.fraction.has_value());
        if (!hit)
            continue;
        EXPECT_NEAR(hit->fraction, *c.fraction, 1e-3f);
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-3f);
        // The point lies on the box's surface, where the capsule touches it.
        const glm::vec3 local = engine::ToGlm(pose.invXform(engine::ToBt(hit->point)));
        EXPECT_NEAR(glm::length(glm::clamp(local, -half, half) - local), 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace physics_test
