// Trigger and contact enter / stay / exit: order, exactly-once transitions, and what happens when
// one side leaves the world while inside.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/SceneManager.h"

namespace physics_test {
namespace {

using engine::GameObject;

// Moves its object along +x by `speed` metres per fixed step.
class Mover : public engine::Component {
public:
    float speed = 0.1f;
    void FixedUpdate() override {
        auto p = transform().position();
        transform().SetPosition(p + glm::vec3(speed, 0, 0));
    }
};

class TriggerEventsTest : public PhysicsTest {
protected:
    // A 1 m trigger cube at the origin and a 0.25 m kinematic ball starting at x = -2.
    void SetUpPair() {
        zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
        zoneLog = zone->gameObject().AddComponent<EventLog>();
        ball = Sphere("Ball", {-2, 0, 0}, 0.25f);
        Kinematic(ball);
        ballLog = ball->gameObject().AddComponent<EventLog>();
    }
    engine::BoxCollider* zone = nullptr;
    engine::SphereCollider* ball = nullptr;
    EventLog* zoneLog = nullptr;
    EventLog* ballLog = nullptr;
};

TEST_F(TriggerEventsTest, PassingThroughGivesEnterStaysExitOnBothSides) {
    SetUpPair();
    ball->gameObject().AddComponent<Mover>()->speed = 0.1f;
    Steps(40);  // x from -2 to +2

    const std::vector<std::string> expected = {"TriggerEnter Ball", "TriggerStay Ball", "TriggerExit Ball"};
    EXPECT_EQ(zoneLog->Folded(), expected);
    EXPECT_EQ(ballLog->Folded(),
              (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"}));
    // Touching while |x| < 0.75: x = -0.7 .. 0.7 in 0.1 steps is 15 steps: 1 enter + 14 stays.
    EXPECT_EQ(zoneLog->Count("TriggerEnter Ball"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay Ball"), 14);
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(world.PairCount(), 0u);
}

TEST_F(TriggerEventsTest, DeactivatingInsideSendsOneExitAndReactivatingEntersAgain) {
    SetUpPair();
    ball->transform().SetPosition({0, 0, 0});
    Steps(3);
    ASSERT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerEnter Ball", "TriggerStay Ball"}));

    ball->gameObject().SetActive(false);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
    Steps(5);
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
    // The inactive object itself hears nothing more.
    EXPECT_EQ(ballLog->Count("TriggerExit Zone"), 0);

    ball->gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerEnter Ball");
    EXPECT_EQ(zoneLog->Count("TriggerEnter Ball"), 2);
}

TEST_F(TriggerEventsTest, DestroyingInsideSendsOneExitAndNothingAfter) {
    SetUpPair();
    ball->transform().SetPosition({0.2f, 0, 0});
    Steps(2);
    engine::Destroy(&ball->gameObject());
    Steps(1);  // destroyed at the end of this frame
    Steps(5);
    EXPECT_EQ(zoneLog->Folded(),
              (std::vector<std::string>{"TriggerEnter Ball", "TriggerStay Ball", "TriggerExit Ball"}));
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(world.PairCount(), 0u);
}

TEST_F(TriggerEventsTest, DisabledColliderEndsItsPairAndTakesPartInNothing) {
    SetUpPair();
    ball->transform().SetPosition({0, 0, 0});
    Steps(2);
    ball->SetEnabled(false);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
    // Its object's other components are still enabled, so they hear the exit too.
    EXPECT_EQ(ballLog->events.back(), "TriggerExit Zone");
    const auto before = zoneLog->events.size();
    Steps(5);
    EXPECT_EQ(zoneLog->events.size(), before);
    EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 0.1f).size() == 1u);  // only the zone itself
}

TEST_F(TriggerEventsTest, DestroyingOnlyTheColliderSendsOneExit) {
    SetUpPair();
    ball->transform().SetPosition({0, 0, 0});
    Steps(2);
    engine::GameObject& owner = ball->gameObject();
    engine::Destroy(ball);
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
    EXPECT_EQ(ballLog->Count("TriggerExit Zone"), 1);  // the object lives on and hears it too
    EXPECT_EQ(owner.GetComponent<engine::SphereCollider>(), nullptr);
}

TEST_F(TriggerEventsTest, DisabledReceiverComponentHearsNothing) {
    SetUpPair();
    zoneLog->SetEnabled(false);
    ball->transform().SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_EQ(ballLog->Count("TriggerEnter Zone"), 1);
}

// The world skips objects none of whose components listen; a listener that inherits its handlers
// still hears, and so does the partner of a deaf object.
class InheritedLog : public EventLog {};

TEST_F(TriggerEventsTest, InheritedHandlersHearAndADeafPartnerStopsNothing) {
    zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    auto* inherited = zone->gameObject().AddComponent<InheritedLog>();
    ball = Sphere("Ball", {0, 0, 0}, 0.25f);
    Kinematic(ball);
    EXPECT_FALSE(ball->gameObject().Hears(engine::kCallsTriggerEnter | engine::kCallsTriggerStay));
    EXPECT_TRUE(zone->gameObject().Hears(engine::kCallsTriggerEnter));
    Steps(3);
    EXPECT_EQ(inherited->Folded(), (std::vector<std::string>{"TriggerEnter Ball", "TriggerStay Ball"}));
}

// A pair nobody listens to is counted but not followed; whoever starts listening meets it as new.
TEST_F(TriggerEventsTest, ADeafPairIsCountedAndAListenerAddedInsideHearsItEnterStayAndExit) {
    zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    ball = Sphere("Ball", {0, 0, 0}, 0.25f);
    Kinematic(ball);
    Steps(3);
    EXPECT_EQ(world.PairCount(), 1u);

    zoneLog = zone->gameObject().AddComponent<EventLog>();
    Steps(2);
    EXPECT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerEnter Ball", "TriggerStay Ball"}));
    EXPECT_EQ(zoneLog->Count("TriggerEnter Ball"), 1);
    ball->transform().SetPosition({3, 0, 0});
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(world.PairCount(), 0u);
}

TEST_F(TriggerEventsTest, BoundingBoxesOverlappingIsNotContact) {
    // Corner to corner: the boxes around the spheres overlap, the spheres are 1.13 m apart.
    auto* a = Sphere("A", {0, 0, 0}, 0.5f, true);
    auto* log = a->gameObject().AddComponent<EventLog>();
    Kinematic(Sphere("B", {0.8f, 0.8f, 0}, 0.5f));
    Steps(3);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(TriggerEventsTest, TwoStaticSolidsNeverPairButAStaticTriggerSeesAStaticSolid) {
    auto* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    auto* wallLog = wall->gameObject().AddComponent<EventLog>();
    Box("Floor", {0, -0.9f, 0}, {4, 1, 4});
    auto* zone = Box("Zone", {0.5f, 0, 0}, {1, 1, 1}, true);
    auto* zoneLog = zone->gameObject().AddComponent<EventLog>();
    Steps(2);
    EXPECT_EQ(wallLog->Folded(), (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone"}));
    EXPECT_EQ(zoneLog->Count("TriggerEnter Wall"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter Floor"), 1);
}

TEST_F(TriggerEventsTest, SolidContactReportsNormalsTowardsEachReceiver) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10})->gameObject().AddComponent<EventLog>();
    auto* ground = scene.Objects()[0]->GetComponent<EventLog>();
    auto* ball = Sphere("Ball", {0, 1, 0}, 0.5f);
    ball->gameObject().AddComponent<engine::Rigidbody>();
    auto* log = ball->gameObject().AddComponent<EventLog>();
    Steps(60);

    ASSERT_GE(log->collisions.size(), 2u);
    EXPECT_EQ(log->Folded().front(), "CollisionEnter Ground");
    EXPECT_EQ(log->Count("CollisionEnter Ground"), 1);
    const engine::Collision& first = log->collisions.front();
    EXPECT_EQ(first.collider->gameObject().Name(), "Ground");
    EXPECT_NEAR(first.normal.y, 1.0f, 1e-3f);
    ASSERT_FALSE(first.contacts.empty());
    EXPECT_NEAR(first.contacts[0].point.y, 0.0f, 0.05f);  // on the ground's top face
    EXPECT_LT(first.relativeVelocity.y, 0.0f);  // the ground "moves up" relative to the falling ball
    const engine::Collision& seenByGround = ground->collisions.front();
    EXPECT_NEAR(seenByGround.normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seenByGround.collider->gameObject().Name(), "Ball");
    // Resting: the ball stays on the ground, so contact goes on with stays only.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->Count("CollisionExit Ground"), 0);

    ball->gameObject().GetComponent<engine::Rigidbody>()->SetVelocity({0, 8, 0});
    Steps(10);
    EXPECT_EQ(log->Count("CollisionExit Ground"), 1);
    EXPECT_EQ(ground->Count("CollisionExit Ball"), 1);
}

TEST_F(TriggerEventsTest, HandlerDestroyingTheOtherSideDuringEnterIsSafe) {
    class Killer : public engine::Component {
    public:
        void OnTriggerEnter(engine::Collider& other) override { engine::Destroy(&other.gameObject()); }
    };
    SetUpPair();
    zone->gameObject().AddComponent<Killer>();
    ball->transform().SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_EQ(zoneLog->Folded(), (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
    EXPECT_EQ(engine.scenes().Find("Ball"), nullptr);
}

}  // namespace
}  // namespace physics_test
