/*
 * Checks how gold turns into turret levels at the cannon spot. Some tests call Upgrade directly,
 * one call per coin, to follow the arithmetic; others stand the soldier in the spot's zone and
 * wait for coins to be sent and to land. SetUp enters the bunker and looks up the spot, which
 * holds the level and the amount still owed, and the zone, which is a separate object. The display
 * names of turrets are tested without a scene.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/bunker/BunkerFixture.h"
#include "game/bunker/TurretUpgrade.h"
#include "game/combat/PlayerBodyCollisionHandler.h"
#include "game/core/CommonConst.h"
#include "game/data/PlayerDataManager.h"

namespace {

using bunker_test::BunkerFixture;
using bunker_test::RunUntil;
using game::PlayerDataManager;
using game::Upgradeable;
using game::UpgradeHandler;

class BunkerUpgradeTest : public BunkerFixture {
protected:
    void SetUp() override {
        BunkerFixture::SetUp();
        EnterBunker();
        spot = FindOn<Upgradeable>("SpotCannon");
        zone = FindOn<UpgradeHandler>("SpotCannonZone");
        ASSERT_NE(spot, nullptr);
        ASSERT_NE(zone, nullptr);
    }
    void StandInZone() { PutSoldierAt(Position("SpotCannonZone") + glm::vec3(0, 0.05f, 0)); }
    // The same spot on the ground floor that other tests use as neutral ground.
    void LeaveZone() { PutSoldierAt({2, 0.05f, -2}); }
    // Counts by object name, so it depends on paid coins being called "PaidCoin".
    int CoinsInFlight() const {
        int n = 0;
        for (engine::Transform* t : eng->scenes().FindObjectsOfType<engine::Transform>())
            n += t->gameObject().Name() == "PaidCoin" ? 1 : 0;
        return n;
    }

    Upgradeable* spot = nullptr;
    UpgradeHandler* zone = nullptr;
};

TEST_F(BunkerUpgradeTest, TenCoinsPayALevelOfOneHundredAndTheEleventhLevelsUpForNothing) {
    PlayerDataManager::SetGold(1000);
    ASSERT_EQ(spot->currentlevel, 0);
    ASSERT_EQ(spot->GetCurrentLevels().cost, 100);
    // Kept because levelling up replaces currentObj; the old turret must be checked through this
    // pointer afterwards.
    engine::GameObject* first = spot->currentObj.Get();
    ASSERT_NE(first, nullptr);
    for (int coin = 1; coin <= 10; ++coin) {
        spot->Upgrade(10);
        EXPECT_EQ(PlayerDataManager::GetGold(), 1000 - 10 * coin) << "coin " << coin;
        EXPECT_FLOAT_EQ(spot->ratioUpgrade(), coin / 10.0f);
    }
    EXPECT_EQ(spot->currentlevel, 0) << "paid in full, not yet levelled";
    // Nothing is owed any more, so this coin raises the level and is not charged.
    spot->Upgrade(10);
    EXPECT_EQ(spot->currentlevel, 1);
    EXPECT_EQ(PlayerDataManager::GetGold(), 900) << "the levelling coin is free";
    EXPECT_EQ(spot->moneyNeedToUpgrade, 200);
    EXPECT_FALSE(first->activeSelf()) << "the old turret goes";
    ASSERT_NE(spot->currentObj.Get(), nullptr);
    EXPECT_EQ(spot->currentObj->Name(), "TurretMachine2");

    // The second level costs 200: twenty coins pay it and the twenty-first levels up, taking the
    // gold from 900 to 700.
    for (int coin = 0; coin < 21; ++coin)
        spot->Upgrade(10);
    EXPECT_EQ(spot->currentlevel, 2);
    EXPECT_FALSE(spot->ObjCanUpgrade());
    EXPECT_FLOAT_EQ(spot->ratioUpgrade(), 1.0f) << "the last level costs nothing";
    spot->Upgrade(10);
    EXPECT_EQ(PlayerDataManager::GetGold(), 700) << "a coin landing on the last level takes nothing";
}

// Shows why level costs have to be multiples of the coin: a spot levels up when the amount owed is
// exactly 0, and 105 paid in tens steps over it.
TEST_F(BunkerUpgradeTest, ALevelCostThatIsNoMultipleOfTheCoinIsReportedAndNeverReached) {
    spot->levels[0].cost = 105;
    // The result is the number of levels whose cost the coin does not divide. 105 leaves a rest
    // with 10 but none with 5.
    EXPECT_EQ(spot->ValidateLevelCosts(10), 1);
    EXPECT_EQ(spot->ValidateLevelCosts(5), 0);
    // Loads the changed cost into moneyNeedToUpgrade, which would otherwise still hold the 100
    // from when the scene was set up.
    spot->SwitchObject(0);
    PlayerDataManager::SetGold(1000);
    for (int coin = 0; coin < 20; ++coin)
        spot->Upgrade(10);
    // After ten coins 5 is still owed, and the eleventh makes it -5. The nine coins after that
    // neither pay nor level, so 110 gold is gone in all.
    EXPECT_EQ(spot->moneyNeedToUpgrade, -5) << "the eleventh coin overpays";
    EXPECT_EQ(spot->currentlevel, 0) << "and the spot never levels up";
    EXPECT_EQ(PlayerDataManager::GetGold(), 890);
}

TEST_F(BunkerUpgradeTest, StandingInTheZoneSendsCoinsOnlyAfterHalfASecondAndEachCoinTakesItsGoldOnArrival) {
    PlayerDataManager::SetGold(1000);
    StandInZone();
    // With the two frames in StandInZone this makes 22, still short of the 30 that half a second
    // takes.
    Frames(20);  // about a third of a second
    EXPECT_EQ(CoinsInFlight(), 0);
    EXPECT_FALSE(soldier->m_bodyCollision->canUpgradeTurrret);
    LeaveZone();
    StandInZone();  // re-entry starts the wait over
    // Both stays together come to 44 frames. Coins would be flying by now if leaving had not reset
    // the wait.
    Frames(20);
    EXPECT_EQ(CoinsInFlight(), 0);
    EXPECT_EQ(PlayerDataManager::GetGold(), 1000);
    EXPECT_TRUE(Find("TurretUpgradeInfo")->activeSelf()) << "the zone shows the spot's figures";

    ASSERT_TRUE(RunUntil(*eng, 30, [&] { return CoinsInFlight() > 0; })) << "no coin after the wait";
    EXPECT_EQ(PlayerDataManager::GetGold(), 1000) << "gold leaves only when the coin lands";
    // The gold is compared after every frame, so the wait ends when the first coin lands, before a
    // second can bring it to 980.
    ASSERT_TRUE(RunUntil(*eng, 45, [&] { return PlayerDataManager::GetGold() == 990; }));
    EXPECT_EQ(spot->moneyNeedToUpgrade, 90);
    // The panel shows the full price of the level, not the 90 still owed, and counts levels from 1
    // while currentlevel starts at 0.
    EXPECT_EQ(FindOn<engine::Text>("TxtCost")->text, "100");
    EXPECT_EQ(FindOn<engine::Text>("TxtLevel")->text, "等级 1");

    LeaveZone();
    EXPECT_FALSE(Find("TurretUpgradeInfo")->activeSelf());
    EXPECT_FALSE(soldier->m_bodyCollision->canUpgradeTurrret);
    // Read here and not assumed to be 990, as more coins may have landed by the time he is out of
    // the zone.
    const int gold = PlayerDataManager::GetGold();
    Frames(120);
    EXPECT_EQ(PlayerDataManager::GetGold(), gold) << "nothing is paid once he has left";
}

// The soldier is allowed to upgrade after the wait, so it is the gold that holds the coin back: he
// needs more than the price of one coin, not just as much.
TEST_F(BunkerUpgradeTest, GoldEqualToOneCoinSendsNothing) {
    PlayerDataManager::SetGold(10);
    StandInZone();
    Frames(120);
    EXPECT_TRUE(soldier->m_bodyCollision->canUpgradeTurrret);
    EXPECT_EQ(CoinsInFlight(), 0);
    EXPECT_EQ(PlayerDataManager::GetGold(), 10);
    EXPECT_EQ(spot->moneyNeedToUpgrade, 100);
}

TEST(UpgradeHandlerNames, TurretNamesAreShownInChineseOnlyWhenTheyMatchExactly) {
    auto& consts = game::CommonConst::Instance();
    // The setting is shared by the whole process, so it is saved here and put back at the end. The
    // checks in the loop are EXPECTs, which do not leave the function early.
    const bool was = consts.isChinesization;
    struct Case {
        bool chinese;
        const char* name;
        const char* shown;
    };
    // The accepted spellings are not uniform: "Laser" is translated but "LASER" is not, while
    // "CANNON" is and "Cannon" is not. Whatever does not match comes back unchanged, including the
    // empty name.
    const std::array<Case, 9> cases{{{true, "Laser", "激光"},
                                     {true, "CANNON", "加农炮"},
                                     {true, "TESLA COIL", "特斯拉线圈"},
                                     {true, "FLAMETHROWER", "火焰喷射器"},
                                     {true, "MORTAL", "致命的"},
                                     {true, "LASER", "LASER"},
                                     {true, "Cannon", "Cannon"},
                                     {true, "", ""},
                                     {false, "Laser", "Laser"}}};
    for (const Case& c : cases) {
        consts.isChinesization = c.chinese;
        EXPECT_EQ(UpgradeHandler::GetName(c.name), c.shown) << c.name << " chinese=" << c.chinese;
    }
    consts.isChinesization = was;
}

}  // namespace
