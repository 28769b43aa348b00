/*
 * Checks scene loading and game time by stepping an engine frame by frame. The fixture registers
 * four build entries and a builder that makes one object per scene. A valid load is only queued by
 * the call and takes effect when a frame runs, so the tests step the engine before they look at
 * the scene list. The time tests create their own engine and compare step counts and clocks.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/RunUntil.h"

namespace {

// Global because Marker is created by AddComponent and has no link to the fixture; SetUp zeroes it
// so that one test's count does not leak into the next.
int g_awakes = 0;
class Marker : public engine::Component {
public:
    void Awake() override { ++g_awakes; }
};

// Builds scenes in code: each build index gets one root object named after the scene.
class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_awakes = 0;
        engine.scenes().SetBuildList({{"Start", "a"}, {"Main", "b"}, {"Level1", "c"}, {"Broken", "d"}});
        engine.scenes().SetSceneBuilder(
            [this](engine::Scene& scene, const engine::SceneEntry& entry, std::string& error) {
                ++builds;
                // The entry at index 3 fails before it creates an object; the text set here is
                // what the operation later reports as its error.
                if (entry.name == "Broken") {
                    error = "d: malformed";
                    return false;
                }
                scene.CreateGameObject(entry.name + "Root")->AddComponent<Marker>();
                return true;
            });
    }
    engine::Engine engine;
    int builds = 0;
};

TEST_F(SceneLoadTest, LoadCompletesOnALaterFrame) {
    auto op = engine.scenes().LoadSceneAsync(0);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(builds, 0);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(engine.scenes().sceneCount(), 1);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Start");
    EXPECT_EQ(g_awakes, 1);
}

TEST_F(SceneLoadTest, SingleReplacesAdditiveAddsAndSurvivorsStay) {
    engine.scenes().LoadSceneAsync(0);
    engine.Frame(1.0 / 60);
    auto* survivor = engine.scenes().Find("StartRoot");
    engine.scenes().DontDestroyOnLoad(survivor);
    auto* doomed = engine.scenes().GetActiveScene()->CreateGameObject("Doomed");
    // Taken before the load, because the raw pointer dangles once its object is destroyed, while
    // the Ref can be tested and turns false.
    engine::Ref<engine::GameObject> doomedRef = doomed;

    engine.scenes().LoadSceneAsync(1, engine::LoadSceneMode::Single);
    engine.Frame(1.0 / 60);
    engine.scenes().LoadSceneAsync(2, engine::LoadSceneMode::Additive);
    engine.Frame(1.0 / 60);

    // Main replaced Start and Level1 was added; wherever the survivor now lives is not counted as
    // a scene.
    ASSERT_EQ(engine.scenes().sceneCount(), 2);
    EXPECT_EQ(engine.scenes().GetSceneAt(0)->name(), "Main");
    EXPECT_EQ(engine.scenes().GetSceneAt(1)->name(), "Level1");
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Main");
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(engine.scenes().Find("StartRoot"), survivor);

    auto unload = engine.scenes().UnloadSceneAsync(engine.scenes().GetSceneAt(1));
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(engine.scenes().sceneCount(), 1);
    EXPECT_EQ(engine.scenes().Find("Level1Root"), nullptr);
}

TEST_F(SceneLoadTest, FailedAndOutOfRangeLoadsReportErrors) {
    engine::LogCapture capture;
    auto broken = engine.scenes().LoadSceneAsync(3);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_EQ(broken->error(), "d: malformed");
    EXPECT_EQ(engine.scenes().sceneCount(), 0);

    auto missing = engine.scenes().LoadSceneAsync(9);
    // No frame runs in between: index 9 is outside the four-entry list, so the operation has
    // already failed when it is returned.
    EXPECT_TRUE(missing->failed());
    EXPECT_GE(capture.Count(engine::LogLevel::Error), 2);
}

TEST_F(SceneLoadTest, CompletionCallbackRunsOnce) {
    int calls = 0;
    auto op = engine.scenes().LoadSceneAsync(0);
    op->OnCompleted([&](engine::AsyncOperation& o) {
        ++calls;
        EXPECT_EQ(o.scene()->name(), "Start");
    });
    // The load is done after the first frame; the two extra frames would expose a repeated
    // callback.
    engine.RunFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST(TimeTest, FixedStepsFollowScaledTimeAndStopAtZeroScale) {
    engine::Engine engine;
    int steps = 0;
    struct Counter : engine::Component {
        // Must be set before the first fixed step, which dereferences it.
        int* steps = nullptr;
        void FixedUpdate() override { ++*steps; }
    };
    auto& scene = engine.scenes().CreateScene("t");
    scene.CreateGameObject("A")->AddComponent<Counter>()->steps = &steps;
    engine.RunFrames(60);  // one second at 60 Hz -> 50 steps of 20 ms
    EXPECT_EQ(steps, 50);
    engine.time().SetTimeScale(0);
    engine.RunFrames(60);
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(engine.time().unscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(engine.time().time(), 1.0, 1e-9);
    engine.time().SetTimeScale(0.5f);
    // Half scale turns one real second into 0.5 s of game time, or 25 steps of 20 ms, so 50
    // becomes 75.
    engine.RunFrames(60);
    EXPECT_EQ(steps, 75);
}

TEST(TimeTest, PinnedWallClockGivesLocalDate) {
    engine::Engine engine;
    // Thirty seconds before midnight, so advancing by 60 s lands at 00:00:30 on the 23rd.
    engine::LocalDateTime date{2026, 12, 22, 23, 59, 30, 0, 0};
    engine.time().SetNow(engine::FromLocal(date));
    auto now = engine.time().LocalNow();
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.day, 22);
    engine.time().AdvanceNow(std::chrono::seconds(60));
    EXPECT_EQ(engine.time().LocalNow().day, 23);
}

}  // namespace
