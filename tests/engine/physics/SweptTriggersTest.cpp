// Continuous trigger spheres (bullets) are paired by the world's own sweep rather than Bullet's:
// against capsules at an angle, turned boxes, triggers crossed within one step, other fast movers,
// leaving the world while inside, and in queries. Also: static colliders that sleep between moves.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Moves its object by `step` every fixed step.
class Glide : public engine::Component {
public:
    glm::vec3 step{0.0f};
    void FixedUpdate() override { transform().SetPosition(transform().position() + step); }
};

class SweptTriggersTest : public PhysicsTest {
protected:
    // A 0.1 m continuous trigger flying `step` per fixed step from `start`.
    engine::SphereCollider* Bullet(const glm::vec3& start, const glm::vec3& step) {
        auto* bullet = Sphere("Bullet", start, 0.1f, true);
        bullet->continuous = true;
        bullet->gameObject().AddComponent<Glide>()->step = step;
        bulletLog = bullet->gameObject().AddComponent<EventLog>();
        return bullet;
    }
    EventLog* bulletLog = nullptr;
};

struct CapsuleCase {
    const char* name;
    glm::vec3 eulerDegrees;  // the capsule's turn; unturned it stands along y from -1 to 1
    float pathY;             // the bullet flies along x at this height and depth
    float pathZ;
    int expectedEnters;
};

class SweptCapsuleTest : public SweptTriggersTest, public testing::WithParamInterface<CapsuleCase> {};

// The capsule: radius 0.5, segment from y = -1 to 1. The bullet (radius 0.1) flies 2 m per step
// from x = -5, so its samples (x = -1, 1) all miss: only the sweep between them can meet it, and
// it must meet it exactly when its path comes within 0.6 m of the segment.
TEST_P(SweptCapsuleTest, BulletMeetsTheCapsuleExactlyWhenItsPathComesWithinReach) {
    const CapsuleCase& c = GetParam();
    auto* zombie = Make("Zombie", {0, 0, 0});
    zombie->transform().SetEulerAngles(c.eulerDegrees);
    auto* capsule = zombie->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3.0f;
    zombie->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* zombieLog = zombie->AddComponent<EventLog>();
    Bullet({-5, c.pathY, c.pathZ}, {2, 0, 0});
    Steps(6);
    EXPECT_EQ(zombieLog->Count("TriggerEnter Bullet"), c.expectedEnters);
    EXPECT_EQ(zombieLog->Count("TriggerExit Bullet"), c.expectedEnters);
    EXPECT_EQ(bulletLog->Count("TriggerEnter Zombie"), c.expectedEnters);
    EXPECT_EQ(zombieLog->Count("TriggerStay Bullet"), 0);  // in and out within one step
}

INSTANTIATE_TEST_SUITE_P(
    Angles, SweptCapsuleTest,
    testing::Values(CapsuleCase{"UprightWithinReach", {0, 0, 0}, 0.0f, 0.55f, 1},
                    CapsuleCase{"UprightBeyondReach", {0, 0, 0}, 0.0f, 0.65f, 0},
                    CapsuleCase{"OverTheTopCap", {0, 0, 0}, 1.55f, 0.0f, 1},
                    CapsuleCase{"AboveTheTopCap", {0, 0, 0}, 1.65f, 0.0f, 0},
                    // Tilted 45° about x: the segment runs along (0, 1, 1). A path that an upright
                    // capsule would meet (0.5 m from its axis) now passes 0.71 m from it...
                    CapsuleCase{"TiltedAwayFromThePath", {45, 0, 0}, 0.5f, -0.5f, 0},
                    // ...and its mirror image crosses the segment itself.
                    CapsuleCase{"TiltedIntoThePath", {45, 0, 0}, 0.5f, 0.5f, 1},
                    // Lying along z: the path crosses its middle, above it by the height.
                    CapsuleCase{"LyingWithinReach", {90, 0, 0}, 0.55f, 0.0f, 1},
                    CapsuleCase{"LyingBeyondReach", {90, 0, 0}, 0.65f, 0.0f, 0}),
    [](const testing::TestParamInfo<CapsuleCase>& info) { return std::string(info.param.name); });

TEST_F(SweptTriggersTest, BulletCrossingATriggerWithinOneStepEntersAndExitsOnce) {
    struct Case {
        const char* name;
        bool box;          // else a sphere of radius 0.5
        float yawDegrees;  // the box's turn about y
        float pathZ;
        int expectedEnters;
    };
    // The 1 m box's corner reaches 0.71 m along z once turned 45°: 0.75 is within the bullet's
    // 0.1 m of it, 0.85 is not, and unturned its face at 0.5 is out of reach of either.
    const std::vector<Case> cases = {
        {"sphere within reach", false, 0, 0.55f, 1}, {"sphere beyond reach", false, 0, 0.65f, 0},
        {"turned box corner", true, 45, 0.75f, 1},   {"past the turned corner", true, 45, 0.85f, 0},
        {"unturned box", true, 0, 0.75f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Collider* zone = nullptr;
        if (c.box) {
            zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
            zone->transform().SetEulerAngles({0, c.yawDegrees, 0});
        } else {
            zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
        }
        auto* zoneLog = zone->gameObject().AddComponent<EventLog>();
        auto* bullet = Bullet({-7.5f, 0, c.pathZ}, {3, 0, 0});  // at -1.5 then 1.5: never inside
        Steps(5);
        const std::vector<std::string> expected =
            c.expectedEnters ? std::vector<std::string>{"TriggerEnter Bullet", "TriggerExit Bullet"}
                             : std::vector<std::string>{};
        EXPECT_EQ(zoneLog->events, expected);
        EXPECT_EQ(bulletLog->Count("TriggerEnter Zone"), c.expectedEnters);
        engine.scenes().DestroyImmediate(&zone->gameObject());
        engine.scenes().DestroyImmediate(&bullet->gameObject());
    }
}

TEST_F(SweptTriggersTest, OtherFastMoversMeetABulletFromEitherSide) {
    struct Case {
        const char* name;
        bool otherIsTrigger;
        bool otherContinuous;
        int expectedEnters;
    };
    // A still bullet at the origin and another 0.1 m sphere flying past 0.15 m beside it, 3 m per
    // step: only a sweep of the flier's own path can see them meet.
    const std::vector<Case> cases = {
        {"continuous solid body", false, true, 1},
        {"continuous trigger", true, true, 1},
        {"discrete solid body", false, false, 0},  // sampled at -1.5 and 1.5 only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* still = Bullet({0, 0, 0}, {0, 0, 0});
        auto* flier = Sphere("Flier", {-7.5f, 0, 0.15f}, 0.1f, c.otherIsTrigger);
        flier->continuous = c.otherContinuous;
        Kinematic(flier);
        flier->gameObject().AddComponent<Glide>()->step = {3, 0, 0};
        auto* flierLog = flier->gameObject().AddComponent<EventLog>();
        Steps(5);
        const std::string enter = "TriggerEnter";
        EXPECT_EQ(bulletLog->Count(enter + " Flier"), c.expectedEnters);
        EXPECT_EQ(flierLog->Count(enter + " Bullet"), c.expectedEnters);
        EXPECT_EQ(bulletLog->Count("TriggerExit Flier"), c.expectedEnters);
        engine.scenes().DestroyImmediate(&still->gameObject());
        engine.scenes().DestroyImmediate(&flier->gameObject());
    }
}

TEST_F(SweptTriggersTest, BulletLeavingTheWorldInsideATargetEndsThePairOnce) {
    enum class Leave { Deactivate, DisableCollider, Destroy };
    for (Leave how : {Leave::Deactivate, Leave::DisableCollider, Leave::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto* target = Sphere("Target", {0, 0, 0}, 0.5f);
        Kinematic(target);
        auto* targetLog = target->gameObject().AddComponent<EventLog>();
        auto* bullet = Bullet({0.2f, 0, 0}, {0, 0, 0});
        Steps(3);
        ASSERT_EQ(targetLog->Folded(),
                  (std::vector<std::string>{"TriggerEnter Bullet", "TriggerStay Bullet"}));
        switch (how) {
            case Leave::Deactivate:
                bullet->gameObject().SetActive(false);
                break;
            case Leave::DisableCollider:
                bullet->SetEnabled(false);
                break;
            case Leave::Destroy:
                engine::Destroy(&bullet->gameObject());
                break;
        }
        Steps(3);
        EXPECT_EQ(targetLog->Count("TriggerExit Bullet"), 1);
        EXPECT_EQ(targetLog->events.back(), "TriggerExit Bullet");
        EXPECT_EQ(world.PairCount(), 0u);
        if (how == Leave::DisableCollider) {
            bullet->SetEnabled(true);  // back in: enters again
            Steps(1);
            EXPECT_EQ(targetLog->Count("TriggerEnter Bullet"), 2);
        }
        engine.scenes().DestroyImmediate(&target->gameObject());
        if (how != Leave::Destroy)
            engine.scenes().DestroyImmediate(&bullet->gameObject());
    }
}

// What the queries report about a trigger ball of radius 0.5 at z = 5 on layer 12.
struct QueryAnswers {
    std::optional<float> ray, rayIgnoringTriggers, rayMaskedOut, rayFromInside, sphereCast;
    std::vector<float> rayAll;
    glm::vec3 rayNormal{0.0f};
    std::size_t overlapNear = 0, overlapShort = 0;
};

TEST_F(SweptTriggersTest, QueriesSeeABulletExactlyAsTheySeeAStillTrigger) {
    using Q = engine::QueryTriggerInteraction;
    auto* ball = Sphere("Ball", {0, 0, 5}, 0.5f, true);
    ball->gameObject().SetLayer(12);
    auto distance = [](const std::optional<engine::RaycastHit>& hit) {
        return hit ? std::optional<float>(hit->distance) : std::nullopt;
    };
    auto ask = [&] {
        QueryAnswers a;
        const auto ray = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, Q::Collide);
        a.ray = distance(ray);
        if (ray)
            a.rayNormal = ray->normal;
        a.rayIgnoringTriggers =
            distance(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, Q::Ignore));
        a.rayMaskedOut = distance(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, ~(1u << 12), Q::Collide));
        a.rayFromInside =
            distance(world.Raycast({0, 0, 5.1f}, {0, 0, 1}, 100.0f, engine::kAllLayers, Q::Collide));
        a.sphereCast =
            distance(world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100.0f, engine::kAllLayers, Q::Collide));
        for (const auto& hit : world.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, Q::Collide))
            a.rayAll.push_back(hit.distance);
        a.overlapNear = world.OverlapSphere({0, 0, 4}, 0.55f, 1u << 12, Q::Collide).size();
        a.overlapShort = world.OverlapSphere({0, 0, 4}, 0.45f, 1u << 12, Q::Collide).size();
        return a;
    };
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "bullet" : "still trigger");
        ball->transform().SetPosition({0, 0, 5});
        ball->continuous = continuous;
        Steps(1);
        const QueryAnswers a = ask();
        ASSERT_TRUE(a.ray.has_value());
        EXPECT_NEAR(*a.ray, 4.5f, 1e-3f);
        EXPECT_NEAR(a.rayNormal.z, -1.0f, 1e-3f);
        EXPECT_FALSE(a.rayIgnoringTriggers.has_value());
        EXPECT_FALSE(a.rayMaskedOut.has_value());
        EXPECT_FALSE(a.rayFromInside.has_value());
        ASSERT_TRUE(a.sphereCast.has_value());
        EXPECT_NEAR(*a.sphereCast, 4.0f, 1e-2f);
        ASSERT_EQ(a.rayAll.size(), 1u);
        EXPECT_NEAR(a.rayAll[0], 4.5f, 1e-3f);
        EXPECT_EQ(a.overlapNear, 1u);
        EXPECT_EQ(a.overlapShort, 0u);

        // Moved by code since the step: queries see the new place at once.
        ball->transform().SetPosition({0, 0, 8});
        const auto moved = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, Q::Collide);
        ASSERT_TRUE(moved.has_value());
        EXPECT_NEAR(moved->distance, 7.5f, 1e-3f);
        world.queriesHitTriggers = false;
        EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
        world.queriesHitTriggers = true;
    }
}

// Statics that neither move nor simulate sleep in Bullet and are not retested against each other;
// moving one, even by code between steps with a query in between, wakes it for the next step.
TEST_F(SweptTriggersTest, MovedStaticTriggerWakesAndSleepingPairsStay) {
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    auto* zone = Box("Zone", {5, 0, 0}, {1, 1, 1}, true);
    auto* zoneLog = zone->gameObject().AddComponent<EventLog>();
    Steps(2);
    ASSERT_TRUE(zoneLog->events.empty());

    zone->transform().SetPosition({0.5f, 0, 0});
    EXPECT_TRUE(world.Raycast({0.5f, 5, 0}, {0, -1, 0}).has_value());  // a query syncs the move first
    Steps(1);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter Wall"}));
    Steps(3);  // nothing moves: the pair goes on
    EXPECT_EQ(zoneLog->Count("TriggerStay Wall"), 3);

    zone->transform().SetPosition({5, 0, 0});
    world.Raycast({0, 5, 0}, {0, -1, 0});
    Steps(2);
    EXPECT_EQ(zoneLog->Folded(),
              (std::vector<std::string>{"TriggerEnter Wall", "TriggerStay Wall", "TriggerExit Wall"}));
}

}  // namespace
}  // namespace physics_test
