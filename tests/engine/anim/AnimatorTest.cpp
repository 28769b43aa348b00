/*
 * Drives engine::Animator through an engine stepped by hand and checks its state machine, its root
 * motion and the validation of its configuration. Most tests build a small walker, set parameters,
 * run a number of frames and then read the current state, the list of states entered or the
 * distance a body has moved. Parameters are set before the frames that should act on them, since
 * transitions are taken while frames run. The validation cases need no engine: they read JSON into
 * an AnimatorConfig and look at which field is reported. The closing test sets freezing a
 * component against deactivating its object.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

class AnimatorTest : public ::testing::Test {
protected:
    // Seconds in a frame, so 50 frames make 1 s; the frame counts in the tests are worked out from
    // this.
    static constexpr double kStep = 0.02;

    // A zombie-like walker: Idle, Walk (1.5 m/s), Attack (0.5 s, once), Dead (once).
    engine::Animator* Walker(engine::GameObject* go) {
        auto* a = go->AddComponent<engine::Animator>();
        a->parameters = {{"moving", AnimatorParameterType::Bool, 0},
                         {"speed", AnimatorParameterType::Float, 0},
                         {"attack", AnimatorParameterType::Trigger, 0},
                         {"die", AnimatorParameterType::Trigger, 0}};
        // Each state is a name, a length in seconds, whether it loops, and the forward speed in
        // metres a second that root motion uses.
        a->states = {{"Idle", 1.0f, true, 0.0f},
                     {"Walk", 1.0f, true, 1.5f},
                     {"Run", 0.5f, true, 4.0f},
                     {"Attack", 0.5f, false, 0.0f},
                     {"Dead", 2.0f, false, 0.0f}};
        // Each transition is a source, a target, its conditions and an exit time, where -1 means
        // none. The exit time is in lengths of the state, so Attack returns to Idle without any
        // condition once its 0.5 s have played. Nothing leads out of Dead except the "any" row,
        // which leads to Dead itself.
        a->transitions = {
            {"any", "Dead", {{"die", AnimatorConditionMode::If, 0}}, -1},
            {"Idle", "Walk", {{"moving", AnimatorConditionMode::If, 0}}, -1},
            {"Walk", "Idle", {{"moving", AnimatorConditionMode::IfNot, 0}}, -1},
            {"Walk", "Run", {{"speed", AnimatorConditionMode::Greater, 2}}, -1},
            {"Run", "Walk", {{"speed", AnimatorConditionMode::Less, 2}}, -1},
            {"Idle", "Attack", {{"attack", AnimatorConditionMode::If, 0}}, -1},
            {"Attack", "Idle", {}, 1.0f},
        };
        // Attached before the first frame, so the list also holds the entry into the default
        // state.
        a->stateEntered.Add(engine::ListenerKey::Of(this),
                            [this](const std::string& s) { entered.push_back(s); });
        return a;
    }
    // Makes a capsule body whose yaw decides which way forward is. Tests of plain travel leave
    // gravity off, as they have no ground under it.
    engine::GameObject* Body(float yawDegrees, bool gravity) {
        auto* go = scene.CreateGameObject("Zombie");
        go->transform().SetEulerAngles({0, yawDegrees, 0});
        go->transform().SetPosition({0, 1, 0});
        go->AddComponent<engine::CapsuleCollider>()->radius = 0.4f;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->useGravity = gravity;
        // Keeps contacts from tipping or turning the capsule, which would change its heading.
        rb->FreezeRotation(true);
        return go;
    }
    void Steps(int n) { engine.RunFrames(n, kStep); }

    engine::Engine engine;
    // Refers into engine, which has to be declared first.
    engine::Scene& scene = engine.scenes().CreateScene("anim");
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    auto* a = Walker(scene.CreateGameObject("A"));
    struct Step {
        const char* action;
        float value;
        const char* expected;
    };
    // Each row sets one parameter, runs one frame and names the state expected after it. Values
    // persist from row to row: the second speed of 3 changes nothing because no transition out of
    // Idle tests speed, and moving cannot wake the dead. The value beside "die" is not used, as a
    // trigger is only set.
    const std::vector<Step> script = {
        {"", 0, "Idle"},       {"moving", 1, "Walk"}, {"speed", 3, "Run"}, {"speed", 1, "Walk"},
        {"moving", 0, "Idle"}, {"speed", 3, "Idle"},  {"die", 0, "Dead"},  {"moving", 1, "Dead"},
    };
    for (const auto& s : script) {
        SCOPED_TRACE(s.action);
        const std::string action = s.action;
        if (action == "moving")
            a->SetBool("moving", s.value != 0);
        if (action == "speed")
            a->SetFloat("speed", s.value);
        if (action == "die")
            a->SetTrigger("die");
        Steps(1);
        EXPECT_EQ(a->currentStateName(), s.expected);
    }
    // Only changes of state are recorded, so the eight rows leave six entries; the rows that stay
    // in Idle or Dead add none.
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Walk", "Run", "Walk", "Idle", "Dead"}));
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndWaitsUntilATransitionUsesIt) {
    auto* a = Walker(scene.CreateGameObject("A"));
    a->SetTrigger("attack");
    Steps(50);  // 1 s: attack (0.5 s) then back to idle, and no second attack
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Attack", "Idle"}));
    EXPECT_EQ(a->currentStateName(), "Idle");

    // Set while walking, where nothing uses it: it stays set and fires once back in Idle.
    a->SetBool("moving", true);
    Steps(1);
    a->SetTrigger("attack");
    Steps(5);
    EXPECT_EQ(a->currentStateName(), "Walk");
    a->SetBool("moving", false);
    // Two frames leave room for both moves, Walk to Idle and then Idle to Attack, which uses up
    // the waiting trigger.
    Steps(2);
    EXPECT_EQ(a->currentStateName(), "Attack");
    Steps(50);
    // Two triggers were set and two attacks appear, although the last 50 frames would have had
    // time for another.
    EXPECT_EQ(entered,
              (std::vector<std::string>{"Idle", "Attack", "Idle", "Walk", "Idle", "Attack", "Idle"}));
}

TEST_F(AnimatorTest, PlaybackSpeedScalesStateTimeAndExitTimes) {
    auto* a = Walker(scene.CreateGameObject("A"));
    // The animator's playback factor, not the walker's parameter named "speed".
    a->speed = 2.0f;
    a->SetTrigger("attack");
    // This frame takes the transition, so Attack stands at time 0 when the counting below begins.
    Steps(1);
    ASSERT_EQ(a->currentStateName(), "Attack");
    Steps(5);  // 0.1 s at double speed
    // 5 frames * 0.02 s * 2 = 0.2 s of state time, and 0.2 / 0.5 = 0.4 of the length.
    EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-4f);
    Steps(8);  // 0.26 s in all: 0.52 s of state time, past the 0.5 s length
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozen) {
    auto* a = Walker(scene.CreateGameObject("A"));
    a->SetBool("moving", true);
    Steps(10);
    const float t = a->normalizedTime();
    a->SetEnabled(false);
    // Changed while the animator is off: the value is stored, but the transition it allows must
    // wait.
    a->SetBool("moving", false);
    Steps(10);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a->normalizedTime(), t);
    a->SetEnabled(true);
    // The first frame after enabling acts on the value stored in the meantime.
    Steps(1);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

// One state to hold for a second, with the playback factor and the yaw in degrees of the body. The
// factor scales the distance too: Walk at 1.5 m/s and factor 2 covers 3 m.
struct RootMotionCase {
    const char* state;
    float speed;
    float yaw;
    glm::vec3 expectedTravel;  // metres in 1 s
};

// Adds the case parameter to the walker fixture, so the cases share its engine, scene and helpers.
class RootMotionTest : public AnimatorTest, public testing::WithParamInterface<RootMotionCase> {};

TEST_P(RootMotionTest, MovesTheBodyForwardAtTheStateSpeed) {
    const auto& c = GetParam();
    auto* go = Body(c.yaw, false);
    auto* a = Walker(go);
    a->applyRootMotion = true;
    a->speed = c.speed;
    // Hold the parameters that keep the walker in the state under test.
    const std::string state = c.state;
    // For Walk, moving is true and speed 0, so neither Idle nor Run is reached; for Run, speed 3
    // keeps the "below 2" way back closed; for Idle, moving stays false.
    a->SetBool("moving", state != "Idle");
    a->SetFloat("speed", state == "Run" ? 3.0f : 0.0f);
    // Goes straight to the state, without waiting for transitions to lead there.
    a->Play(c.state);
    Steps(1);  // components start after the first frame's fixed step
    const glm::vec3 start = go->transform().position();
    // 50 frames of 0.02 s make the 1 s that the expected travel is given for.
    Steps(50);
    const glm::vec3 travel = go->transform().position() - start;
    EXPECT_NEAR(travel.x, c.expectedTravel.x, 0.02f);
    EXPECT_NEAR(travel.y, c.expectedTravel.y, 0.02f);
    EXPECT_NEAR(travel.z, c.expectedTravel.z, 0.02f);
    EXPECT_EQ(a->currentStateName(), c.state);
}

// Forward is +z at yaw 0, so 90 degrees sends the walker along +x and 180 along -z, where Run
// covers -4 m in the second.
INSTANTIATE_TEST_SUITE_P(States, RootMotionTest,
                         testing::Values(RootMotionCase{"Walk", 1.0f, 0, {0, 0, 1.5f}},
                                         RootMotionCase{"Walk", 1.0f, 90, {1.5f, 0, 0}},
                                         RootMotionCase{"Walk", 2.0f, 0, {0, 0, 3.0f}},
                                         RootMotionCase{"Run", 1.0f, 180, {0, 0, -4.0f}},
                                         RootMotionCase{"Idle", 1.0f, 0, {0, 0, 0}}),
                         [](const testing::TestParamInfo<RootMotionCase>& info) {
                             // GoogleTest needs a different name for each case. Walk occurs three
                             // times, so the index is added, giving Walk_0, Walk_1, Walk_2 and
                             // Run_3.
                             return std::string(info.param.state) + "_" + std::to_string(info.index);
                         });

TEST_F(AnimatorTest, RootMotionWalksOnTheGroundAndAFrozenAnimatorStopsIt) {
    auto* ground = scene.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // The box is 1 thick and centred at -0.5, which puts its top face at y = 0.
    ground->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
    auto* go = Body(0, true);
    auto* a = Walker(go);
    a->applyRootMotion = true;
    a->SetBool("moving", true);
    a->Play("Walk");
    Steps(25);  // settle on the ground
    const float z0 = go->transform().position().z;
    Steps(50);
    const float walked = go->transform().position().z - z0;
    EXPECT_NEAR(walked, 1.5f, 0.1f);
    EXPECT_NEAR(go->transform().position().y, 1.0f, 0.05f);  // capsule of height 2 standing on y = 0

    a->SetEnabled(false);
    // The stopping itself is left out of the measurement: z1 is read only after these frames.
    Steps(5);
    const float z1 = go->transform().position().z;
    Steps(50);
    EXPECT_NEAR(go->transform().position().z, z1, 0.01f);
    // The body has truly come to rest, with no speed left over from the walk.
    EXPECT_NEAR(go->GetComponent<engine::Rigidbody>()->velocity().z, 0.0f, 0.01f);
}

TEST_F(AnimatorTest, AFaultyDefinitionSetInCodeLeavesOutWhatNamesNothing) {
    engine::LogCapture capture;
    auto* a = scene.CreateGameObject("A")->AddComponent<engine::Animator>();
    // The second parameter has no name, and Walk below has a length of 0.
    a->parameters = {{"go", AnimatorParameterType::Bool, 0}, {"", AnimatorParameterType::Bool, 0}};
    a->states = {{"Idle", 1, true, 0}, {"Walk", 0, true, 1}};
    // In order: a target that does not exist, a parameter that does not exist, a Bool compared as
    // a number, a transition with neither condition nor exit time, and a sound one. With go set,
    // the first would hold as well, so arriving in Walk shows that it was left out.
    a->transitions = {{"Idle", "Nowhere", {{"go", AnimatorConditionMode::If, 0}}, -1},
                      {"Idle", "Walk", {{"missing", AnimatorConditionMode::If, 0}}, -1},
                      {"Idle", "Walk", {{"go", AnimatorConditionMode::Greater, 1}}, -1},
                      {"Idle", "Walk", {}, -1},
                      {"Idle", "Walk", {{"go", AnimatorConditionMode::If, 0}}, -1}};
    a->defaultState = "Sleep";
    // Takes up the definition set above at once, so the starting state can be read before any
    // frame has run.
    a->Rebuild();
    EXPECT_EQ(a->currentStateName(), "Idle") << "an unknown default state starts in the first";
    a->SetBool("nope", true);
    EXPECT_TRUE(capture.ContainsSubstring("parameter 'nope' does not exist"));
    // The name exists but belongs to a Bool, which gives a different message from the unknown name
    // above.
    a->SetFloat("go", 1);
    EXPECT_TRUE(capture.ContainsSubstring("of another type"));
    // Only the one sound transition fires.
    a->SetBool("go", true);
    Steps(1);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a->currentStateLength(), 1.0f) << "a state without a length plays 1 s";
}

// One way to spoil a configuration; field is the JSON pointer under which Validate is to report
// it.
struct AnimatorFault {
    const char* name;
    const char* patch;  // JSON merged into a sound configuration
    const char* field;
};

class AnimatorValidateTest : public ::testing::TestWithParam<AnimatorFault> {};

TEST_P(AnimatorValidateTest, TheFaultIsNamedByItsField) {
    // The sound configuration leaves out much on purpose: a condition without a mode tests a flag
    // as set, and a state without a length is accepted.
    nlohmann::json config = nlohmann::json::parse(R"({
        "parameters": [{"name": "go", "type": "Bool"}, {"name": "speed", "type": "Float"},
                       {"name": "hit", "type": "Trigger"}],
        "states": [{"name": "Idle"}, {"name": "Walk", "length": 0.5}],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "go"}]},
                        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "Less"}]},
                        {"from": "any", "to": "Idle", "conditions": [{"parameter": "hit"}]},
                        {"from": "Walk", "to": "Idle", "exitTime": 1}],
        "defaultState": "Idle"
    })");
    // Checked before patching, so that the one fault found afterwards must come from the patch.
    engine::ConfigErrors sound;
    config.get<engine::AnimatorConfig>().Validate(sound);
    EXPECT_TRUE(sound.empty()) << sound.Describe();

    // A merge patch replaces arrays whole and does not join them: a patch with one transition
    // removes the four above, which is why its path has index 0.
    config.merge_patch(nlohmann::json::parse(GetParam().patch));
    engine::ConfigErrors errors;
    config.get<engine::AnimatorConfig>().Validate(errors);
    // Exactly one fault is wanted, and the assertion also guards the index on the next line.
    ASSERT_EQ(errors.faults().size(), 1u) << errors.Describe();
    EXPECT_EQ(errors.faults()[0].field, GetParam().field) << errors.Describe();
}

// Since arrays are replaced, each patch repeats whatever the rest still names. The cases on states
// keep both Idle and Walk, and UntypedParameter keeps go, speed and hit, as the transitions would
// otherwise add faults of their own. A transition without "from" and a parameter without a type
// are not faults here.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorValidateTest,
    ::testing::Values(
        AnimatorFault{"UnknownTarget", R"({"transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})",
                      "/transitions/0/to"},
        AnimatorFault{"UnknownSource", R"({"transitions": [{"from": "Run", "to": "Idle", "exitTime": 1}]})",
                      "/transitions/0/from"},
        AnimatorFault{"UnknownParameter",
                      R"({"transitions": [{"to": "Idle", "conditions": [{"parameter": "jump"}]}]})",
                      "/transitions/0/conditions/0/parameter"},
        AnimatorFault{"FloatTestedAsFlag",
                      R"({"transitions": [{"to": "Idle", "conditions": [{"parameter": "speed"}]}]})",
                      "/transitions/0/conditions/0/mode"},
        AnimatorFault{
            "TriggerTestedUnset",
            R"({"transitions": [{"to": "Idle", "conditions": [{"parameter": "hit", "mode": "IfNot"}]}]})",
            "/transitions/0/conditions/0/mode"},
        AnimatorFault{"NeverFires", R"({"transitions": [{"from": "Idle", "to": "Walk"}]})", "/transitions/0"},
        AnimatorFault{"ZeroLength", R"({"states": [{"name": "Idle"}, {"name": "Walk", "length": 0}]})",
                      "/states/1/length"},
        AnimatorFault{"TwoStatesOfOneName",
                      R"({"states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Walk"}]})",
                      "/states/2/name"},
        AnimatorFault{"UntypedParameter",
                      R"({"parameters": [{"name": "go"}, {"name": "speed", "type": "Float"},
                                         {"name": "hit", "type": "Integer"}]})",
                      "/parameters/2/type"},
        AnimatorFault{"UnknownDefault", R"({"defaultState": "Sleep"})", "/defaultState"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ConfigurationReadsFromData) {
    const auto config = nlohmann::json::parse(R"({
        "parameters": [{"name": "hit", "type": "Trigger"}],
        "states": [{"name": "Idle"}, {"name": "Hurt", "length": 0.2, "loop": false}],
        "transitions": [{"from": "any", "to": "Hurt", "conditions": [{"parameter": "hit"}]},
                        {"from": "Hurt", "to": "Idle", "exitTime": 1}],
        "speed": 1
    })")
                            .get<engine::AnimatorConfig>();
    auto* a = scene.CreateGameObject("A")->AddComponent<engine::Animator>();
    // Assigns only the configuration part of the component through its base class, leaving the
    // rest of the animator as it is.
    static_cast<engine::AnimatorConfig&>(*a) = config;
    a->SetTrigger("hit");
    Steps(1);
    EXPECT_EQ(a->currentStateName(), "Hurt");
    // Hurt lasts 0.2 s, which is 10 frames; the eleventh carries it past its exit time of 1
    // length.
    Steps(11);
    EXPECT_EQ(a->currentStateName(), "Idle");

    const auto bad = nlohmann::json::parse(R"({"parameters": [{"name": "x", "type": "Integer"}]})")
                         .get<engine::AnimatorConfig>();
    // Reading an unknown type does not throw. It yields Invalid, which leaves the reporting to
    // Validate, as the UntypedParameter case shows.
    EXPECT_EQ(bad.parameters[0].type, engine::AnimatorParameterType::Invalid);
}

}  // namespace

namespace {

// A pooled object comes back in its default state; a frozen animator resumes where it was.
TEST(AnimatorRestartTest, ReactivatedObjectRestartsInTheDefaultStateButFreezingKeepsTheState) {
    engine::Engine eng;
    auto* go = eng.scenes().CreateScene("t").CreateGameObject("Zombie");
    // Inactive while it is being set up, so the animator first becomes active with its whole
    // definition in place.
    go->SetActive(false);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->parameters = {{"Die", engine::AnimatorParameterType::Trigger, 0}};
    // No default state is named, so the first one, Walk, is where the animator begins and where it
    // must return.
    animator->states = {{"Walk", 1.0f, true, 1.0f}, {"Die", 1.0f, false, 0.0f}};
    engine::AnimatorTransition toDie;
    toDie.from = "any";
    toDie.to = "Die";
    toDie.conditions = {engine::AnimatorCondition{"Die", engine::AnimatorConditionMode::If, 0}};
    animator->transitions = {toDie};
    go->SetActive(true);
    animator->SetTrigger("Die");
    eng.RunFrames(2);
    ASSERT_EQ(animator->currentStateName(), "Die");

    // Switching the component off and on keeps the state. No frame runs in between or afterwards,
    // so the check sees the effect of the switch alone.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->currentStateName(), "Die") << "a frozen animator resumes";

    // Deactivating the whole object is what resets the animator. Walk is expected as soon as the
    // object is active again, before any frame, so a reused zombie does not show its death for a
    // frame.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Walk") << "a reused object starts over";
}

}  // namespace
