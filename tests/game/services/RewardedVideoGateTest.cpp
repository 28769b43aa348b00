/*
 * Exercises the gate that turns a finished rewarded video into one reward. A callback is bound to
 * a placement and an owner, OpenAD's ADVideo requests the video, ReportFinished announces its end,
 * and the callback runs in the following engine frame. The tests keep to that order and then break
 * it one step at a time, expecting no reward. They also cover bindings told apart by name and a
 * report from a second thread.
 */
#include "game/services/RewardedVideoGate.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHost.h"
#include "game/services/OpenAD.h"

namespace {

using game::OpenAD;
using game::RewardedVideoGate;

class RewardedVideoGateTest : public ::testing::Test {
public:
    void SetUp() override {
        eng.scenes().CreateScene("Test");
        owner = eng.scenes().CreateGameObject("Owner");
    }
    RewardedVideoGate& Gate() { return RewardedVideoGate::Current(); }
    void Frame() { eng.Frame(1.0 / 60.0); }

    engine::Engine eng;
    engine::GameObject* owner = nullptr;
    int granted = 0;
};

TEST_F(RewardedVideoGateTest, ARequestedVideoRewardsOnceAtTheStartOfTheNextFrame) {
    Gate().Bind("WatchVideoRevive", owner, [this] { ++granted; });
    // The callback handed to ADVideo is empty, so granted can grow only through the one bound at
    // the gate.
    OpenAD::Instance().ADVideo("WatchVideoRevive", [] {});
    Gate().ReportFinished("WatchVideoRevive");
    EXPECT_EQ(granted, 0);  // not from the reporting call itself
    Frame();
    EXPECT_EQ(granted, 1);
    Gate().ReportFinished("WatchVideoRevive");
    Frame();
    EXPECT_EQ(granted, 1);  // duplicated report
    // A new request re-arms the same binding.
    OpenAD::Instance().ADVideo("WatchVideoRevive", [] {});
    Gate().ReportFinished("WatchVideoRevive");
    Frame();
    EXPECT_EQ(granted, 2);
}

TEST_F(RewardedVideoGateTest, ReportsThatNothingWaitsForAreIgnored) {
    struct Case {
        const char* name;
        // Receives the fixture as an argument; the bound callbacks keep a reference to it, which
        // stays valid through the frame that might run them.
        std::function<void(RewardedVideoGateTest&)> arrange;
        const char* reported;
    } cases[] = {
        {"unknown placement",
         [](RewardedVideoGateTest& t) {
             t.Gate().Bind("WatchVideoRevive", t.owner, [&t] { ++t.granted; });
             OpenAD::Instance().ADVideo("WatchVideoRevive", [] {});
         },
         "NotAPlacement"},
        {"never requested",
         [](RewardedVideoGateTest& t) { t.Gate().Bind("WatchVideoRevive", t.owner, [&t] { ++t.granted; }); },
         "WatchVideoRevive"},
        {"nothing bound",
         [](RewardedVideoGateTest&) { OpenAD::Instance().ADVideo("WatchVideoRevive", [] {}); },
         "WatchVideoRevive"},
        {"unbound after the request",
         [](RewardedVideoGateTest& t) {
             t.Gate().Bind("WatchVideoRevive", t.owner, [&t] { ++t.granted; });
             OpenAD::Instance().ADVideo("WatchVideoRevive", [] {});
             t.Gate().Unbind("WatchVideoRevive", t.owner);
         },
         "WatchVideoRevive"},
        {"owner destroyed after the request",
         [](RewardedVideoGateTest& t) {
             t.Gate().Bind("WatchVideoRevive", t.owner, [&t] { ++t.granted; });
             OpenAD::Instance().ADVideo("WatchVideoRevive", [] {});
             engine::Destroy(t.owner);
             // A frame passes between the destruction and the report, so the report comes for an
             // owner that is already gone.
             t.Frame();
         },
         "WatchVideoRevive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        granted = 0;
        // The last case destroys its owner, so each case starts with an object of its own and a
        // cleared counter.
        owner = eng.scenes().CreateGameObject("Owner");
        // Taken before arrange runs, because the raw owner pointer may not be used after the
        // object is destroyed; the Unbind below goes through this reference instead.
        const engine::Ref<engine::GameObject> ownerRef = owner;
        c.arrange(*this);
        Gate().ReportFinished(c.reported);
        Frame();
        EXPECT_EQ(granted, 0);
        // Leaves no armed binding behind for the next case.
        Gate().Unbind("WatchVideoRevive", ownerRef.Get());
    }
}

TEST_F(RewardedVideoGateTest, NamedPlacementsMatchTheRequestingObject) {
    int health = 0;
    int attack = 0;
    engine::GameObject* other = eng.scenes().CreateGameObject("UpgradeAttack");
    // Both bindings share one placement and differ only in the name, so the name has to decide
    // which of them the request arms.
    Gate().Bind("WatchVideoUpgrade", "UpgradeHealth", owner, [&] { ++health; });
    Gate().Bind("WatchVideoUpgrade", "UpgradeAttack", other, [&] { ++attack; });
    OpenAD::Instance().ADVideo(
        "WatchVideoUpgrade", [] {}, "UpgradeHealth");
    // Reported before the matching name, which also shows that an ignored report does not use up
    // the waiting request.
    Gate().ReportFinished("WatchVideoUpgrade", "UpgradeAttack");  // not requested
    Gate().ReportFinished("WatchVideoUpgrade", "UpgradeHealth");
    Frame();
    EXPECT_EQ(health, 1);
    EXPECT_EQ(attack, 0);
}

TEST_F(RewardedVideoGateTest, ReportsFromAnotherThreadRunOnTheFrame) {
    // A default-constructed id equals no running thread, so the comparison at the end fails if the
    // callback never ran.
    std::thread::id ranOn;
    Gate().Bind("WatchVideoWinGetGem", owner, [&] {
        ++granted;
        ranOn = std::this_thread::get_id();
    });
    OpenAD::Instance().ADVideo("WatchVideoWinGetGem", [] {});
    std::thread host([this] { Gate().ReportFinished("WatchVideoWinGetGem"); });
    // Joining before the frame guarantees that the report has been made, and that no second thread
    // is left while granted and ranOn are written.
    host.join();
    Frame();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
