// Fast kinematic projectiles against thin targets, the layer-collision matrix from both sides,
// and the layer settings file.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerSettings.h"

namespace physics_test {
namespace {

// Moves its object along +x by one metre each fixed step.
class Bullet : public engine::Component {
public:
    // Sets the position directly, not through a velocity, so the bullet jumps a full metre between
    // steps and passes through solid targets as readily as through triggers.
    void FixedUpdate() override { transform().SetPosition(transform().position() + glm::vec3(1, 0, 0)); }
};

// One pass of the bullet. The same expected count serves for enters and exits, so a pass that
// touches must also end cleanly, and a hit must not be reported twice.
struct PassCase {
    bool continuous;
    // From -5.5 the samples land on -0.5 and 0.5, either side of the target; from -5.25 one lands
    // on -0.25, inside the 0.461 span, so the overlap is there at a step's end as well as during
    // the sweep.
    float startX;   // decides where the discrete samples fall
    float offsetZ;  // how far beside the target's centre the line passes
    bool bulletIsTrigger;
    int expectedEnters;
};

class ContinuousTest : public PhysicsTest, public testing::WithParamInterface<PassCase> {};

// Target: radius 0.5 at the origin. Bullet: radius 0.05. Passing 0.3 m beside the centre, the
// bullet touches the target only while |x| < sqrt(0.55² - 0.3²) = 0.461, a span shorter than one
// step, so samples at x = -0.5 and 0.5 both miss it.
TEST_P(ContinuousTest, OneMetrePerStepBulletAgainstHalfMetreTarget) {
    const PassCase& c = GetParam();
    auto* target = Sphere("Target", {0, 0, 0}, 0.5f);
    auto* targetLog = target->gameObject().AddComponent<EventLog>();
    // The target gets no Rigidbody; the bullet is the kinematic side of the pair, and its trigger
    // flag alone decides whether trigger or collision events are expected.
    auto* bullet = Sphere("Bullet", {c.startX, 0, c.offsetZ}, 0.05f, c.bulletIsTrigger);
    bullet->continuous = c.continuous;
    Kinematic(bullet);
    bullet->gameObject().AddComponent<Bullet>();
    auto* bulletLog = bullet->gameObject().AddComponent<EventLog>();
    // Twelve steps take the bullet from -5.5 to 6.5, far enough past the target for the exit to be
    // delivered before the counts are read.
    Steps(12);
    const std::string enter = c.bulletIsTrigger ? "TriggerEnter" : "CollisionEnter";
    const std::string exit = c.bulletIsTrigger ? "TriggerExit" : "CollisionExit";
    // Both objects must report the meeting, each naming the other, whichever of them moves.
    EXPECT_EQ(targetLog->Count(enter + " Bullet"), c.expectedEnters);
    EXPECT_EQ(bulletLog->Count(enter + " Target"), c.expectedEnters);
    EXPECT_EQ(targetLog->Count(exit + " Bullet"), c.expectedEnters);
}

// The last case passes 0.6 m from the centre, more than the combined radii of 0.55, so it shows
// that a sweep does not invent hits. The 0.0 offset goes through the centre, with a sample exactly
// on it.
INSTANTIATE_TEST_SUITE_P(Passes, ContinuousTest,
                         testing::Values(PassCase{false, -5.5f, 0.3f, true, 0},  // the fault a sweep fixes
                                         PassCase{true, -5.5f, 0.3f, true, 1},
                                         PassCase{true, -5.5f, 0.3f, false, 1},
                                         PassCase{true, -5.25f, 0.3f, true, 1},
                                         PassCase{true, -5.0f, 0.0f, true, 1},
                                         PassCase{true, -5.5f, 0.6f, true, 0}),  // passes beside it
                         [](const testing::TestParamInfo<PassCase>& info) {
                             // Several cases share the same flags, and GoogleTest needs unique
                             // names within a suite, so the index is appended: the second case
                             // becomes SweptTrigger_1.
                             return std::string(info.param.continuous ? "Swept" : "Discrete") +
                                    (info.param.bulletIsTrigger ? "Trigger" : "Solid") + "_" +
                                    std::to_string(info.index);
                         });

struct LayerCase {
    int layerA;
    int layerB;
    bool ignored;
};

class LayerMatrixTest : public PhysicsTest, public testing::WithParamInterface<LayerCase> {};

// Two spheres of radius 0.5 stand 0.5 m apart, so they overlap from the start and only the layer
// matrix can keep them from pairing. Each pass makes one of them the trigger and the other solid.
TEST_P(LayerMatrixTest, IgnoredLayersNeverPairWhicheverSideIsTheTrigger) {
    const LayerCase& c = GetParam();
    // The pair is set as (9, 12) but read back as (12, 9), so the matrix has to be symmetric.
    world.IgnoreLayerCollision(9, 12);  // Enemy / Projectile, set one way round
    EXPECT_TRUE(world.GetIgnoreLayerCollision(12, 9));
    for (bool aIsTrigger : {true, false}) {
        SCOPED_TRACE(aIsTrigger ? "A is the trigger" : "B is the trigger");
        auto* a = Sphere("A", {0, 0, 0}, 0.5f, aIsTrigger);
        a->gameObject().SetLayer(c.layerA);
        auto* logA = a->gameObject().AddComponent<EventLog>();
        auto* b = Sphere("B", {0.5f, 0, 0}, 0.5f, !aIsTrigger);
        b->gameObject().SetLayer(c.layerB);
        // B carries the body in both passes while the trigger flag changes sides, so the trigger
        // is once the object without a body and once the one with it.
        Kinematic(b);
        auto* logB = b->gameObject().AddComponent<EventLog>();
        Steps(2);
        EXPECT_EQ(logA->Count("TriggerEnter B"), c.ignored ? 0 : 1);
        EXPECT_EQ(logB->Count("TriggerEnter A"), c.ignored ? 0 : 1);
        // Both go at once, before the next pass: a leftover A or B would overlap the new pair
        // under the same name and spoil its counts.
        engine.scenes().DestroyImmediate(&a->gameObject());
        engine.scenes().DestroyImmediate(&b->gameObject());
    }
}

// Both orders of the ignored pair are tried. The other cases use 9 or 12 with a different partner,
// or 9 with itself, to show that ignoring a pair does not switch off either layer as a whole.
INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrixTest,
                         testing::Values(LayerCase{9, 12, true}, LayerCase{12, 9, true},
                                         LayerCase{9, 9, false}, LayerCase{12, 8, false},
                                         LayerCase{0, 12, false}),
                         [](const testing::TestParamInfo<LayerCase>& info) {
                             return "Layers" + std::to_string(info.param.layerA) + "And" +
                                    std::to_string(info.param.layerB);
                         });

TEST_F(PhysicsTest, IgnoredLayersStillSimulateApartFromEachOther) {
    world.IgnoreLayerCollision(9, 11);
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10})->gameObject().SetLayer(11);
    // Starts touching the floor's top at y = 0, so it would rest there if its layer were not
    // ignored. To pass it must drop over 1 m in 25 steps (0.5 s); free fall at 9.81 m/s² covers
    // about 1.2 m.
    auto* ghost = Sphere("Ghost", {0, 0.5f, 0}, 0.5f);
    ghost->gameObject().SetLayer(9);
    ghost->gameObject().AddComponent<engine::Rigidbody>();
    // The control: it keeps its default layer, so it must stay on the same floor that the ghost
    // falls through.
    auto* solid = Sphere("Solid", {3, 0.5f, 0}, 0.5f);
    solid->gameObject().AddComponent<engine::Rigidbody>();
    Steps(25);
    EXPECT_LT(ghost->transform().position().y, -0.5f);  // fell through the floor
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
    world.IgnoreLayerCollision(9, 11, false);
    EXPECT_FALSE(world.GetIgnoreLayerCollision(11, 9));
    // Meeting again from the next step on: the ghost dropped back above the floor now lands on it.
    ghost->transform().SetPosition({0, 1.0f, 0});
    // Drops the speed gathered while falling, so the second fall starts from rest. The 0.5 m down
    // to the resting height takes about 0.32 s at 9.81 m/s², well within the 25 steps.
    ghost->GetComponent<engine::Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    Steps(25);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.02f);
}

// A crowd member's contact volume excludes the crowd's layer: it still meets the soldier and a
// swept bullet, the crowd's bodies still touch each other, and a query still finds the volume.
TEST_F(PhysicsTest, ExcludedLayersNeverPairWithTheColliderFromEitherSide) {
    constexpr int kCrowd = 9;
    constexpr int kSoldier = 8;
    auto* volume = Sphere("Volume", {0, 0, 0}, 0.7f, true);
    // The setting is a bit mask, one bit per layer, not a layer index.
    volume->excludeLayers.value = 1u << kCrowd;
    volume->gameObject().SetLayer(kCrowd);
    Kinematic(volume);
    auto* volumeLog = volume->gameObject().AddComponent<EventLog>();
    auto* neighbour = Sphere("Neighbour", {0.8f, 0, 0}, 0.45f);
    neighbour->gameObject().SetLayer(kCrowd);
    Kinematic(neighbour);
    // Overlaps the first volume (0.8 m apart, radii adding up to 1.4) but leaves its own mask
    // alone, so one side's exclusion must be enough to drop the pair.
    auto* other = Sphere("OtherVolume", {-0.8f, 0, 0}, 0.7f, true);
    other->gameObject().SetLayer(kCrowd);
    auto* crowdLog = neighbour->gameObject().AddComponent<EventLog>();
    // Reaches the neighbour (0.7 m apart, radii 0.9) but not the volume (1.5 m against 1.15), so
    // it tests contact between crowd bodies alone.
    auto* touching = Sphere("Touching", {1.5f, 0, 0}, 0.45f);
    touching->gameObject().SetLayer(kCrowd);
    auto* soldier = Sphere("Soldier", {0, 0, 1.0f}, 0.45f);
    soldier->gameObject().SetLayer(kSoldier);
    Kinematic(soldier);
    auto* bullet = Sphere("Bullet", {-3, 0, 0}, 0.05f, true);
    bullet->continuous = true;
    Kinematic(bullet);
    bullet->gameObject().AddComponent<Bullet>();
    // The bullet is now at x = -1, still short of the 0.75 m at which it touches the volume. The
    // exact list below therefore also proves that no crowd member has been reported.
    Steps(2);  // the bullet is still on its way
    EXPECT_EQ(volumeLog->Folded(), (std::vector<std::string>{"TriggerEnter Soldier", "TriggerStay Soldier"}));
    // Carries the bullet on to x = 3, through the volume and out of the far side.
    Steps(4);
    EXPECT_EQ(volumeLog->Count("TriggerEnter Bullet"), 1);
    EXPECT_EQ(volumeLog->Count("TriggerEnter Neighbour") + volumeLog->Count("TriggerEnter OtherVolume"), 0);
    EXPECT_EQ(crowdLog->Count("CollisionEnter Touching"), 1);
    EXPECT_EQ(crowdLog->Count("TriggerEnter Volume"), 0);
    // Asks for the very layer the volume excludes: the mask governs pairing, not whether queries
    // find the collider.
    const auto found = world.OverlapSphere({0, 0, 0}, 0.1f, 1u << kCrowd);
    EXPECT_NE(std::find(found.begin(), found.end(), volume), found.end());

    // Changing the setting takes effect at the next step.
    volume->excludeLayers.value = 0;
    // Nothing has moved: the neighbour overlapped all along, so the enter comes from the changed
    // mask alone.
    Steps(1);
    EXPECT_EQ(volumeLog->Count("TriggerEnter Neighbour"), 1);
}

TEST_F(PhysicsTest, LayerSettingsFileNamesLayersAndFillsTheMatrix) {
    // A failed load ends the test here, since the lookups below depend on the names the file
    // defines.
    ASSERT_TRUE(
        engine::LoadLayerSettingsFile(std::string(ZD_SOURCE_ASSETS_DIR) + "/data/layers.json", world));
    for (const char* name :
         {"Default", "Player", "Enemy", "Ally", "Ground", "Projectile", "Pickup", "Trigger"}) {
        EXPECT_GE(engine::Layers::NameToLayer(name), 0) << name;
    }
    // Indices are looked up by name, so the file may renumber its layers without breaking these
    // checks.
    const int projectile = engine::Layers::NameToLayer("Projectile");
    const int enemy = engine::Layers::NameToLayer("Enemy");
    EXPECT_TRUE(world.GetIgnoreLayerCollision(projectile, projectile));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(projectile, enemy));
    EXPECT_EQ(engine::Layers::GetMask({"Enemy", "Player"}),
              (1u << enemy) | (1u << engine::Layers::NameToLayer("Player")));
}

// Each text is valid JSON with wrong content, so parsing succeeds and the rejection has to come
// from the loader.
TEST_F(PhysicsTest, BadLayerSettingsAreRejectedWithAClearErrorAndChangeNothing) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {R"({"layers": {"A": 3, "B": 3}})", "share index 3"},
        {R"({"layers": {"A": 40}})", "index 0..31"},
        {R"({"layers": {"A": 3}, "ignoreCollisions": [["A", "Nope"]]})", "unknown layer 'Nope'"},
        {R"({"layers": {"A": 3}, "ignoreCollisions": [["A"]]})", "ignoreCollisions[0]"},
        {R"({"layer": {}})", "'layers' must be an object"},
        {R"({"layers": {"A": 3}, "extra": 1})", "unknown member 'extra'"},
    };
    // A marker set before any load: if a rejected file had reset or replaced the names, layer 7
    // would no longer read Keep.
    engine::Layers::SetName(7, "Keep");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case, so a message logged for an earlier one cannot satisfy this
        // one's checks.
        engine::LogCapture capture;
        EXPECT_FALSE(engine::LoadLayerSettings(nlohmann::json::parse(c.json), world, "test.json"));
        EXPECT_TRUE(capture.ContainsSubstring(c.fragment));
        EXPECT_TRUE(capture.ContainsSubstring("test.json"));
        EXPECT_EQ(engine::Layers::LayerToName(7), "Keep");
    }
    engine::LogCapture capture;
    EXPECT_FALSE(engine::LoadLayerSettingsFile("/nonexistent/layers.json", world));
    EXPECT_TRUE(capture.ContainsSubstring("cannot open"));
}

}  // namespace
}  // namespace physics_test
