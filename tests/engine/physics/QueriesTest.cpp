// Sphere overlap, ray and sphere casts against hand-placed shapes whose answers are worked out
// by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class QueriesTest : public PhysicsTest {
protected:
    void SetUp() override {
        Box("Crate", {0, 0, 5}, {2, 2, 2});         // faces at z = 4 and 6, x/y in [-1, 1]
        Sphere("Ball", {3, 0, 0}, 1.0f);            // surface at x = 2 on the x axis
        Sphere("Zone", {-3, 0, 0}, 1.0f, true);     // a trigger
        auto* pillar = Make("Pillar", {0, 0, -4});  // capsule from y = -1 to 1, radius 0.5
        pillar->AddComponent<engine::CapsuleCollider>()->radius = 0.5f;
        pillar->SetLayer(9);
    }
    static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
        std::vector<std::string> names;
        for (auto* c : colliders)
            names.push_back(c->gameObject().Name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct OverlapCase {
    glm::vec3 center;
    float radius;
    std::uint32_t mask;
    engine::QueryTriggerInteraction triggers;
    std::vector<std::string> expected;
};

TEST_F(QueriesTest, OverlapSphereFindsExactlyTheShapesItTouches) {
    using Q = engine::QueryTriggerInteraction;
    const std::vector<OverlapCase> cases = {
        {{0, 0, 0}, 1.0f, engine::kAllLayers, Q::UseGlobal, {}},                 // nothing within 1 m
        {{0, 0, 0}, 2.05f, engine::kAllLayers, Q::UseGlobal, {"Ball", "Zone"}},  // both surfaces at 2 m
        {{0, 0, 0}, 2.05f, engine::kAllLayers, Q::Ignore, {"Ball"}},
        {{0, 0, 2.9f}, 1.0f, engine::kAllLayers, Q::UseGlobal, {}},  // crate face 1.1 m away
        {{0, 0, 2.9f}, 1.2f, engine::kAllLayers, Q::UseGlobal, {"Crate"}},
        // Near the crate's corner (1, 1, 4): 0.3 m away along each axis, 0.52 m in all.
        {{1.3f, 1.3f, 3.7f}, 0.5f, engine::kAllLayers, Q::UseGlobal, {}},
        {{1.3f, 1.3f, 3.7f}, 0.55f, engine::kAllLayers, Q::UseGlobal, {"Crate"}},
        {{0, 0, -4}, 0.1f, engine::kAllLayers, Q::UseGlobal, {"Pillar"}},  // inside the capsule
        {{0, 0, -4}, 0.1f, ~(1u << 9), Q::UseGlobal, {}},                  // its layer masked out
        {{0, 0, -4}, 0.1f, 1u << 9, Q::UseGlobal, {"Pillar"}},
        {{0, 1.2f, -4}, 0.15f, engine::kAllLayers, Q::UseGlobal, {}},  // 0.2 m above the top (y = 1)
        {{0, 1.2f, -4}, 0.25f, engine::kAllLayers, Q::UseGlobal, {"Pillar"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "center " << c.center.x << "," << c.center.y << "," << c.center.z
                                        << " radius " << c.radius);
        EXPECT_EQ(Names(world.OverlapSphere(c.center, c.radius, c.mask, c.triggers)), c.expected);
    }
}

TEST_F(QueriesTest, RaycastReturnsTheClosestHitWithPointNormalAndDistance) {
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Crate");
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    hit = world.Raycast({0, 0, 0}, {2, 0, 0});  // direction need not be unit
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Ball");
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 3.9f).has_value());  // too short
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}).has_value());        // nothing above
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, ~(1u << 9)).has_value());
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, 1u << 9).has_value());
    // The trigger is hit by default and skipped on request.
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {-1, 0, 0}).has_value());
    EXPECT_FALSE(world
                     .Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f, engine::kAllLayers,
                              engine::QueryTriggerInteraction::Ignore)
                     .has_value());
}

TEST_F(QueriesTest, RaycastAllListsEveryColliderNearestFirst) {
    Box("Far", {0, 0, 20}, {2, 2, 2});
    Box("Near", {0, 0, 2}, {2, 2, 0.5f});
    auto hits = world.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().Name(), "Near");
    EXPECT_NEAR(hits[0].distance, 1.75f, 1e-3f);
    EXPECT_EQ(hits[1].collider->gameObject().Name(), "Crate");
    EXPECT_EQ(hits[2].collider->gameObject().Name(), "Far");
    EXPECT_NEAR(hits[2].distance, 19.0f, 1e-3f);
}

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    engine::QueryTriggerInteraction triggers;
    bool globalHitsTriggers;  // the world's queriesHitTriggers
    const char* expected;     // the nearest collider, or nullptr for no hit
    float distance;
};

// Raycast and RaycastAll filter, reach and see triggers alike: Raycast's hit is the nearest of
// RaycastAll's, point and normal included, for still and swept triggers, solids behind triggers,
// masks, lengths and rays that start inside a trigger.
TEST_F(QueriesTest, RaycastHitsTheNearestOfRaycastAll) {
    using Q = engine::QueryTriggerInteraction;
    constexpr std::uint32_t kAll = engine::kAllLayers;
    // A bullet (a swept trigger) on layer 12 in front of the crate: surface at z = 1.5.
    auto* bullet = Sphere("Bullet", {0, 0, 2}, 0.5f, true);
    bullet->continuous = true;
    bullet->gameObject().SetLayer(12);
    Steps(1);
    const std::vector<RayCase> cases = {
        {"bullet before the crate", {0, 0, 0}, {0, 0, 1}, 100.0f, kAll, Q::UseGlobal, true, "Bullet", 1.5f},
        {"bullet ignored", {0, 0, 0}, {0, 0, 1}, 100.0f, kAll, Q::Ignore, true, "Crate", 4.0f},
        {"bullet off by default", {0, 0, 0}, {0, 0, 1}, 100.0f, kAll, Q::UseGlobal, false, "Crate", 4.0f},
        {"bullet asked for", {0, 0, 0}, {0, 0, 2}, 100.0f, kAll, Q::Collide, false, "Bullet", 1.5f},
        {"bullet masked out", {0, 0, 0}, {0, 0, 1}, 100.0f, ~(1u << 12), Q::Collide, true, "Crate", 4.0f},
        // A shape touching the very end of the ray is no hit, bullets included.
        {"bullet at the very end", {0, 0, 0}, {0, 0, 1}, 1.5f, kAll, Q::Collide, true, nullptr, 0.0f},
        {"crate at the very end", {0, 0, 2}, {0, 0, 1}, 2.0f, kAll, Q::Collide, true, nullptr, 0.0f},
        {"zone at the very end", {-6, 0, 0}, {1, 0, 0}, 2.0f, kAll, Q::Collide, true, nullptr, 0.0f},
        {"short of the bullet", {0, 0, 0}, {0, 0, 1}, 1.4f, kAll, Q::Collide, true, nullptr, 0.0f},
        {"from inside the bullet", {0, 0, 2}, {0, 0, 1}, 100.0f, kAll, Q::Collide, true, "Crate", 2.0f},
        {"short of the crate", {0, 0, 2}, {0, 0, 1}, 1.9f, kAll, Q::Collide, true, nullptr, 0.0f},
        {"zone before the ball", {-6, 0, 0}, {1, 0, 0}, 100.0f, kAll, Q::UseGlobal, true, "Zone", 2.0f},
        {"zone ignored", {-6, 0, 0}, {1, 0, 0}, 100.0f, kAll, Q::Ignore, true, "Ball", 8.0f},
        {"zone off by default", {-6, 0, 0}, {1, 0, 0}, 100.0f, kAll, Q::UseGlobal, false, "Ball", 8.0f},
        {"zone asked for", {-6, 0, 0}, {1, 0, 0}, 100.0f, kAll, Q::Collide, false, "Zone", 2.0f},
        {"from inside the zone", {-3, 0, 0}, {1, 0, 0}, 100.0f, kAll, Q::Collide, true, "Ball", 5.0f},
        {"zone masked out", {-6, 0, 0}, {1, 0, 0}, 100.0f, ~1u, Q::Collide, true, nullptr, 0.0f},
        {"pillar on its layer", {0, 0, 0}, {0, 0, -3}, 100.0f, 1u << 9, Q::UseGlobal, true, "Pillar", 3.5f},
        {"pillar masked out", {0, 0, 0}, {0, 0, -1}, 100.0f, ~(1u << 9), Q::UseGlobal, true, nullptr, 0.0f},
        {"nothing that way", {0, 0, 0}, {0, 1, 0}, 100.0f, kAll, Q::Collide, true, nullptr, 0.0f},
        {"no direction", {0, 0, 0}, {0, 0, 0}, 100.0f, kAll, Q::Collide, true, nullptr, 0.0f},
        {"no length", {0, 0, 0}, {0, 0, 1}, 0.0f, kAll, Q::Collide, true, nullptr, 0.0f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.queriesHitTriggers = c.globalHitsTriggers;
        const auto hit = world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        const auto all = world.RaycastAll(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value());
            EXPECT_TRUE(all.empty());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(hit->collider->gameObject().Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-2f);  // Bullet rounds capsules off a little
        EXPECT_EQ(all.front().collider, hit->collider);
        EXPECT_NEAR(all.front().distance, hit->distance, 1e-4f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(all.front().point[axis], hit->point[axis], 1e-4f);
            EXPECT_NEAR(all.front().normal[axis], hit->normal[axis], 1e-4f);
        }
    }
    world.queriesHitTriggers = true;
}

TEST_F(QueriesTest, SphereCastStopsWhereTheSphereFirstTouches) {
    auto hit = world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), "Crate");
    EXPECT_NEAR(hit->distance, 3.5f, 1e-2f);
    // A thin ray just misses the ball's top; a fat sphere along it does not.
    EXPECT_FALSE(world.Raycast({0, 1.2f, 0}, {1, 0, 0}, 10.0f).has_value());
    auto fat = world.SphereCast({0, 1.2f, 0}, 0.5f, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(fat.has_value());
    EXPECT_EQ(fat->collider->gameObject().Name(), "Ball");
}

TEST_F(QueriesTest, QueriesSeeMovesMadeSinceTheLastStepAndFollowScale) {
    auto* ball = engine.scenes().Find("Ball");
    ball->transform().SetPosition({10, 0, 0});
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 8.0f).has_value());
    ball->transform().SetLocalScale({3, 3, 3});  // radius 3: surface at x = 7
    auto hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 8.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 7.0f, 1e-3f);
    ball->SetActive(false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 8.0f).has_value());
}

// A query brings up to date only what it can see; what it skipped is seen where it moved by the
// next query that looks at it.
TEST_F(QueriesTest, AQueryThatCannotSeeAMovedColliderLeavesItForTheOneThatCan) {
    auto* pillar = engine.scenes().Find("Pillar");  // layer 9
    auto* zone = engine.scenes().Find("Zone");      // a trigger
    pillar->transform().SetPosition({6, 0, 0});
    zone->transform().SetPosition({0, 0, -4});
    EXPECT_EQ(Names(world.OverlapSphere({0, 0, -4}, 0.2f, 1u << 0, engine::QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{}));
    EXPECT_EQ(Names(world.OverlapSphere({6, 0, 0}, 0.2f, 1u << 9)), (std::vector<std::string>{"Pillar"}));
    EXPECT_EQ(Names(world.OverlapSphere({0, 0, -4}, 0.2f, 1u << 0, engine::QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"Zone"}));
    // Neither is left behind where it was.
    EXPECT_TRUE(world.OverlapSphere({0, 0, -4}, 0.2f, 1u << 9).empty());
    EXPECT_TRUE(
        world.OverlapSphere({-3, 0, 0}, 0.2f, engine::kAllLayers, engine::QueryTriggerInteraction::Collide)
            .empty());
}

// Queries find colliders by the layer they were built with: one rebuilt on another layer is looked
// for there from then on, and colliders that leave take nothing else with them.
TEST_F(QueriesTest, QueriesFollowACollidersNewLayerAndLoseNothingWhenOthersLeave) {
    auto* ball = engine.scenes().Find("Ball");
    Steps(1);
    ball->SetLayer(5);
    ball->transform().SetPosition({0, 20, 0});
    ball->transform().SetLocalScale({2, 2, 2});  // a new shape: the next query that sees it rebuilds it
    EXPECT_TRUE(world.OverlapSphere({0, 20, 0}, 0.2f, 1u << 0).empty());  // built on layer 5 now
    ball->transform().SetPosition({0, 30, 0});
    EXPECT_EQ(Names(world.OverlapSphere({0, 30, 0}, 0.2f, 1u << 5)), (std::vector<std::string>{"Ball"}));

    // Three on one layer; the first and then the one that took its place leave.
    std::vector<engine::SphereCollider*> row;
    for (int i = 0; i < 3; ++i) {
        row.push_back(Sphere("Row" + std::to_string(i), {static_cast<float>(i) * 3, 40, 0}, 0.5f));
        row.back()->gameObject().SetLayer(6);
    }
    EXPECT_EQ(world.OverlapSphere({0, 40, 0}, 20.0f, 1u << 6).size(), 3u);
    engine::Destroy(&row[0]->gameObject());
    Steps(1);
    engine::Destroy(&row[2]->gameObject());
    Steps(1);
    row[1]->transform().SetPosition({0, 50, 0});
    EXPECT_EQ(Names(world.OverlapSphere({0, 50, 0}, 0.2f, 1u << 6)), (std::vector<std::string>{"Row1"}));
}

TEST_F(QueriesTest, ColliderCenterOffsetsTheShape) {
    auto* box = Box("Offset", {0, 10, 0}, {1, 1, 1});
    box->center = {0, 0, 3};  // the box sits at z in [2.5, 3.5], y in [9.5, 10.5]
    auto hit = world.Raycast({0, 10, 0}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    box->transform().SetEulerAngles({0, 90, 0});  // the offset turns with the object: now along +x
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, 0, 1}, 10.0f).has_value());
    EXPECT_TRUE(world.Raycast({0, 10, 0}, {1, 0, 0}, 10.0f).has_value());
}

}  // namespace
}  // namespace physics_test
