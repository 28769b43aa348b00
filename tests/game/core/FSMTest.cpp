/*
 * Drives a small state machine and checks the order in which its actions are entered, updated and
 * exited, including when an action switches state from inside its own callback. The fixture builds
 * state 0 with two actions and state 1 with one, all appending to a shared log. Misuse is checked
 * through captured log messages, because the machine reports it there and carries on.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/FSM.h"

namespace {

// Logs each callback before running its hook, so entries caused by a switch made in the hook
// follow the entry of the callback that made it.
struct Recorder : game::FSMAction {
    Recorder(game::FSMState* owner, std::string tag, std::vector<std::string>* log)
        : FSMAction(owner), tag(std::move(tag)), log(log) {}
    void OnEnter() override {
        log->push_back(tag + ".enter");
        if (onEnter)
            onEnter();
    }
    void OnUpdate() override { log->push_back(tag + ".update"); }
    void OnExit() override {
        log->push_back(tag + ".exit");
        if (onExit)
            onExit();
    }
    std::string tag;
    std::vector<std::string>* log;
    std::function<void()> onEnter, onExit;
};

// The fixture owns the actions and the states get plain pointers to them. The actions are declared
// last, so they are destroyed before the log and the machine.
class FSMTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = fsm.AddState(0);
        b = fsm.AddState(1);
        a1 = std::make_unique<Recorder>(a, "a1", &log);
        a2 = std::make_unique<Recorder>(a, "a2", &log);
        b1 = std::make_unique<Recorder>(b, "b1", &log);
        a->AddAction(a1.get());
        a->AddAction(a2.get());
        b->AddAction(b1.get());
    }
    game::FSM fsm{"test"};
    game::FSMState* a = nullptr;
    game::FSMState* b = nullptr;
    std::vector<std::string> log;
    std::unique_ptr<Recorder> a1, a2, b1;
};

TEST_F(FSMTest, ActionThatSwitchesOnEnterCutsOffTheRestOfItsState) {
    // The switch happens while state 0 is still being entered. Exits go to all of its actions, so
    // a2 gets an exit without ever having had an enter.
    a1->onEnter = [&] { fsm.ChangeToState(b); };
    fsm.Start(0);
    EXPECT_EQ(fsm.GetCurrentState(), 1);
    // a1 entered and switched: a's actions exit, b enters, and a2 is never entered.
    EXPECT_EQ(log, (std::vector<std::string>{"a1.enter", "a1.exit", "a2.exit", "b1.enter"}));
}

TEST_F(FSMTest, ChangingToTheCurrentStateExitsAndEntersAgain) {
    fsm.Start(0);
    log.clear();
    fsm.ChangeToState(a);
    EXPECT_EQ(log, (std::vector<std::string>{"a1.exit", "a2.exit", "a1.enter", "a2.enter"}));
}

TEST_F(FSMTest, SwitchDuringExitIsReportedAndTheExitsStillRun) {
    fsm.Start(0);
    engine::LogCapture capture;
    bool once = true;
    a1->onExit = [&] {
        // The nested switch runs the exits again and so calls this hook a second time. The flag is
        // cleared on first use, which ends the recursion there.
        if (std::exchange(once, false))
            fsm.ChangeToState(b);
    };
    fsm.ChangeToState(b);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "State cannont be changed on exit of the specified state"));
    // One a2.exit comes from the outer switch and one from the nested one.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a2.exit"), 2);
    EXPECT_EQ(fsm.GetCurrentState(), 1);
}

TEST_F(FSMTest, MisuseIsLoggedAndChangesNothing) {
    engine::LogCapture capture;
    EXPECT_EQ(fsm.AddState(0), nullptr);
    // Starting in an unknown state only logs a warning, and the machine can still be started
    // properly further down.
    fsm.Start(7);
    a->AddTransition(3, b);
    // Event 3 already leads to b. The second target is refused, so the event sent later moves the
    // machine to state 1.
    a->AddTransition(3, a);
    a->AddAction(a1.get());
    // Names b as its owner but is added to a, which triggers the ownership message.
    Recorder stray(b, "stray", &log);
    a->AddAction(&stray);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "The FSM already contains: 0"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "The FSM doesn't contain: 7"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "state 0 already contains transition for 3"));
    EXPECT_TRUE(capture.ContainsSubstring("This state already contains "));
    EXPECT_TRUE(capture.ContainsSubstring("This state doesn't own "));
    // The three are a1, a2 and stray; the repeated a1 was refused.
    EXPECT_EQ(a->GetActions().size(), 3u) << "a foreign action is added anyway";
    EXPECT_EQ(a->GetTransition(3), b);

    fsm.Start(0);
    fsm.SendEvent(3);
    EXPECT_EQ(fsm.GetCurrentState(), 1);
    // State 1 has no transitions, so the event is dropped with a warning and the state stays as it
    // is.
    fsm.SendEvent(9);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "The current state 1 of FSM test has no transition for event 9"));
    EXPECT_EQ(fsm.GetCurrentState(), 1);
}

TEST_F(FSMTest, RemovingAnActionOfTheRunningStateExitsItFirst) {
    fsm.Start(0);
    log.clear();
    // State 0 is running, so a2 gets its exit as part of the removal. The second attempt finds
    // nothing and returns false.
    EXPECT_TRUE(a->RemoveAction(a2.get()));
    EXPECT_EQ(log, (std::vector<std::string>{"a2.exit"}));
    EXPECT_FALSE(a->RemoveAction(a2.get()));
    // a2 would be updated after a1, so a1.update as the last entry shows that a2 has left the
    // state.
    fsm.Update();
    EXPECT_EQ(log.back(), "a1.update");
}

}  // namespace
