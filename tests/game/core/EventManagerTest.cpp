/*
 * Pins down how the static event registry orders, deduplicates and drops listeners. Listeners are
 * kept per event class in numbered slots; a broadcast walks the slots in ascending order and,
 * within a slot, in order of registration. The tests register recorders that append to one log,
 * broadcast a shared event instance, and read the call order from the log. Registry and event
 * instances outlive each test, so the fixture clears the first and resets the second before every
 * run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/Events.h"

namespace {

using game::EventManager;
using game::Events;

// A listener that records its name in a shared call log.
class Recorder {
public:
    // The log is held by reference and must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void OnInitLevel(game::InitLevelEvent&) { m_log.push_back(m_name); }
    void OnWin(game::LevelWinEvent&) { m_log.push_back(m_name + ".win"); }
    void OnDeath(game::PlayerDeathEvent&) { m_log.push_back(m_name + ".death"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Supplies three recorders writing to one log, with a registry emptied on both sides of each test.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventManager::Clear();
        // Payload fields are written into static instances, so a value such as wavesCount = 7
        // would otherwise carry over into the next test.
        Events::ResetStatAllEvent();
    }
    // Runs before the fixture's members are destroyed, so the registry doesn't keep entries for
    // recorders that are gone.
    void TearDown() override { EventManager::Clear(); }
    // Declared ahead of the recorders because they bind a reference to it; members are built in
    // this order and destroyed in reverse.
    std::vector<std::string> log;
    Recorder a{"a", log}, b{"b", log}, c{"c", log};
};

TEST_F(EventManagerTest, FirstListenerIgnoresItsIndexAndTakesSlotZero) {
    // The list is still empty, so the requested index 1 is dropped and no padding slot appears:
    // the sizes are {1}, not {0, 1}.
    EventManager::AddListener(&a, &Recorder::OnInitLevel, 1);
    EXPECT_EQ(EventManager::SlotSizes<game::InitLevelEvent>(), (std::vector<std::size_t>{1}));
    // Had `a` gone to slot 1, `b` would fill an empty slot 0 and run first.
    EventManager::AddListener(&b, &Recorder::OnInitLevel, 0);
    EventManager::Broadcast(Events::InitLevelEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventManagerTest, IndexPastTheEndPadsWithEmptySlotsThatLaterListenersCanFill) {
    EventManager::AddListener(&a, &Recorder::OnInitLevel);
    // Index 5 on a list of one slot adds empty slots 1 to 4 and puts b in slot 5, giving six slots
    // in all.
    EventManager::AddListener(&b, &Recorder::OnInitLevel, 5);
    EXPECT_EQ(EventManager::SlotSizes<game::InitLevelEvent>(), (std::vector<std::size_t>{1, 0, 0, 0, 0, 1}));
    // Slot 3 exists but is empty, so c fills it and the list doesn't grow. c then runs before b
    // although it registered later.
    EventManager::AddListener(&c, &Recorder::OnInitLevel, 3);
    EXPECT_EQ(EventManager::SlotSizes<game::InitLevelEvent>(), (std::vector<std::size_t>{1, 0, 0, 1, 0, 1}));
    EventManager::Broadcast(Events::InitLevelEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(EventManagerTest, ListenersSharingASlotRunInRegistrationOrderBeforeLaterSlots) {
    EventManager::AddListener(&a, &Recorder::OnInitLevel);
    // An index of -1 opens a new slot after the last one, here slot 1. c then joins a in slot 0,
    // so it runs ahead of b despite registering after it.
    EventManager::AddListener(&b, &Recorder::OnInitLevel, -1);
    EventManager::AddListener(&c, &Recorder::OnInitLevel, 0);
    EXPECT_EQ(EventManager::SlotSizes<game::InitLevelEvent>(), (std::vector<std::size_t>{2, 1}));
    EventManager::Broadcast(Events::InitLevelEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b"}));
}

// The level start: the wave spawner and the soldier at slot 0 and the interface at slot 1. The
// interface reads the number of waves the spawner wrote into the shared instance during the walk.
TEST_F(EventManagerTest, InitLevelSlotsLetTheSpawnerWriteWavesCountBeforeTheInterfaceReadsIt) {
    struct Spawner {
        void OnInitLevel(game::InitLevelEvent& e) { e.wavesCount = 7; }
    } spawner;
    struct Soldier {
        bool defending = false;
        void OnInitLevel(game::InitLevelEvent&) { defending = true; }
    } soldier;
    struct Interface {
        // Starts at -1 so that a handler that never ran can be told from one that ran too early
        // and read the reset value 0.
        int waveBarSegments = -1;
        void OnInitLevel(game::InitLevelEvent& e) { waveBarSegments = e.wavesCount; }
    } ui;

    EventManager::AddListener(&spawner, &Spawner::OnInitLevel, 0);
    EventManager::AddListener(&ui, &Interface::OnInitLevel, 1);
    // Registered after the interface but placed in slot 0, so a later registration doesn't push
    // the interface out of its turn behind the spawner.
    EventManager::AddListener(&soldier, &Soldier::OnInitLevel, 0);
    EventManager::Broadcast(Events::InitLevelEvent);

    EXPECT_EQ(ui.waveBarSegments, 7);
    EXPECT_TRUE(soldier.defending);
    // Handlers take the event by reference and the broadcast passes the static instance itself, so
    // what the spawner wrote is still readable after the walk.
    EXPECT_EQ(Events::InitLevelEvent.wavesCount, 7) << "the payload stays in the shared instance";
}

TEST_F(EventManagerTest, BroadcastCallsOnlyListenersOfTheExactClass) {
    EventManager::AddListener(&a, &Recorder::OnWin);
    EventManager::AddListener(&b, &Recorder::OnDeath);
    EventManager::AddListener(&c, &Recorder::OnInitLevel);
    // A listener of the base class is never reached by a derived event.
    int baseCalls = 0;
    // A lambda has no object and method to identify it, so the address of a local serves as its
    // key.
    EventManager::AddListener<game::GameEvent>(engine::ListenerKey::Of(&baseCalls),
                                               [&](game::GameEvent&) { ++baseCalls; });
    EventManager::Broadcast(Events::LevelWinEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a.win"}));
    EXPECT_EQ(baseCalls, 0);
}

TEST_F(EventManagerTest, RegisteringTheSameListenerAgainKeepsOneRegistration) {
    EventManager::AddListener(&a, &Recorder::OnInitLevel);
    EventManager::AddListener(&b, &Recorder::OnInitLevel);
    // Both repeats name a pair that is already registered, at other indexes. An extra entry would
    // show as a second "a" in the log.
    EventManager::AddListener(&a, &Recorder::OnInitLevel, 1);
    EventManager::AddListener(&a, &Recorder::OnInitLevel, 0);
    EventManager::Broadcast(Events::InitLevelEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventManagerTest, SameObjectWithAnotherMethodIsAnotherListener) {
    EventManager::AddListener(&a, &Recorder::OnWin);
    // Identity is the object together with the method, so this neither replaces the OnWin entry
    // nor counts as a repeat of it.
    EventManager::AddListener(&a, &Recorder::OnDeath);
    EventManager::Broadcast(Events::LevelWinEvent);
    EventManager::Broadcast(Events::PlayerDeathEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a.win", "a.death"}));
}

TEST_F(EventManagerTest, RemovedListenerIsNotCalledAndCanRegisterAgain) {
    EventManager::AddListener(&a, &Recorder::OnWin);
    EventManager::AddListener(&b, &Recorder::OnWin);
    EventManager::RemoveListener(&a, &Recorder::OnWin);
    EventManager::RemoveListener(&c, &Recorder::OnWin);  // never registered: nothing happens
    EventManager::Broadcast(Events::LevelWinEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"b.win"}));

    // b is the last listener left for this event class, so removing it takes the whole list away,
    // not just the contents of its slot.
    EventManager::RemoveListener(&b, &Recorder::OnWin);
    EXPECT_TRUE(EventManager::SlotSizes<game::LevelWinEvent>().empty()) << "an emptied list is dropped";
    EventManager::AddListener(&a, &Recorder::OnWin);
    log.clear();
    EventManager::Broadcast(Events::LevelWinEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a.win"}));
}

TEST_F(EventManagerTest, ListenerCombinedIntoASlotCanBeRemovedAlone) {
    EventManager::AddListener(&a, &Recorder::OnInitLevel);
    EventManager::AddListener(&b, &Recorder::OnInitLevel, 0);
    // a and b share slot 0. Removing a must leave the slot and its other occupant in place.
    EventManager::RemoveListener(&a, &Recorder::OnInitLevel);
    EventManager::Broadcast(Events::InitLevelEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST_F(EventManagerTest, ClearDropsEveryRegistrationAndAllowsRegisteringAgain) {
    EventManager::AddListener(&a, &Recorder::OnWin);
    EventManager::AddListener(&b, &Recorder::OnInitLevel);
    EventManager::Clear();
    EventManager::Broadcast(Events::LevelWinEvent);
    EventManager::Broadcast(Events::InitLevelEvent);
    EXPECT_TRUE(log.empty());

    EventManager::AddListener(&a, &Recorder::OnWin);
    EventManager::Broadcast(Events::LevelWinEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a.win"}));
}

TEST_F(EventManagerTest, HandlerExceptionEndsTheWalkAndReachesThePublisher) {
    // The throwing handler registers first and so runs before a. The exception leaves Broadcast at
    // once, which is why a never writes to the log.
    EventManager::AddListener<game::LevelWinEvent>(
        engine::ListenerKey::Of(&log), [](game::LevelWinEvent&) { throw std::runtime_error("x"); });
    EventManager::AddListener(&a, &Recorder::OnWin);
    EXPECT_THROW(EventManager::Broadcast(Events::LevelWinEvent), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, ListenerRemovedDuringABroadcastIsSkippedAndOneAddedWaits) {
    // The handler changes the list that is being walked. In the first broadcast a is removed
    // before its turn and is skipped, while b is added too late to be called.
    EventManager::AddListener<game::LevelWinEvent>(engine::ListenerKey::Of(&log), [&](game::LevelWinEvent&) {
        log.push_back("first");
        EventManager::RemoveListener(&a, &Recorder::OnWin);
        EventManager::AddListener(&b, &Recorder::OnWin);
    });
    EventManager::AddListener(&a, &Recorder::OnWin);
    EventManager::Broadcast(Events::LevelWinEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // The handler runs again and repeats both calls. Removing the absent a does nothing and adding
    // b again keeps one entry, so b is called exactly once.
    EventManager::Broadcast(Events::LevelWinEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "b.win"}));
}

TEST_F(EventManagerTest, ResetStatAllEventRestoresEveryPayloadDefault) {
    // Each field gets a value other than its default, so a field the reset misses fails its check
    // below.
    Events::InitLevelEvent.wavesCount = 4;
    Events::StartSpawnEnemyEvent.enemiesTotal = 12;
    Events::EnemySpawnEvent.enemiesSpawned = 9;
    Events::NewStageStartEvent.currStage = 2;
    Events::NewStageStartEvent.enemiesTotal = 30;
    Events::NewStageStartEvent.allEnemiesSpawn = true;

    Events::ResetStatAllEvent();

    EXPECT_EQ(Events::InitLevelEvent.wavesCount, 0);
    EXPECT_EQ(Events::StartSpawnEnemyEvent.enemiesTotal, 0);
    EXPECT_EQ(Events::EnemySpawnEvent.enemiesSpawned, 0);
    EXPECT_EQ(Events::NewStageStartEvent.currStage, 0);
    EXPECT_EQ(Events::NewStageStartEvent.enemiesTotal, 0);
    EXPECT_FALSE(Events::NewStageStartEvent.allEnemiesSpawn);
}

}  // namespace
