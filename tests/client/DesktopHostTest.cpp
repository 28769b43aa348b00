// The desktop's stand-in for a rewarded video: what the watching bot's answer does to the offer,
// and that only a video watched to its end pays.
#include "app/client/DesktopHost.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/RewardedVideoGate.h"

namespace {

TEST(DesktopHostTest, TheAnswerWatchesToTheEndOrClosesUnpaidAndOnlyVideoOffersOpen) {
    engine::Engine eng;
    eng.scenes().CreateScene("Test");
    engine::GameObject* owner = eng.scenes().CreateGameObject("Skills");
    game::RewardedVideoGate& gate = game::RewardedVideoGate::Current();
    int paid = 0;
    gate.Bind("WatchCastSkill", owner, [&] { ++paid; });

    client::DesktopHost host;
    host.Call("ShowBanner");
    EXPECT_FALSE(host.OverlayOpen()) << "a banner is not a video offer";

    struct Case {
        bool watch;
        double tickAt;  // real seconds after the answer
        bool pays;
    };
    for (const Case& c : {Case{true, 3.1, true}, Case{true, 2.9, false}, Case{false, 10.0, false}}) {
        SCOPED_TRACE(std::string(c.watch ? "watch" : "close") + ", ticked at " + std::to_string(c.tickAt));
        const int before = paid;
        gate.Requested("WatchCastSkill");
        host.Call("WatchCastSkill");
        ASSERT_TRUE(host.OverlayOpen());
        host.Answer(c.watch, 0.0);
        host.Answer(c.watch, 1.0);  // answering again while it plays does not start it over
        host.Tick(c.tickAt);
        eng.Frame(1.0 / 60.0);
        EXPECT_EQ(paid - before, c.pays ? 1 : 0);
        EXPECT_EQ(host.OverlayOpen(), c.watch && !c.pays);
        host.Answer(false, c.tickAt);  // whatever is still up is closed before its end: unpaid
        host.Tick(100.0);
        eng.Frame(1.0 / 60.0);
        EXPECT_FALSE(host.OverlayOpen());
        EXPECT_EQ(paid - before, c.pays ? 1 : 0);
    }
}

}  // namespace
