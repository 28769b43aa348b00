// Character controller moves: sliding along walls, standing on floors, stepping up low ledges,
// being blocked by high ones, and being seen by triggers.
#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override { Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }  // top at y = 0
    // Radius 0.5, height 2, feet at the object's origin.
    engine::CharacterController* Character(const glm::vec3& feet) {
        auto* go = Make("Player", feet);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = {0, 1, 0};
        cc->hit.Add(engine::ListenerKey::Of(this), [this](const engine::ControllerColliderHit& h) {
            touched.push_back(h.collider->gameObject().Name());
        });
        return cc;
    }
    // One frame: the move, then the frame itself.
    void Walk(engine::CharacterController* cc, const glm::vec3& perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->Move(perFrame);
            Steps(1);
        }
    }
    bool Touched(const std::string& name) const {
        return std::find(touched.begin(), touched.end(), name) != touched.end();
    }
    std::vector<std::string> touched;
};

TEST_F(CharacterControllerTest, SlidesAlongAWallAndStaysGroundedOnTheFloor) {
    Box("Wall", {2.5f, 1, 0}, {1, 2, 40});  // face at x = 2
    auto* cc = Character({0, 0.05f, 0});
    Walk(cc, {0.1f, -0.2f, 0.1f}, 60);  // 6 m diagonally into the wall, with gravity
    const glm::vec3 p = cc->transform().position();
    EXPECT_LE(p.x, 1.5f);           // never inside the wall
    EXPECT_GT(p.x, 1.4f);           // pressed against it
    EXPECT_NEAR(p.z, 6.0f, 0.15f);  // the along-wall part of the move is kept
    EXPECT_NEAR(p.y, 0.0f, 0.05f);  // on the floor, not sunk or floating
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & engine::kCollidedSides);
    EXPECT_TRUE(cc->collisionFlags() & engine::kCollidedBelow);
    EXPECT_TRUE(Touched("Wall"));
    EXPECT_TRUE(Touched("Floor"));
}

TEST_F(CharacterControllerTest, FallsUntilItLandsAndIsNotGroundedInTheAir) {
    auto* cc = Character({0, 3, 0});
    cc->Move({0, -0.5f, 0});
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 2.5f, 1e-4f);
    Walk(cc, {0, -0.5f, 0}, 10);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 0.0f, 0.05f);
}

struct LedgeCase {
    float height;
    bool climbs;
};

class LedgeTest : public CharacterControllerTest, public testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeTest, StepOffsetDecidesWhatIsClimbed) {
    const float h = GetParam().height;
    Box("Ledge", {0, h / 2, 4}, {6, h, 4});  // from z = 2 to 6
    auto* cc = Character({0, 0.02f, 0});
    cc->stepOffset = 0.3f;
    Walk(cc, {0, -0.2f, 0.1f}, 40);  // 4 m forward
    const glm::vec3 p = cc->transform().position();
    if (GetParam().climbs) {
        EXPECT_NEAR(p.z, 4.0f, 0.15f);
        EXPECT_NEAR(p.y, h, 0.06f);
        EXPECT_TRUE(cc->isGrounded());
    } else {
        EXPECT_LT(p.z, 1.51f);  // stopped at the face (z = 2) less the radius
        EXPECT_GT(p.z, 1.4f);
        EXPECT_NEAR(p.y, 0.0f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, LedgeTest,
                         testing::Values(LedgeCase{0.1f, true}, LedgeCase{0.25f, true},
                                         LedgeCase{0.6f, false}, LedgeCase{1.5f, false}),
                         [](const testing::TestParamInfo<LedgeCase>& info) {
                             return std::to_string(static_cast<int>(info.param.height * 100)) + "cm";
                         });

TEST_F(CharacterControllerTest, SteepSlopeIsAWallAndAGentleOneIsWalkedUp) {
    // Two ramps rising towards +z: 20 degrees on the left (x < 0), 60 degrees on the right.
    auto* gentle = Box("Gentle", {-3, 0, 3}, {2, 0.5f, 8});  // meets the floor near z = 2.3
    gentle->transform().SetEulerAngles({-20, 0, 0});
    auto* steep = Box("Steep", {3, 0, 3}, {2, 0.5f, 8});  // meets the floor near z = 2.7
    steep->transform().SetEulerAngles({-60, 0, 0});
    auto* up = Character({-3, 0.02f, 0});
    Walk(up, {0, -0.2f, 0.1f}, 40);
    EXPECT_GT(up->transform().position().y, 0.5f);  // climbed
    EXPECT_GT(up->transform().position().z, 3.5f);

    touched.clear();
    auto* blocked = Character({3, 0.02f, 0});
    blocked->gameObject().SetName("Other");
    Walk(blocked, {0, -0.2f, 0.1f}, 40);
    EXPECT_LT(blocked->transform().position().y, 0.35f);  // at most what the step offset lifts
    EXPECT_LT(blocked->transform().position().z, 2.9f);
    EXPECT_TRUE(Touched("Steep"));
}

TEST_F(CharacterControllerTest, TriggersSeeTheController) {
    auto* zone = Box("Zone", {0, 1.1f, 3}, {2, 2, 2}, true);  // clear of the floor
    auto* log = zone->gameObject().AddComponent<EventLog>();
    auto* cc = Character({0, 0.02f, 0});
    Walk(cc, {0, -0.1f, 0.1f}, 60);  // through the zone (z 2..4) and out
    EXPECT_EQ(log->Folded(),
              (std::vector<std::string>{"TriggerEnter Player", "TriggerStay Player", "TriggerExit Player"}));
    EXPECT_NEAR(cc->transform().position().z, 6.0f, 0.1f);  // triggers do not block
}

}  // namespace
}  // namespace physics_test
