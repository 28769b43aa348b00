/*
 * Checks the player's saved values: their defaults, the keys and forms they are stored in, and the
 * notices sent when a currency changes. The setters of PlayerDataManager write to the preference
 * store, and the tests read that store directly to pin the key names. Profile adds signed amounts
 * to gold, gems and keys on top of those setters and raises actionUITop, which the fixture listens
 * to.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using game::PlayerDataManager;
using game::TypeEquipment;
using game::TypeItem;

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = testing_support::CreateBareEngine(dir);
        scene = &eng->scenes().CreateScene("Main");
        // The listener list is static and outlives a single test, so it is emptied first to drop
        // anything registered earlier.
        PlayerDataManager::actionUITop.Clear();
        // The address of the raised vector serves as the listener's identity. The callback records
        // the items in order, so tests can check both their number and their sequence.
        PlayerDataManager::actionUITop.Add(engine::ListenerKey::Of(&raised),
                                           [this](TypeItem item) { raised.push_back(item); });
    }
    // The callback holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed. A later notice would otherwise write to freed memory.
    void TearDown() override { PlayerDataManager::actionUITop.Clear(); }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
    std::vector<TypeItem> raised;
};

// Nothing is stored yet, so each value comes from the getter's own default. The last check matters
// because a getter that saved its default would make a fresh install look like a used one.
TEST_F(PlayerDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(PlayerDataManager::GetGold(), 0);
    EXPECT_EQ(PlayerDataManager::GetGem(), 0);
    EXPECT_EQ(PlayerDataManager::GetKey(), 0);
    EXPECT_EQ(PlayerDataManager::GetUsername(), "UNKNOWN");
    EXPECT_TRUE(PlayerDataManager::CanChangeUsername());
    EXPECT_TRUE(PlayerDataManager::GetSoundSetting());
    EXPECT_TRUE(PlayerDataManager::GetMusicSetting());
    EXPECT_TRUE(PlayerDataManager::GetVibrateSetting());
    EXPECT_TRUE(PlayerDataManager::GetFreeSpin());
    EXPECT_EQ(PlayerDataManager::GetNumberWatchVideoSpin(), 0);
    EXPECT_EQ(PlayerDataManager::GetTimeLoginSpinFreeWheel(), "");
    EXPECT_EQ(PlayerDataManager::GetTimeLoginSpinVideo(), "");
    EXPECT_EQ(PlayerDataManager::GetFloorInBunker(), 0);
    EXPECT_EQ(PlayerDataManager::GetCurrentIndexRewardEndGame(), 0);
    EXPECT_EQ(PlayerDataManager::GetProcessReceiveRewardEndGame(), 0);
    EXPECT_FALSE(PlayerDataManager::GetUnlockedLevel(1));
    EXPECT_FALSE(engine::Prefs().HasKey("GOLD")) << "reading writes nothing";
}

TEST_F(PlayerDataTest, ValuesLandUnderTheirKeysAndFlagsAsOneOrZero) {
    PlayerDataManager::SetGold(120);
    PlayerDataManager::SetUsername("Rook");
    // The stored key is FirstTimeOpenApplication, although the setter speaks of a changeable name.
    // Renaming the key would lose the value in existing saves.
    PlayerDataManager::SetChangeableUsername(false);
    PlayerDataManager::SetSoundSetting(false);
    PlayerDataManager::SetFreeSpin(false);
    PlayerDataManager::SetCurrentFloorInBunker(2);
    auto& prefs = engine::Prefs();
    // The fallback of -1 tells a missing key from a stored 0, which matters most for the flags
    // that are switched off here.
    EXPECT_EQ(prefs.GetInt("GOLD", -1), 120);
    EXPECT_EQ(prefs.GetString("Username"), "Rook");
    EXPECT_EQ(prefs.GetInt("FirstTimeOpenApplication", -1), 0);
    EXPECT_EQ(prefs.GetInt("SoundSetting", -1), 0);
    EXPECT_EQ(prefs.GetInt("FreeSpin", -1), 0);
    EXPECT_EQ(prefs.GetInt("CurrentFloorInBunker", -1), 2);
    EXPECT_FALSE(PlayerDataManager::CanChangeUsername());
    EXPECT_FALSE(PlayerDataManager::GetSoundSetting());
    EXPECT_FALSE(PlayerDataManager::GetFreeSpin());
}

TEST_F(PlayerDataTest, FlagReadRulesDifferBetweenSettingsAndFreeSpin) {
    // Settings are on only for exactly 1; the free spin for anything above 0.
    engine::Prefs().SetInt("MusicSetting", 2);
    // The same stored 2 reads as off for music and on for the free spin, so the two kinds of flag
    // cannot share one read helper.
    engine::Prefs().SetInt("FreeSpin", 2);
    EXPECT_FALSE(PlayerDataManager::GetMusicSetting());
    EXPECT_TRUE(PlayerDataManager::GetFreeSpin());
    engine::Prefs().SetString("GOLD", "lots");
    EXPECT_EQ(PlayerDataManager::GetGold(), 0) << "a value of another type reads as the default";
}

// The level number is added to the end of the key, so level 3 lives under LevelUnlocked3, and
// unlocking it says nothing about level 4.
TEST_F(PlayerDataTest, UnlockedLevelIsStoredPerLevelNumber) {
    PlayerDataManager::SetUnlockedLevel(3);
    EXPECT_TRUE(PlayerDataManager::GetUnlockedLevel(3));
    EXPECT_FALSE(PlayerDataManager::GetUnlockedLevel(4));
    EXPECT_EQ(engine::Prefs().GetInt("LevelUnlocked3"), 1);
}

TEST_F(PlayerDataTest, UnlockingARewardItemOwnsItAndPutsItInUse) {
    auto* manager = scene->CreateGameObject("Data")->AddComponent<PlayerDataManager>();
    EXPECT_FALSE(PlayerDataManager::GetUnlockSkin(TypeEquipment::Hat, 2));
    // One call writes two entries: DataTypeSkinHat2 marks item 2 as owned, and DataEquipSkinHat
    // holds 2 as the item in use. Code that only wants to grant an item must know that it also
    // changes what is worn.
    manager->SetUnlockSkin(TypeEquipment::Hat, 2);
    EXPECT_TRUE(PlayerDataManager::GetUnlockSkin(TypeEquipment::Hat, 2));
    EXPECT_EQ(engine::Prefs().GetInt("DataTypeSkinHat2"), 1);
    EXPECT_EQ(manager->GetIdEquipSkin(TypeEquipment::Hat), 2);
    EXPECT_EQ(engine::Prefs().GetInt("DataEquipSkinHat"), 2);
    manager->SetVideoSkinCount(TypeEquipment::Backpack, 5, 3);
    // The count is kept per equipment type and item id, so Backpack and 5 together form the end of
    // the key.
    EXPECT_EQ(engine::Prefs().GetInt("DataNumberWatchVideoBackpack5"), 3);
    EXPECT_EQ(manager->GetVideoSkinCount(TypeEquipment::Backpack, 5), 3);
}

TEST_F(PlayerDataTest, InstanceIsSetWhileActive) {
    auto* object = scene->CreateGameObject("Data");
    auto* manager = object->AddComponent<PlayerDataManager>();
    EXPECT_EQ(PlayerDataManager::Instance(), manager);
    object->SetActive(false);
    // Switching the object off clears the static pointer even though the component still exists,
    // so code that runs at such times has to expect null.
    EXPECT_EQ(PlayerDataManager::Instance(), nullptr);
}

TEST_F(PlayerDataTest, DailyVideoSpinsDefaultToTheWheelDataAllowance) {
    std::filesystem::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data/wheel.json") << R"({"NumberSpinDaily": 3, "ListDataRewrds": []})";
    // The object is left unfinished until CompleteBuild, so the wheel path can be set first. The
    // file must be on disk by then too.
    auto* object = scene->CreateBuildingObject("Data");
    auto* manager = object->AddComponent<PlayerDataManager>();
    manager->DataLuckyWheel = "data/wheel.json";
    object->CompleteBuild();
    EXPECT_EQ(manager->GetNumberWatchDailyVideo(), 3);
    PlayerDataManager::SetNumberWatchDailyVideo(1);
    // Once a count is stored it wins over the 3 from the wheel data, which serves only as the
    // default.
    EXPECT_EQ(manager->GetNumberWatchDailyVideo(), 1);
}

// The notice depends on the amount added, not on the new balance: adding 2 stays silent, adding 1
// raises Key once, and the balance still ends at 2 + 1 = 3.
TEST_F(PlayerDataTest, AddKeyNotifiesTheTopBarOnlyForExactlyOneKey) {
    game::Profile profile;
    profile.AddKey(2, "crate");
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(profile.GetKey(), 2);
    profile.AddKey(1, "crate");
    EXPECT_EQ(raised, (std::vector<TypeItem>{TypeItem::Key}));
    EXPECT_EQ(profile.GetKey(), 3);
}

TEST_F(PlayerDataTest, CurrencyChangesAddTheSignedAmountThenNotify) {
    game::Profile profile;
    PlayerDataManager::SetGold(30);
    // Callers check affordability before spending; the store itself takes the balance below 0.
    profile.AddGold(-50, "gold_spent_dailyShop");
    EXPECT_EQ(PlayerDataManager::GetGold(), -20);
    profile.AddGem(15, "DAILY_FREE_GEM");
    EXPECT_EQ(PlayerDataManager::GetGem(), 15);
    EXPECT_EQ(raised, (std::vector<TypeItem>{TypeItem::Coin, TypeItem::Gem}));
}

// Sums that leave the range of int stop at its nearest end instead of wrapping: 2147483600 + 500
// would be 2147484100, above 2147483647, so INT_MAX is stored. Sums that fit must stay exact, even
// from the extremes: INT_MAX + INT_MIN is -1. Gold, gems and keys must follow the same rule.
TEST_F(PlayerDataTest, CurrencySumsSaturateAtTheLimitsOfInt) {
    struct Case {
        int balance;
        int amount;
        int expected;
    } cases[] = {
        {2147483600, 500, INT_MAX},  // a win's gold on a balance near the top
        {INT_MAX, 1, INT_MAX},        {INT_MAX - 1, 1, INT_MAX}, {INT_MAX, INT_MIN, -1},
        {-2147483600, -500, INT_MIN}, {INT_MIN, -1, INT_MIN},    {INT_MIN, INT_MAX, -1},
        {INT_MIN + 1, -1, INT_MIN},   {0, INT_MAX, INT_MAX},     {-20, 50, 30},
    };
    game::Profile profile;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        // The balance is set anew before each addition, so the result of one case does not reach
        // the next.
        PlayerDataManager::SetGold(c.balance);
        profile.AddGold(c.amount, "test");
        EXPECT_EQ(PlayerDataManager::GetGold(), c.expected);
        PlayerDataManager::SetGem(c.balance);
        profile.AddGem(c.amount, "test");
        EXPECT_EQ(PlayerDataManager::GetGem(), c.expected);
        PlayerDataManager::SetKey(c.balance);
        profile.AddKey(c.amount, "test");
        EXPECT_EQ(PlayerDataManager::GetKey(), c.expected);
    }
}

}  // namespace
