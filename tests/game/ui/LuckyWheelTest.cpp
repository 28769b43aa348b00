/*
 * Checks the lucky wheel from its buttons to its payouts: the half-hour wait for a free spin, the
 * daily allowance of video spins, the turning of the wheel, the prizes and the fairness of the
 * draw. The fixture pins the wall clock to a fixed local time, and tests move it by hand, because
 * the waits depend on wall time while the animation depends on frames. A video spin takes a button
 * press followed by a report that the video was watched, in that order. The last test needs no
 * screen and feeds damaged JSON to the wheel's data.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Helper.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/DataLuckyWheel.h"
#include "game/ui/LuckyWheel.h"
#include "game/ui/PopupRewardEndGame.h"
#include "support/TempDir.h"

namespace {

using game::LuckyWheel;
using game::PlayerDataManager;
using game::TypeGift;
using namespace std::chrono_literals;

constexpr const char* kFree = "LuckyWheel/BtnFreeSpin";
constexpr const char* kVideo = "LuckyWheel/BtnVideoSpin";

class LuckyWheelTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The canvas holds the wheel through a more general type; the cast gives null if something
        // else sits there, and the assert then stops the test.
        wheel = dynamic_cast<LuckyWheel*>(ui->luckyWheel.Get());
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(wheel->Data(), nullptr);
        // Noon leaves room for the tests that shift the clock by up to two hours to stay within
        // the same day, so the daily allowance does not interfere.
        eng->time().SetNow(engine::FromLocal({2024, 3, 10, 12, 0, 0}));
    }

    void Open() {
        ASSERT_TRUE(Press("UiMainLobby/BtnSpin"));
        Frames(2);
        ASSERT_TRUE(wheel->IsShow());
    }
    // Showing the wheel again makes it work out its wait and allowance from the current wall
    // clock; tests call this after moving the clock and read the labels without running a frame.
    void Reopen() {
        wheel->Show(false);
        wheel->Show(true);
    }
    // Runs frames of `step` real seconds, the wall clock keeping pace.
    void Live(double seconds, double step = 1.0 / 60.0) {
        // Rounded rather than truncated, because a quotient such as 1 / (1.0 / 60.0) may land just
        // below the whole number and lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame runs, so the frame already sees the time at its
            // end.
            eng->time().SetNow(eng->time().Now() + std::chrono::duration_cast<engine::WallTime::duration>(
                                                       std::chrono::duration<double>(step)));
            eng->RunFrames(1, step);
        }
    }
    bool Usable(const char* path) const { return ButtonAt(path) && ButtonAt(path)->IsInteractable(); }
    std::string Text(const std::string& path) const {
        return root->transform().Find(path)->gameObject().GetComponent<engine::Text>()->text;
    }
    std::string Clock() const { return Text("LuckyWheel/TxtClockFreeSpin"); }
    // Asks for a video spin and reports the video watched.
    void WatchVideoSpin() {
        // The press has to come first: a report without a pending request starts no spin.
        ASSERT_TRUE(Press(kVideo));
        Gate().ReportFinished(LuckyWheel::kVideoPlacement);
        Frames(1);
        ASSERT_TRUE(wheel->IsSpinning());
    }
    void FinishSpin() {
        // A spin lasts 3 s, or 180 frames; the limit of 240 leaves a second to spare.
        ASSERT_TRUE(RunUntil(4 * 60, [&] { return !wheel->IsSpinning(); }));
    }
    // Gives the first slot of this kind, or -1 if the wheel has none; callers assert on that
    // before using it as an index.
    int SlotOf(TypeGift kind) const {
        const auto& slots = wheel->Data()->ListDataRewrds;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].Type_ == static_cast<int>(kind))
                return static_cast<int>(i);
        }
        return -1;
    }
    // Slot positions change as the wheel turns, which lets a test see where a slot came to rest.
    // The slot must be a valid index.
    glm::vec2 SlotPosition(int slot) const {
        return wheel->listItemRewards[static_cast<std::size_t>(slot)]
            ->gameObject()
            .GetComponent<engine::RectTransform>()
            ->anchoredPosition;
    }

    LuckyWheel* wheel = nullptr;
};

TEST_F(LuckyWheelTest, AFreshInstallSpinsFreeThenCountsDownFrom29M59STo00M00S) {
    Open();
    EXPECT_TRUE(Usable(kFree));
    EXPECT_FALSE(root->transform().Find("LuckyWheel/TxtClockFreeSpin")->gameObject().activeSelf());

    ASSERT_TRUE(Press(kFree));
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_FALSE(Usable(kFree));
    EXPECT_FALSE(Usable(kVideo)) << "no second spin while the wheel turns";
    EXPECT_FALSE(PlayerDataManager::GetFreeSpin());

    // Every text the clock shows, in order, over the whole wait (quarter-second frames).
    std::vector<std::string> shown{Clock()};
    bool usableEarly = false;
    // 1800 s in quarter seconds is 7200 frames, so each second of the countdown is seen by several
    // of them. Only changes are recorded, so a skipped second or a clock that jumps back makes the
    // list differ.
    for (int quarter = 0; quarter < 1800 * 4; ++quarter) {
        Live(0.25, 0.25);
        if (Clock() != shown.back())
            shown.push_back(Clock());
        // The last eight quarters are left out: the button has to stay unusable up to 1798 s, and
        // its return within the final two seconds is accepted.
        if (quarter < 1800 * 4 - 8 && Usable(kFree))
            usableEarly = true;
    }
    std::vector<std::string> expected;
    // 1801 texts, from 1800 s down to 0. The second one is for 1799 s: 1799 / 60 is 29 and 1799 %
    // 60 is 59.
    for (int s = 1800; s >= 0; --s)
        expected.push_back(game::Helper::FormatTime(s / 60, s % 60, true));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown[1], "29M 59S");
    EXPECT_FALSE(usableEarly);
    EXPECT_TRUE(Usable(kFree)) << "the free spin is back after 30 minutes";
}

TEST_F(LuckyWheelTest, ReopenedFortyMinutesAfterAFreeSpinItIsUsableWithinOneSecond) {
    // Stores a free spin taken at the current time, then moves the clock on. The stamp has to be
    // written first, or it would carry the later time and the full wait would still lie ahead.
    PlayerDataManager::SetFreeSpin(false);
    PlayerDataManager::SetTimeLoginSpinFreeWheel(game::Helper::CurrentTimeText());
    eng->time().SetNow(eng->time().Now() + 40min);
    Open();
    const double openedAt = eng->time().unscaledTime();
    ASSERT_TRUE(RunUntil(2 * 60, [&] { return Usable(kFree); }));
    // One second, plus one frame at 60 per second, plus a little for rounding.
    EXPECT_LE(eng->time().unscaledTime() - openedAt, 1.0 + 1.0 / 60 + 1e-6);
    EXPECT_EQ(Clock(), "00M 00S");
}

TEST_F(LuckyWheelTest, TheWaitLeftStaysWithinOneFullWaitWhenTheClockIsSetBack) {
    const engine::WallTime now = eng->time().Now();
    struct Case {
        const char* name;
        // Added to now to get the time of the last spin. A positive value puts that spin in the
        // future, which is what a clock set back looks like.
        std::chrono::seconds lastSpinFromNow;
        float remaining;
    } cases[] = {
        {"clock set back two hours", 2h, 1800.0f},
        {"clock set back ten seconds", 10s, 1800.0f},
        {"ten minutes ago", -10min, 1200.0f},
        {"forty minutes ago", -40min, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock visits the time of the last spin just long enough to stamp it, then returns.
        // Ten minutes ago leaves 1800 - 600 = 1200 s, shown as 20 minutes; ten seconds ahead would
        // give 1810 s and is held at 1800.
        eng->time().SetNow(now + c.lastSpinFromNow);
        PlayerDataManager::SetTimeLoginSpinFreeWheel(game::Helper::CurrentTimeText());
        PlayerDataManager::SetFreeSpin(false);
        eng->time().SetNow(now);
        EXPECT_FLOAT_EQ(LuckyWheel::RemainingFreeSpinSeconds(), c.remaining);
        Reopen();
        EXPECT_LE(wheel->totalTimeReset, LuckyWheel::kFreeSpinSeconds);
        EXPECT_EQ(Clock(), game::Helper::FormatTime(static_cast<int>(c.remaining) / 60,
                                                    static_cast<int>(c.remaining) % 60, true));
    }
    // A stored time that is not one does not keep the free spin away.
    PlayerDataManager::SetTimeLoginSpinFreeWheel("yesterday-ish");
    EXPECT_EQ(LuckyWheel::RemainingFreeSpinSeconds(), 0.0f);
}

TEST_F(LuckyWheelTest, ThreeVideoSpinsUseUpTheDaysAllowanceUntilTheNextDay) {
    Open();
    EXPECT_EQ(Text("LuckyWheel/BtnVideoSpin/Badge/TxtNumberDaily"), "3");

    // Asked for but never watched: no spin, nothing used.
    ASSERT_TRUE(Press(kVideo));
    // The request did reach the host, so the missing spin below is due to the missing report and
    // not to a dead button.
    EXPECT_EQ(host->CountOf(LuckyWheel::kVideoPlacement), 1);
    Frames(4 * 60);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_EQ(PlayerDataManager::Instance()->GetNumberWatchDailyVideo(), 3);
    Reopen();

    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        WatchVideoSpin();
        FinishSpin();
        // The prize is left to the draw here, so a reward pop-up may or may not be open; it has to
        // go before the next press.
        if (game::UICanvas* popup = ui->RewardPopup(); popup->IsShow())
            popup->Show(false);
        EXPECT_EQ(Text("LuckyWheel/BtnVideoSpin/Badge/TxtNumberDaily"), std::to_string(left));
        EXPECT_EQ(Usable(kVideo), left > 0);
    }
    EXPECT_EQ(PlayerDataManager::GetNumberWatchVideoSpin(), 3);
    // Forgets the earlier requests, so the count of 0 below speaks for the refused press alone.
    host->Clear();
    EXPECT_FALSE(Press(kVideo));
    Gate().ReportFinished(LuckyWheel::kVideoPlacement);
    Frames(2);
    EXPECT_FALSE(wheel->IsSpinning()) << "a report with no request spins nothing";
    EXPECT_EQ(host->CountOf(LuckyWheel::kVideoPlacement), 0);

    // Late the same evening still nothing; just after midnight the allowance is back.
    eng->time().SetNow(engine::FromLocal({2024, 3, 10, 23, 59, 0}));
    Reopen();
    EXPECT_FALSE(Usable(kVideo));
    eng->time().SetNow(engine::FromLocal({2024, 3, 11, 0, 0, 1}));
    Reopen();
    EXPECT_TRUE(Usable(kVideo));
    EXPECT_EQ(Text("LuckyWheel/BtnVideoSpin/Badge/TxtNumberDaily"), "3");
}

TEST_F(LuckyWheelTest, ASpinTurnsThreeSecondsInOutCubicAndStopsWithTheLandedSlotUnderThePointer) {
    Open();
    // Three spins use up the daily video allowance, so the loop cannot run longer on the same day.
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        WatchVideoSpin();
        // WatchVideoSpin has already run the first frame of the spin, so counting starts one frame
        // earlier.
        const auto startFrame = eng->time().frameCount() - 1;
        const float from = wheel->Angle();
        const float to = wheel->angleTarget;
        // Eight slots are 45 degrees apart and 2160 degrees are six full turns: slot 3 gives 135 -
        // 2160 = -2025.
        EXPECT_FLOAT_EQ(to, 45.0f * wheel->slotWheel - 2160.0f);
        // The spin began this frame from the resting angle, folded into one turn.
        EXPECT_GT(from, -0.01f);
        EXPECT_LT(from, 360.0f);
        // In-out cubic over 3 s: 4 t^3 of the way for the first half, then easing out.
        for (int frames : {45, 45}) {
            Frames(frames);
            const float t = static_cast<float>(eng->time().frameCount() - startFrame) / (3.0f * 60.0f);
            EXPECT_NEAR((wheel->Angle() - from) / (to - from), engine::EaseValue(engine::Ease::InOutCubic, t),
                        1e-3f);
        }
        // This makes 176 of 180 frames, so the wheel must still be turning; a spin that ends early
        // fails here.
        Frames(85);
        EXPECT_TRUE(wheel->IsSpinning());
        FinishSpin();
        EXPECT_FLOAT_EQ(wheel->Angle(), to);
        // The landed slot has to sit straight above the centre, at x 0 and one slotRadius up.
        const glm::vec2 top = SlotPosition(wheel->slotWheel);
        EXPECT_NEAR(top.x, 0.0f, 0.5f);
        EXPECT_NEAR(top.y, wheel->slotRadius, 0.5f);
        if (game::UICanvas* popup = ui->RewardPopup(); popup->IsShow())
            popup->Show(false);
    }
}

TEST_F(LuckyWheelTest, ACosmeticWonTwiceIsUnlockedTheFirstTimeAndPaysItsGoldTheSecond) {
    const int hat = SlotOf(TypeGift::HAT);
    ASSERT_GE(hat, 0);
    const auto& prize = wheel->Data()->ListDataRewrds[static_cast<std::size_t>(hat)];
    ASSERT_GT(prize.NumberCoinReplace, 0);
    Open();
    const std::string count = "LuckyWheel/WheelFrame/Slots/Slot" + std::to_string(hat) + "/TxtNumberCoin";
    EXPECT_FALSE(root->transform().Find(count)->gameObject().activeSelf())
        << "an item not owned shows no count";

    // What one landing on the hat should bring: first the pop-up and no gold, then no pop-up and
    // the replacement gold.
    struct Landing {
        bool popup;
        int gold;
    } landings[] = {{true, 0}, {false, prize.NumberCoinReplace}};
    for (const auto& landing : landings) {
        SCOPED_TRACE(landing.popup);
        const int goldBefore = PlayerDataManager::GetGold();
        WatchVideoSpin();
        wheel->slotWheel = hat;  // the draw is tested on its own; here the landing is what matters
        FinishSpin();
        EXPECT_TRUE(PlayerDataManager::GetUnlockSkin(game::TypeEquipment::Hat, prize.IdType));
        EXPECT_EQ(PlayerDataManager::GetGold() - goldBefore, landing.gold);
        game::PopupRewardEndGame* popup = ui->RewardPopup();
        EXPECT_EQ(popup->IsShow(), landing.popup);
        if (landing.popup) {
            EXPECT_EQ(popup->Type(), game::TypeDialogReward::LUCKY_WHEEL);
            EXPECT_EQ(popup->reward.Kind(), game::TypeEquipment::Hat);
            EXPECT_EQ(popup->reward.Id, prize.IdType);
            // Claiming leaves the wheel, so it is opened again from the lobby for the second
            // landing.
            ASSERT_TRUE(Press("PopupRewardEndGame/Panel/BtnClaim"));
            Frames(2);
            ASSERT_TRUE(Press("UiMainLobby/BtnSpin"));
            Frames(2);
        }
    }
    // Owned now: the slot shows the gold it pays instead.
    EXPECT_TRUE(root->transform().Find(count)->gameObject().activeSelf());
    EXPECT_EQ(Text(count), std::to_string(prize.NumberCoinReplace));
}

TEST_F(LuckyWheelTest, GoldAndGemSlotsPayTheirAmounts) {
    Open();
    for (TypeGift kind : {TypeGift::GOLD, TypeGift::GEM}) {
        const int slot = SlotOf(kind);
        ASSERT_GE(slot, 0);
        const int amount = wheel->Data()->ListDataRewrds[static_cast<std::size_t>(slot)].Amount;
        const int gold = PlayerDataManager::GetGold(), gem = PlayerDataManager::GetGem();
        WatchVideoSpin();
        // The payout follows slotWheel as it stands when the spin ends, so setting it during the
        // spin picks the prize.
        wheel->slotWheel = slot;
        FinishSpin();
        // Both currencies are compared each time, so a gold slot that also paid gems would fail.
        EXPECT_EQ(PlayerDataManager::GetGold() - gold, kind == TypeGift::GOLD ? amount : 0);
        EXPECT_EQ(PlayerDataManager::GetGem() - gem, kind == TypeGift::GEM ? amount : 0);
    }
}

TEST_F(LuckyWheelTest, TheEightSlotsAreDrawnWithEqualProbability) {
    ASSERT_EQ(wheel->Data()->ListDataRewrds.size(), 8u);
    // A fixed seed makes the draws repeatable, so the result does not vary from run to run.
    eng->random().Seed(20240310);
    constexpr int kDraws = 80000;
    std::array<int, 8> hits{};
    for (int i = 0; i < kDraws; ++i) {
        const int slot = wheel->Data()->GetIdLuckyWheel();
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 8);
        ++hits[static_cast<std::size_t>(slot)];
    }
    double chiSquare = 0;
    for (int h : hits) {
        const double expected = kDraws / 8.0;
        // Each slot expects 10000 hits. One slot at 10100 and another at 9900 add 1 each, so such
        // a spread gives a sum of just 2.
        chiSquare += (h - expected) * (h - expected) / expected;
    }
    // 7 degrees of freedom: above 24.32 happens once in a thousand for a fair wheel.
    EXPECT_LT(chiSquare, 24.32);
}

TEST_F(LuckyWheelTest, TheShippedWheelGivesTheDataStoreItsDailyAllowance) {
    // The allowance is read from the wheel's data and from the player data, which have to agree
    // for the shipped wheel.
    EXPECT_EQ(wheel->Data()->NumberSpinDaily, 3);
    EXPECT_EQ(PlayerDataManager::Instance()->GetNumberWatchDailyVideo(), 3);
}

TEST(DataLuckyWheelTest, BadSlotsKeepTheirPlaceAndPayNothing) {
    const auto wheel = nlohmann::json::parse(R"({
        "NumberSpinDaily": -2,
        "ListDataRewrds": [
            {"Type_": 0, "Amount": 100},
            {"Type_": 1, "Amount": -5},
            "gold",
            {"Type_": 6, "IdType": 2, "NumberCoinReplace": 40, "Icon": "reward_skin_2"}
        ]})");
    const auto data = wheel.get<game::DataLuckyWheel>();
    EXPECT_EQ(data.NumberSpinDaily, 0);
    // Bad entries stay in the list because a slot is known by its index; dropping them would move
    // the skin from slot 3 to slot 1 and make the wheel pay the wrong prize.
    ASSERT_EQ(data.ListDataRewrds.size(), 4u);
    EXPECT_EQ(data.ListDataRewrds[0].Amount, 100);
    for (std::size_t bad : {1u, 2u}) {
        EXPECT_FALSE(data.ListDataRewrds[bad].IsCosmetic());
        EXPECT_NE(data.ListDataRewrds[bad].Type_, static_cast<int>(TypeGift::GOLD));
        EXPECT_NE(data.ListDataRewrds[bad].Type_, static_cast<int>(TypeGift::GEM));
    }
    EXPECT_EQ(data.ListDataRewrds[3].CosmeticKind(), game::TypeEquipment::Skin);

    // An array in place of the object, or a number in place of the list, gives an empty wheel
    // instead of an exception.
    EXPECT_TRUE(nlohmann::json::array().get<game::DataLuckyWheel>().ListDataRewrds.empty());
    EXPECT_TRUE(
        nlohmann::json::parse(R"({"ListDataRewrds": 3})").get<game::DataLuckyWheel>().ListDataRewrds.empty());
}

}  // namespace
