/*
 * Checks coroutine routines owned by components: when they resume, and what ends them.
 * StartRoutine runs a routine at once up to its first wait, and later frames resume it when that
 * wait is over. The routines leave their progress in a log or tick count on their component, which
 * the tests compare after a set number of frames. Stopping a routine, or deactivating or
 * destroying its object, ends it, while disabling only the component does not.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/RunUntil.h"

namespace {

class Steps : public engine::Component {
public:
    std::vector<std::string> log;

    engine::Routine Timed(double seconds) {
        log.push_back("begin");
        co_await engine::Wait(seconds);
        log.push_back("after-wait");
        co_await engine::NextFrame();
        log.push_back("next-frame");
    }
    engine::Routine Realtime(double seconds) {
        co_await engine::WaitRealtime(seconds);
        log.push_back("realtime");
    }
    engine::Routine Child() {
        log.push_back("child-begin");
        co_await engine::Wait(0.1);
        log.push_back("child-end");
    }
    engine::Routine Parent() {
        log.push_back("parent-begin");
        // The child runs straight away to its own wait, and the parent goes on only once the child
        // has ended.
        co_await Child();
        log.push_back("parent-end");
    }
    engine::Routine Throwing() {
        co_await engine::NextFrame();
        throw std::runtime_error("bad step");
    }
    engine::Routine Forever() {
        for (;;) {
            // Counts before waiting, so starting the routine already gives one tick and n frames
            // bring it to n + 1.
            ++ticks;
            co_await engine::NextFrame();
        }
    }
    engine::Routine EndOfFrameStep() {
        co_await engine::EndOfFrame();
        log.push_back("end-of-frame");
    }
    // Taken by value, so the coroutine frame owns a share of the flag for as long as the routine
    // lives.
    engine::Routine UntilShared(std::shared_ptr<int> flag) {
        // A frame local read by reference: the supported way to wait on shared state.
        co_await engine::WaitUntil([&flag] { return *flag == 1; });
        log.push_back("until");
    }
    int ticks = 0;
};

class RoutineTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("test");
    // Created after the scene and before the component, in declaration order, because each
    // initialiser uses the member above it.
    engine::GameObject* go = scene.CreateGameObject("Owner");
    Steps* steps = go->AddComponent<Steps>();
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenResumesOnGameTime) {
    steps->StartRoutine(steps->Timed(0.5));
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"}));
    testing_support::RunFrames(29);  // 0.483 s
    EXPECT_EQ(steps->log.size(), 1u);
    testing_support::RunFrames(1);  // 0.5 s
    EXPECT_EQ(steps->log.back(), "after-wait");
    // NextFrame costs a whole frame even though the wait before it ended in the last one. After
    // that the routine is finished and no longer counted.
    testing_support::RunFrames(1);
    EXPECT_EQ(steps->log.back(), "next-frame");
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameTimeWaitsButNotRealtime) {
    steps->StartRoutine(steps->Timed(0.1));
    steps->StartRoutine(steps->Realtime(0.1));
    engine.time().SetTimeScale(0);
    // Half a second of frames, far more than either 0.1 s wait. Only the realtime one may end
    // while game time stands still.
    testing_support::RunFrames(30);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"begin", "realtime"}));
    engine.time().SetTimeScale(1);
    // Six frames make 0.1 s of game time. The last entry also shows the wait did not end earlier,
    // as "next-frame" would then have followed.
    testing_support::RunFrames(6);
    EXPECT_EQ(steps->log.back(), "after-wait");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    steps->StartRoutine(steps->Parent());
    EXPECT_EQ(steps->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    testing_support::RunUntil(30, [&] { return steps->log.size() == 4; });
    EXPECT_EQ(steps->log,
              (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, StopAndDeactivationEndRoutines) {
    auto handle = steps->StartRoutine(steps->Forever());
    testing_support::RunFrames(3);
    // One tick at the start and one in each of the three frames.
    EXPECT_EQ(steps->ticks, 4);
    steps->StopRoutine(handle);
    testing_support::RunFrames(3);
    EXPECT_EQ(steps->ticks, 4);

    steps->StartRoutine(steps->Forever());
    steps->StartRoutine(steps->Parent());
    // Ends both routines immediately, including the parent that is waiting on its child. The new
    // Forever had already ticked once when started, hence the 5 below.
    go->SetActive(false);
    EXPECT_EQ(engine.routines().Count(), 0u);
    go->SetActive(true);
    testing_support::RunFrames(3);
    EXPECT_EQ(steps->ticks, 5) << "a deactivated object's routines do not come back";
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsRoutinesRunning) {
    steps->StartRoutine(steps->Forever());
    steps->SetEnabled(false);
    testing_support::RunFrames(2);
    // One tick at the start plus two frames: the disabled component gets no updates, but its
    // routines do not depend on them.
    EXPECT_EQ(steps->ticks, 3);
}

TEST_F(RoutineTest, StartingOnInactiveObjectWarnsAndReturnsEmptyHandle) {
    engine::LogCapture capture;
    go->SetActive(false);
    EXPECT_FALSE(steps->StartRoutine(steps->Forever()));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedWithOwnerName) {
    engine::LogCapture capture;
    steps->StartRoutine(steps->Throwing());
    // The throw comes after the first wait, so it happens inside a frame and not in StartRoutine.
    // The frame logs it and drops the routine.
    testing_support::RunFrames(2);
    EXPECT_TRUE(capture.ContainsSubstring("Exception in routine of 'Owner': bad step"));
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    steps->StartRoutine(steps->Forever());
    engine::Destroy(go);
    testing_support::RunFrames(2);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilOnSharedStateResumesOnceItHoldsAndKeepsOwnershipRight) {
    auto flag = std::make_shared<int>(0);
    steps->StartRoutine(steps->UntilShared(flag));
    testing_support::RunFrames(3);
    EXPECT_TRUE(steps->log.empty());
    *flag = 1;
    testing_support::RunFrames(1);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"until"}));
    // Only the test's own pointer is left, so the coroutine frame and its copy are already gone.
    EXPECT_EQ(flag.use_count(), 1) << "the finished routine holds no copy";
}

TEST_F(RoutineTest, EndOfFrameWaitResumesInTheSameFrame) {
    steps->StartRoutine(steps->EndOfFrameStep());
    testing_support::RunFrames(1);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"end-of-frame"}));
}

// A component that counts the frames each of its routines has run, by routine.
class Counters : public engine::Component {
public:
    std::vector<int> ticks;
    engine::Routine Count(std::size_t slot) {
        for (;;) {
            ++ticks[slot];
            co_await engine::NextFrame();
        }
    }
    // The co_return makes this a coroutine, one that is over before StartRoutine returns.
    engine::Routine Instant() { co_return; }
};

TEST_F(RoutineTest, StoppingSomeOfManyRoutinesEndsExactlyThoseWhetherOrNotFramesRunBetween) {
    auto* counters = go->AddComponent<Counters>();
    auto* idle = scene.CreateGameObject("Idle")->AddComponent<Counters>();
    constexpr std::size_t kCount = 300;  // past the point where ended routines are dropped at once
    // The list needs its full size before any routine starts, because Count writes to its slot
    // during StartRoutine.
    counters->ticks.assign(kCount, 0);
    std::vector<engine::RoutineHandle> handles;
    for (std::size_t i = 0; i < kCount; ++i)
        handles.push_back(counters->StartRoutine(counters->Count(i)));
    EXPECT_FALSE(counters->StartRoutine(counters->Instant())) << "one that ends at once has no handle";
    // Every other one stops before any frame, then every third of the rest after one.
    for (std::size_t i = 0; i < kCount; i += 2)
        counters->StopRoutine(handles[i]);
    idle->StopAllRoutines();  // an owner without routines stops nothing
    testing_support::RunFrames(1);
    for (std::size_t i = 1; i < kCount; i += 6)
        counters->StopRoutine(handles[i]);
    testing_support::RunFrames(2);

    std::size_t running = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        // Even slots ran only their first step. Slots 1, 7, 13 and so on also ran one frame, which
        // makes 2. The rest ran three frames, which makes 4. Of 300 routines 150 and then 50 are
        // stopped, so 100 are still running.
        const int expected = i % 2 == 0 ? 1 : (i % 6 == 1 ? 2 : 4);
        EXPECT_EQ(counters->ticks[i], expected) << "routine " << i;
        EXPECT_EQ(engine.routines().IsRunning(handles[i]), expected == 4) << "routine " << i;
        running += expected == 4 ? 1 : 0;
    }
    EXPECT_EQ(engine.routines().Count(), running);
    counters->StopAllRoutines();
    EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace
