/*
 * Pins down when component callbacks run and how long objects live. Probes write their callbacks
 * into one global list, and the tests compare that list with the expected order after adding
 * components, switching them on and off, destroying them or stepping frames. Adding to an active
 * object wakes it at once, while Start, Update and LateUpdate need a frame and destruction waits
 * for the end of one. The later tests cover weak references, lookups by name and type, and world
 * poses through the transform hierarchy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/RunUntil.h"

namespace {

// Global rather than a member of the probe, because some entries are read after the probe that
// wrote them has been destroyed. SetUp empties it before each test.
std::vector<std::string> g_calls;

class Probe : public engine::Component {
public:
    explicit Probe(std::string tag = "p") : m_tag(std::move(tag)) {}
    void Awake() override { g_calls.push_back(m_tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(m_tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(m_tag + ".Start"); }
    void Update() override {
        // Counted apart from the log, so a test can reset one probe's count or ignore the order of
        // calls altogether.
        ++updates;
        g_calls.push_back(m_tag + ".Update");
    }
    void LateUpdate() override { g_calls.push_back(m_tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(m_tag + ".OnDestroy"); }
    int updates = 0;

private:
    std::string m_tag;
};

class Thrower : public engine::Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Overrides no callback, so its callback mask must come out empty.
class Still : public engine::Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("test");
};

TEST_F(LifecycleTest, CallsRunInFrameOrderAndStartOnlyOnce) {
    auto* go = scene.CreateGameObject("A");
    go->AddComponent<Probe>("a");
    // No frame has run yet: both calls come from inside AddComponent. Start is held back until the
    // first frame, just before the first Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdateOrderIsCreationOrderAcrossObjects) {
    scene.CreateGameObject("A")->AddComponent<Probe>("a");
    auto* b = scene.CreateGameObject("B");
    b->AddComponent<Probe>("b1");
    b->AddComponent<Probe>("b2");
    engine.Frame(1.0 / 60);
    // Drops the first frame's entries, which include each Start, so that only a steady frame is
    // compared. In it every Update comes before the first LateUpdate.
    g_calls.clear();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b1.Update", "b2.Update", "a.LateUpdate",
                                                 "b1.LateUpdate", "b2.LateUpdate"}));
}

// Switches another object off and on again in its Update, as a pool taking back a copy and
// handing it out again does.
class Recycler : public engine::Component {
public:
    // Must be set before the next frame, since Update uses it without a check.
    engine::GameObject* target = nullptr;
    void Update() override {
        target->SetActive(false);
        target->SetActive(true);
    }
};

// A pooled copy switched off and back on keeps its place in the tick order (creation order), and
// ticks once per frame whether it comes back before or after its turn in the walk, and keeps
// ticking when its object moves to another scene.
TEST_F(LifecycleTest, RecycledComponentsKeepTheirPlaceAndTickOncePerFrame) {
    auto* a = scene.CreateGameObject("A");
    auto* pa = a->AddComponent<Probe>("a");
    scene.CreateGameObject("B")->AddComponent<Probe>("b");
    engine.Frame(1.0 / 60);
    // Switched off and on between frames: if the probe were simply appended to the tick list
    // again, "b" would now come first.
    a->SetActive(false);
    a->SetActive(true);
    g_calls.clear();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

    auto* late = scene.CreateGameObject("R")->AddComponent<Recycler>();  // walks after a
    late->target = a;
    pa->updates = 0;
    // The probe has already ticked when the recycler switches it off and on, so a second tick in
    // the same frame would give 6 instead of 3.
    engine.RunFrames(3);
    EXPECT_EQ(pa->updates, 3);

    auto* c = scene.CreateGameObject("C");
    auto* pc = c->AddComponent<Probe>("c");
    late->target = c;  // now one that walks after the recycler
    // Lets the new probe go through its first frame before counting starts.
    engine.Frame(1.0 / 60);
    pc->updates = 0;
    // The opposite case: the probe is recycled before its turn, and must still get that turn.
    // Losing it would leave the count at 0.
    engine.RunFrames(3);
    EXPECT_EQ(pc->updates, 3);

    engine::Scene& other = engine.scenes().CreateScene("other");
    // Parenting under an object of another scene takes this one along. The recycler now targets
    // another object, so only the move could disturb the ticking.
    a->transform().SetParent(&other.CreateGameObject("Holder")->transform());
    pa->updates = 0;
    engine.RunFrames(2);
    EXPECT_EQ(pa->updates, 2);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndAwakeWaitsForFirstActivation) {
    auto* parent = scene.CreateGameObject("Parent");
    auto* child = scene.CreateGameObject("Child", &parent->transform());
    child->SetActive(false);
    // The object is already inactive here, so even Awake is put off until the first activation.
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_calls.empty()) << "no Awake on an inactive object";
    child->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent, which is why switching the parent back on
    // is enough to revive it.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(child->GetComponent<Probe>()->updates, 0);
    parent->SetActive(true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(child->GetComponent<Probe>()->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentDoesNotTickAndGetsNoStartUntilEnabled) {
    auto* go = scene.CreateGameObject("A");
    auto* p = go->AddComponent<Probe>("a");
    // Awake and OnEnable have already run by now, but Start has not, and the three frames below
    // must not trigger it.
    p->SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Start"), 0);
    p->SetEnabled(true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Start"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndEmptiesRefs) {
    auto* parent = scene.CreateGameObject("Parent");
    auto* child = scene.CreateGameObject("Child", &parent->transform());
    child->AddComponent<Probe>("c");
    engine::Ref<engine::GameObject> refParent = parent;
    engine::Ref<Probe> refProbe = child->GetComponent<Probe>();
    engine.Frame(1.0 / 60);
    g_calls.clear();
    // Only marks the object. The child's probe still gets its Update and LateUpdate in the coming
    // frame, and is disabled and destroyed at the end of it.
    engine::Destroy(parent);
    EXPECT_TRUE(refParent) << "still there until the end of the frame";
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refProbe) << "children die with their parent";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto* go = scene.CreateGameObject("A");
    engine::Ref<engine::GameObject> ref = go;
    // Half a second is 30 frames at 60 Hz. The checks fall well to either side: 20 frames (0.33 s)
    // and 35 frames (0.58 s).
    engine::Destroy(go, 0.5f);
    testing_support::RunFrames(20);
    EXPECT_TRUE(ref);
    testing_support::RunFrames(15);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedWithObjectNameAndFrameGoesOn) {
    engine::LogCapture capture;
    scene.CreateGameObject("Bad")->AddComponent<Thrower>();
    auto* good = scene.CreateGameObject("Good")->AddComponent<Probe>("g");
    // The thrower was created first and so updates first. The good probe reaches 2 only if the
    // exception ends neither the walk nor the next frame.
    engine.RunFrames(2);
    EXPECT_EQ(good->updates, 2);
    EXPECT_TRUE(capture.ContainsSubstring("Update of 'Bad': boom"));
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateAreNotInTheTickList) {
    EXPECT_EQ(engine::CallbacksOf<Still>(), engine::kCallsNone);
    // The mask covers per-frame callbacks only: Probe also overrides Awake, Start and others, yet
    // they add nothing to it.
    EXPECT_EQ(engine::CallbacksOf<Probe>(), engine::kCallsUpdate | engine::kCallsLateUpdate);
}

TEST_F(LifecycleTest, RefOfReusedSlotStaysEmpty) {
    auto* a = scene.CreateGameObject("A");
    engine::Ref<engine::GameObject> old = a;
    engine::Destroy(a);
    engine.Frame(1.0 / 60);
    auto* b = scene.CreateGameObject("B");  // likely takes the freed slot
    // Even with the new object in the same slot, the old reference must not resolve to it.
    EXPECT_FALSE(old);
    EXPECT_EQ(engine::Ref<engine::GameObject>(b).Get(), b);
}

TEST_F(LifecycleTest, FindByNamePathAndType) {
    auto* root = scene.CreateGameObject("Soldier");
    auto* vision = scene.CreateGameObject("Vision", &root->transform());
    vision->AddComponent<Probe>("v");
    EXPECT_EQ(engine.scenes().Find("Soldier/Vision"), vision);
    EXPECT_EQ(engine.scenes().Find("Vision"), vision);
    EXPECT_EQ(engine.scenes().FindObjectOfType<Probe>(), vision->GetComponent<Probe>());
    // Lookups by name and by type skip inactive objects. Only the type lookup with `true` still
    // finds the probe.
    vision->SetActive(false);
    EXPECT_EQ(engine.scenes().Find("Vision"), nullptr);
    EXPECT_EQ(engine.scenes().FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(engine.scenes().FindObjectOfType<Probe>(true), vision->GetComponent<Probe>());
}

TEST_F(LifecycleTest, TransformHierarchyComposesPoses) {
    auto* parent = scene.CreateGameObject("P");
    auto* child = scene.CreateGameObject("C", &parent->transform());
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    // One unit along Z is scaled to 2, turned onto +X and moved by 10, which gives x = 12.
    child->transform().SetLocalPosition({0, 0, 1});
    glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);  // +Z turned 90 degrees about Y points along +X, scaled by 2
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // Re-parenting keeps the world pose.
    child->transform().SetParent(nullptr);
    // With no parent left, the old parent's move, turn and scale must have been folded into the
    // child's local values.
    EXPECT_NEAR(child->transform().position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(child->transform().lossyScale().x, 2.0f, 1e-4f);
}

// A transform marked moved again before anyone read it does not walk its children a second time;
// what is read below it afterwards must still be fresh, and its version new.
TEST_F(LifecycleTest, RepeatedMovesBeforeAReadStillReachTheGrandchildren) {
    auto* root = scene.CreateGameObject("Root");
    auto* mid = scene.CreateGameObject("Mid", &root->transform());
    auto* leaf = scene.CreateGameObject("Leaf", &mid->transform());
    leaf->transform().SetLocalPosition({0, 0, 1});
    // This read is part of the setup: it brings the whole chain up to date, so the first move
    // below has to mark the descendants again.
    EXPECT_NEAR(leaf->transform().position().z, 1.0f, 1e-5f);
    const auto seen = leaf->transform().Version();
    root->transform().SetPosition({5, 0, 0});
    root->transform().SetPosition({7, 0, 0});  // Root still unread: no second walk
    root->transform().SetLocalEulerAngles({0, 90, 0});
    // The version is compared before the position is read, so it must change from the moves alone.
    // The position then combines the last move and the turn: 7 + 1 = 8 along X.
    EXPECT_NE(leaf->transform().Version(), seen);
    const glm::vec3 p = leaf->transform().position();
    EXPECT_NEAR(p.x, 8.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // Read at the leaf, which refreshes the chain above it; a move at the middle reaches it again.
    const auto read = leaf->transform().Version();
    mid->transform().SetLocalPosition({0, 2, 0});
    EXPECT_NE(leaf->transform().Version(), read);
    EXPECT_NEAR(leaf->transform().position().y, 2.0f, 1e-4f);
    // Re-parenting with the world pose kept, then moving the new parent before any read.
    auto* other = scene.CreateGameObject("Other");
    mid->transform().SetParent(&other->transform());
    // Re-parenting kept the leaf at (8, 2, 0), so moving the new parent by -3 along Z changes only
    // z.
    other->transform().SetPosition({0, 0, -3});
    EXPECT_NEAR(leaf->transform().position().z, -3.0f, 1e-4f);
    EXPECT_NEAR(leaf->transform().position().x, 8.0f, 1e-4f);
}

}  // namespace
