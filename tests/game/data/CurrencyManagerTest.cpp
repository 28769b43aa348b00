/*
 * Checks the coin flight that pays for an upgrade, and the clock text of the timer.
 * MoneyPaidToUpgrade starts a coin moving towards a spot, frames are run by hand, and on arrival
 * the spot is paid and the coin hidden. The balance decides whether a flight starts, but the
 * flight leaves it alone. The fixture builds a bare engine with one manager, one coin and one
 * spot.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineSetup.h"
#include "engine/core/Transform.h"
#include "game/data/CurrencyManager.h"
#include "game/data/IPaidUpgrade.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Timer.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace {

using game::CurrencyManager;
using game::PlayerDataManager;

// Stands in for a real upgrade: it keeps the cost of each payment, so a test can tell no payment,
// one payment and a repeated one apart.
class UpgradeSpot : public engine::Component, public game::IPaidUpgrade {
public:
    void Upgrade(int cost) override { paid.push_back(cost); }
    std::vector<int> paid;
};

class CurrencyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = testing_support::CreateBareEngine(dir);
        auto& scene = eng->scenes().CreateScene("Bunker");
        auto* managerObject = scene.CreateGameObject("Soldier");
        // This scale is the size the coin grows to, and it differs from the coin's 0.5 so that
        // growth can be measured.
        managerObject->transform().SetLocalScale({2, 2, 2});
        currency = managerObject->AddComponent<CurrencyManager>();
        currency->_goldPaidPerTime = 10;
        coin = scene.CreateGameObject("Coin");
        coin->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        spot = scene.CreateGameObject("Spot")->AddComponent<UpgradeSpot>();
    }
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    CurrencyManager* currency = nullptr;
    engine::GameObject* coin = nullptr;
    UpgradeSpot* spot = nullptr;
};

TEST_F(CurrencyManagerTest, PaidCoinFliesToTheSpotThenPaysAndHides) {
    PlayerDataManager::SetGold(100);
    currency->MoneyPaidToUpgrade(10, coin, {0, 2, 6}, spot);
    eng->RunFrames(15);  // a quarter of a second: still in flight
    EXPECT_TRUE(spot->paid.empty());
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_TRUE(testing_support::RunUntil(*eng, 30, [&] { return !spot->paid.empty(); }));
    EXPECT_EQ(spot->paid, std::vector<int>{10});
    EXPECT_FALSE(coin->activeSelf());
    const glm::vec3 p = coin->transform().position();
    EXPECT_NEAR(p.z, 6.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_EQ(PlayerDataManager::GetGold(), 100) << "gold is taken by the spot, not by the flight";
}

TEST_F(CurrencyManagerTest, CoinGrowsToTheManagerScaleOverOneSecond) {
    PlayerDataManager::SetGold(100);
    currency->MoneyPaidToUpgrade(10, coin, {0, 0, 1}, spot);
    // Sixty frames make one second here, and the extra frame carries the growth past its end, so
    // the scale is exactly 2 and not just short of it.
    eng->RunFrames(61);
    EXPECT_NEAR(coin->transform().localScale().x, 2.0f, 1e-4f);
}

TEST_F(CurrencyManagerTest, NothingIsSentWhenTheBalanceWouldNotStayAboveZero) {
    // Paying 10 out of 10 would leave 0, which is not above zero, so the coin must stay where it
    // is, visible, and the spot unpaid.
    PlayerDataManager::SetGold(10);
    currency->MoneyPaidToUpgrade(10, coin, {0, 0, 5}, spot);
    eng->RunFrames(60);
    EXPECT_TRUE(spot->paid.empty());
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_FLOAT_EQ(coin->transform().position().z, 0.0f);
}

TEST(TimerFormat, ShowsMinutesWithinTheHourAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions are cut, not rounded: 187.9 is 3 minutes and 7 seconds. Whole hours are dropped:
    // 3725 seconds are 62 minutes and 5 seconds, and 62 minutes wrap to 02.
    for (const Case& c :
         {Case{0, "00:00"}, Case{187.9f, "03:07"}, Case{3599, "59:59"}, Case{3725, "02:05"}}) {
        EXPECT_EQ(game::Timer::FormatClock(c.seconds), c.shown) << c.seconds;
    }
}

}  // namespace
