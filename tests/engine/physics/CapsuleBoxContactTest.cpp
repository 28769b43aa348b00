// Capsules against boxes (zombies on floors and against walls): resting without losing touch,
// contacts seen from both sides, and stopping at a wall, whichever of the two came first.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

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

}  // namespace
}  // namespace physics_test
