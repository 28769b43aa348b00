/*
 * Checks the shop's saved state and its date rules without any screen, on a bare engine with a
 * small shop.json written for the test. The state lives in engine::Prefs under text keys and is
 * reached through static methods, so tests can also read or damage the raw values directly. Tests
 * that need the timers filled call StartManager first, then move the pinned clock to cross
 * midnights. Renewing the daily shop ties most of it together: it stores the time, fills the
 * slots, clears the sold-out marks and resets the gem claims.
 */
#include "game/shop/SurvivorShopDataManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "game/shop/ShopTestSupport.h"

namespace {

using game::CurrencyType;
using game::ItemToPurchase;
using game::ResourceType;
using game::ShopItemType;
using game::SurvivorShopDataManager;
using game::TowerTypeShop;
using Manager = SurvivorShopDataManager;

// Adds a recording equipment maker and direct reads of the stored values, so a test can look past
// the getters at what was really saved.
class SurvivorShopDataManagerTest : public shop_test::ShopFixture {
protected:
    // Makes an equipment record of the requested slot and rarity, remembering each request.
    game::D_SurvivorShop::EquipmentMaker Maker() {
        // Captures this, so the function must not outlive the test. The request is recorded before
        // the Id is built, which makes the first item HELMET_1.
        return [this](int equipmentType, int rarity) {
            made.emplace_back(equipmentType, rarity);
            return nlohmann::json{{"Id", "HELMET_" + std::to_string(made.size())},
                                  {"IsEquip", false},
                                  {"CurrentLevel", 0},
                                  {"EquipmentType", equipmentType},
                                  {"Rarity", rarity}};
        };
    }
    // The fallback text tells a key that was never written from one that holds an empty string.
    // StoredInt uses -99 the same way, a number no test here stores.
    std::string Stored(const std::string& key) const { return engine::Prefs().GetString(key, "<absent>"); }
    int StoredInt(const std::string& key) const { return engine::Prefs().GetInt(key, -99); }

    // Pairs of equipment type and rarity in the order requested. Every function from Maker() adds
    // to this same list, so its size counts the items made in the whole test.
    std::vector<std::pair<int, int>> made;
};

// The keys are spelled out because saved values are found by them alone: after a renaming,
// existing saves would read as absent. Getter and setter could agree on a wrong key, so the raw
// store is checked as well.
TEST_F(SurvivorShopDataManagerTest, EveryValueIsStoredUnderItsOwnKey) {
    Manager::SetTimeDailyShopRefresh("2026-03-15 10:00:00");
    Manager::SetTimeRefreshFreeNormalCrate("2026-03-14 09:00:00");
    Manager::SetTimeRefreshFreeAdvanceCrate("2026-03-13 08:00:00");
    // Each counter gets a different number, so two keys mixed up would show.
    Manager::SetAdvanceCrateEpicCounter(4);
    Manager::SetSuperCrateEpicCounter(7);
    Manager::SetSuperCrateMythicalCounter(21);
    Manager::SetGemEachDayCount(2);
    EXPECT_EQ(Stored("Time Refresh Daily Shop"), "2026-03-15 10:00:00");
    EXPECT_EQ(Stored("Time Refresh Normal Crate"), "2026-03-14 09:00:00");
    EXPECT_EQ(Stored("Time Refresh Advance Crate"), "2026-03-13 08:00:00");
    EXPECT_EQ(StoredInt("Advance Crate Epic Counter"), 4);
    EXPECT_EQ(StoredInt("Super Crate Epic Counter"), 7);
    EXPECT_EQ(StoredInt("Super Crate Mythical Counter"), 21);
    EXPECT_EQ(StoredInt("Gem each day counter"), 2);
    EXPECT_EQ(Manager::GetAdvanceCrateEpicCounter(), 4);
    EXPECT_EQ(Manager::GetSuperCrateEpicCounter(), 7);
    EXPECT_EQ(Manager::GetSuperCrateMythicalCounter(), 21);
    EXPECT_EQ(Manager::GetGemEachDayCount(), 2);
    EXPECT_EQ(Manager::GetTimeRefreshFreeAdvanceCrate(), "2026-03-13 08:00:00");

    // Sold-out marks and free gold are stored inverted: 1 means still available.
    Manager::SetItemDailyPurchased(3, false);
    Manager::SetItemDailyPurchased(12, true);
    EXPECT_EQ(StoredInt("Daily Item Purchased 3"), 1);
    EXPECT_EQ(StoredInt("Daily Item Purchased 12"), 0);
    Manager::SetReceivedFreeGoldDaily(true);
    EXPECT_EQ(StoredInt("Gold free daily"), 0);
    Manager::SetReceivedFreeGoldDaily(false);
    EXPECT_EQ(StoredInt("Gold free daily"), 1);

    // A turret's key is its bare name, and here 1 means unlocked, so this mark is not inverted
    // like the two above.
    const std::pair<TowerTypeShop, const char*> towers[] = {{TowerTypeShop::Machine, "Machine"},
                                                            {TowerTypeShop::TeslaCoil, "TeslaCoil"},
                                                            {TowerTypeShop::Rocket, "Rocket"},
                                                            {TowerTypeShop::Flamethrower, "Flamethrower"},
                                                            {TowerTypeShop::Lazer, "Lazer"}};
    for (const auto& [tower, key] : towers) {
        EXPECT_FALSE(Manager::GetItemTowerUnlocked(tower)) << key;
        Manager::SetItemTowerUnlock(tower, true);
        EXPECT_EQ(StoredInt(key), 1) << key;
        EXPECT_TRUE(Manager::GetItemTowerUnlocked(tower)) << key;
    }
    Manager::SetItemTowerUnlock(TowerTypeShop::Lazer, false);
    EXPECT_EQ(StoredInt("Lazer"), 0);

    // The offer of a slot shares the renewal time's text, a blank and the slot number.
    Manager::SetItemDailyShop(2, ItemToPurchase(false, ShopItemType::GOLD, 500, CurrencyType::GEM, 3));
    // Compared as text, which fixes the field order, the enums written as numbers (GOLD as 1, the
    // GEM currency as 3) and the null written for an offer without equipment.
    EXPECT_EQ(Stored("Time Refresh Daily Shop 2"),
              R"({"isPurchased":false,"shopItemType":1,"resourceType":0,"equipment":null,"quantity":500,)"
              R"("currencyType":3,"pricePerItem":3})");
}

TEST_F(SurvivorShopDataManagerTest, AFreshStoreReadsSoldOutSlotsFreeGoldAndLockedTurrets) {
    // Only a stored 1 makes a slot available, so a slot that was never filled reads as sold out
    // and cannot be bought. The free gold is also stored inverted, yet reads as not taken when its
    // key is absent.
    EXPECT_TRUE(Manager::GetItemDailyPurchased(0));
    EXPECT_TRUE(Manager::GetItemDailyPurchased(4));
    EXPECT_FALSE(Manager::GetReceivedFreeGoldDaily());
    EXPECT_EQ(Manager::GetGemEachDayCount(), 0);
    EXPECT_EQ(Manager::GetAdvanceCrateEpicCounter(), 0);
    EXPECT_EQ(Manager::GetTimeDailyShopRefresh(), "");
    // A value that is neither 0 nor 1 does not make a slot available.
    engine::Prefs().SetInt("Daily Item Purchased 5", 7);
    EXPECT_TRUE(Manager::GetItemDailyPurchased(5));
    engine::LogCapture log;
    // An offer that was never stored is a normal case: it gives no value and is logged as
    // information, not as an error.
    EXPECT_FALSE(Manager::GetItemDailyShop(1).has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "null"));
}

TEST_F(SurvivorShopDataManagerTest, StartingFillsOnlyEmptyTimersWithTheMinimumDate) {
    // Set before the manager starts, to show that a date already saved survives the start. The two
    // empty timers get the earliest date, which makes whatever depends on them due at once.
    engine::Prefs().SetString("Time Refresh Advance Crate", "2026-03-15 09:00:00");
    StartManager();
    EXPECT_EQ(Stored("Time Refresh Daily Shop"), "0001-01-01 00:00:00");
    EXPECT_EQ(Stored("Time Refresh Normal Crate"), "0001-01-01 00:00:00");
    EXPECT_EQ(Stored("Time Refresh Advance Crate"), "2026-03-15 09:00:00");
}

TEST_F(SurvivorShopDataManagerTest, TheActiveManagerIsTheInstanceAndASecondOneGoesAway) {
    // The instance is there before the first frame. The frame run below is what gives the second
    // manager time to be removed.
    EXPECT_EQ(Manager::Instance(), manager);
    lobby->CreateGameObject("ShopData2")->AddComponent<Manager>();
    StartManager();
    EXPECT_EQ(Manager::Instance(), manager);
    EXPECT_EQ(eng->scenes().FindObjectsOfType<Manager>().size(), 1u);
    // Switching the object off is enough for Instance() to give null, although the manager still
    // exists.
    manager->gameObject().SetActive(false);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(SurvivorShopDataManagerTest, AFreshInstallRenewsEverySlotAndHasEverythingFree) {
    StartManager();
    EXPECT_TRUE(Manager::IsNewShopDay());
    EXPECT_TRUE(Manager::IsFreeNormalCrate());
    EXPECT_TRUE(Manager::IsFreeAdvanceCrate());
    // The stored date lies about two thousand years back, yet the waiting time stops at 0 instead
    // of going negative.
    EXPECT_EQ(Manager::TimeToFreeNormalCrate().totalSeconds, 0);
    EXPECT_EQ(Manager::TimeToFreeAdvanceCrate().totalSeconds, 0);
    EXPECT_TRUE(Manager::RenewFreeGoldDaily());

    engine::LogCapture log;
    // The count of 3 covers slots 0 to 2. Slot 0 is the free gem slot, slot 1 sells equipment and
    // slot 2 blueprints in the test's data.
    ASSERT_TRUE(manager->RenewDailyShop(3, false, Maker()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "刷新"));
    EXPECT_EQ(Manager::GetTimeDailyShopRefresh(), "2026-03-15 10:00:00");
    EXPECT_FALSE(Manager::IsNewShopDay());
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(Manager::GetItemDailyPurchased(slot)) << slot;

    const auto equipment = Manager::GetItemDailyShop(1);
    ASSERT_TRUE(equipment.has_value());
    EXPECT_EQ(equipment->shopItemType, ShopItemType::EQUIPMENT);
    // The pool entry for equipment names no quantity, and the offer comes out as a single piece.
    EXPECT_EQ(equipment->quantity, 1);
    EXPECT_EQ(equipment->pricePerItem, 300);
    EXPECT_EQ(equipment->currencyType, CurrencyType::GEM);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, 2);  // the pool entry's slot
    // The rarity is chosen by the manager and not by the data, so it is compared with what the
    // maker was asked for, not with a fixed value.
    EXPECT_EQ(equipment->equipment.at("Rarity"), made[0].second);

    const auto blueprints = Manager::GetItemDailyShop(2);
    ASSERT_TRUE(blueprints.has_value());
    EXPECT_EQ(blueprints->shopItemType, ShopItemType::DESIGN);
    // Resource type 4 in the test's data. The amount of 10 is taken from the same entry.
    EXPECT_EQ(blueprints->resourceType, ResourceType::Blueprint_Boot);
    EXPECT_EQ(blueprints->quantity, 10);
    EXPECT_TRUE(blueprints->equipment.is_null());
    EXPECT_FALSE(Manager::GetItemDailyShop(3).has_value());

    // With no claim made yet, the offer takes the first amount of the list, 20, and costs nothing.
    // The later claims need a video.
    const ItemToPurchase gem = manager->MakeFreeGemOffer();
    EXPECT_FALSE(gem.isPurchased);
    EXPECT_EQ(gem.shopItemType, ShopItemType::GEM);
    EXPECT_EQ(gem.quantity, 20);
    EXPECT_EQ(gem.currencyType, CurrencyType::FREE);
    EXPECT_EQ(gem.pricePerItem, 0);
}

TEST_F(SurvivorShopDataManagerTest, OffersRenewOnlyOnANewDayOrWhenARefreshWasPaidFor) {
    StartManager();
    ASSERT_TRUE(manager->RenewDailyShop(3, false, Maker()));
    Manager::SetItemDailyPurchased(1, true);
    Manager::SetGemEachDayCount(2);

    // The last second of the same day. The refused renewal has to leave the sold-out mark and the
    // claim count as they were.
    PinNow(2026, 3, 15, 23, 59, 59);
    EXPECT_FALSE(manager->RenewDailyShop(3, false, Maker()));
    EXPECT_TRUE(Manager::GetItemDailyPurchased(1));
    EXPECT_EQ(Manager::GetGemEachDayCount(), 2);

    // Paid with a video: renews on the same day and restarts the shop day now.
    EXPECT_TRUE(manager->RenewDailyShop(3, true, Maker()));
    EXPECT_FALSE(Manager::GetItemDailyPurchased(1));
    EXPECT_EQ(Manager::GetGemEachDayCount(), 0);
    EXPECT_EQ(Manager::GetTimeDailyShopRefresh(), "2026-03-15 23:59:59");
    // One request per renewal that went through, as slot 1 is the only equipment slot. The refused
    // call in between did not reach the maker.
    EXPECT_EQ(made.size(), 2u);

    // Only one second has passed since the paid renewal, but it crosses midnight. The shop day
    // follows the calendar date and not a span of 24 hours.
    eng->time().AdvanceNow(std::chrono::seconds(1));
    EXPECT_TRUE(Manager::IsNewShopDay());
    EXPECT_TRUE(manager->RenewDailyShop(3, false, Maker()));
    EXPECT_EQ(Manager::GetTimeDailyShopRefresh(), "2026-03-16 00:00:00");
}

TEST_F(SurvivorShopDataManagerTest, ASlotWhoseOfferCannotBeMadeKeepsItsOfferAndMark) {
    StartManager();
    const ItemToPurchase old(false, ShopItemType::GEM, 5, CurrencyType::GOLD, 1);
    // An old offer with its sold-out mark. If a failed renewal cleared only the mark, this offer
    // would be on sale a second time.
    Manager::SetItemDailyShop(1, old);
    Manager::SetItemDailyPurchased(1, true);
    engine::LogCapture log;
    // No maker: the equipment slot cannot be filled; slot 4 has no kind in the data.
    ASSERT_TRUE(manager->RenewDailyShop(5, false));
    EXPECT_EQ(Manager::GetItemDailyShop(1), old);
    EXPECT_TRUE(Manager::GetItemDailyPurchased(1));
    EXPECT_TRUE(Manager::GetItemDailyShop(2).has_value());
    EXPECT_FALSE(Manager::GetItemDailyPurchased(2));
    // Nothing was ever stored for this slot, and an absent mark reads as sold out.
    EXPECT_TRUE(Manager::GetItemDailyPurchased(4));
    // Each slot that could not be filled is named in the log by its number.
    EXPECT_TRUE(log.ContainsSubstring("daily slot 1"));
    EXPECT_TRUE(log.ContainsSubstring("daily slot 4"));
}

TEST_F(SurvivorShopDataManagerTest, ThreeGemClaimsSellTheFreeGemSlotOutUntilTheNextShopDay) {
    StartManager();
    manager->RenewDailyShop(3, false, Maker());
    struct Claim {
        int quantity;
        CurrencyType currency;
    };
    // The claim count picks both amount and currency: 0 gives 20 for free, 1 gives 30 for a video
    // and 2 gives 50 for a video.
    for (const Claim& c :
         {Claim{20, CurrencyType::FREE}, Claim{30, CurrencyType::VIDEO}, Claim{50, CurrencyType::VIDEO}}) {
        const ItemToPurchase offer = manager->MakeFreeGemOffer();
        EXPECT_FALSE(offer.isPurchased);
        EXPECT_EQ(offer.quantity, c.quantity);
        EXPECT_EQ(offer.currencyType, c.currency);
        Manager::SetGemEachDayCount(Manager::GetGemEachDayCount() + 1);  // the claim
    }
    // The count is now 3, past the end of the three amounts, so the offer is marked as purchased
    // and its quantity stays at the last entry.
    const ItemToPurchase soldOut = manager->MakeFreeGemOffer();
    EXPECT_TRUE(soldOut.isPurchased);
    EXPECT_EQ(soldOut.quantity, 50);  // the last amount repeats
    // The test never marks slot 0 itself, so the mark has to follow from the used-up claims.
    EXPECT_TRUE(Manager::GetItemDailyPurchased(0));

    PinNow(2026, 3, 16, 0, 0, 1);
    // The renewal sets the claim count back to 0, which brings back the first, free amount and
    // clears the slot's mark.
    ASSERT_TRUE(manager->RenewDailyShop(3, false, Maker()));
    const ItemToPurchase nextDay = manager->MakeFreeGemOffer();
    EXPECT_FALSE(nextDay.isPurchased);
    EXPECT_EQ(nextDay.currencyType, CurrencyType::FREE);
    EXPECT_FALSE(Manager::GetItemDailyPurchased(0));
}

TEST_F(SurvivorShopDataManagerTest, FreeGoldComesBackOnceEachShopDay) {
    StartManager();
    // Has to come before the daily renewal. That call stores today's date, after which the day is
    // no longer new and the gold would not be renewed.
    EXPECT_TRUE(Manager::RenewFreeGoldDaily());
    manager->RenewDailyShop(3, false, Maker());  // the gold shop sets up before the daily shop
    Manager::SetReceivedFreeGoldDaily(true);
    EXPECT_FALSE(Manager::RenewFreeGoldDaily());
    PinNow(2026, 3, 15, 23, 0);
    EXPECT_FALSE(Manager::RenewFreeGoldDaily());
    // Past midnight but before the daily shop has been renewed again, so the stored renewal time
    // is still yesterday's and the gold comes back. The raw 1 below means available.
    PinNow(2026, 3, 16, 0, 30);
    EXPECT_TRUE(Manager::RenewFreeGoldDaily());
    EXPECT_EQ(StoredInt("Gold free daily"), 1);
}

TEST_F(SurvivorShopDataManagerTest, VideoCratesAreFreeFromTheFirstAndSecondMidnightAfterTheirLastUse) {
    struct Case {
        int hour, minute;
        std::int64_t advanceWait;  // seconds from taking it to free again
    };
    StartManager();
    // Taken at 23:59, the normal crate waits 60 s and the advance crate a day longer, 86460 s.
    // Taken at 00:01, the waits are 86340 s and 172740 s. So the wait depends on the time of day
    // and is no fixed span.
    for (const Case& c : {Case{23, 59, 24 * 3600 + 60}, Case{0, 1, 48 * 3600 - 60}}) {
        SCOPED_TRACE(c.hour);
        // The last day of March, so the first midnight also crosses into a new month. Each round
        // pins the clock back and stores both timers anew.
        PinNow(2026, 3, 31, c.hour, c.minute);
        Manager::SetTimeRefreshFreeNormalCrate(game::ShopDate::NowText());
        Manager::SetTimeRefreshFreeAdvanceCrate(game::ShopDate::NowText());
        EXPECT_FALSE(Manager::IsFreeNormalCrate());
        EXPECT_FALSE(Manager::IsFreeAdvanceCrate());
        EXPECT_EQ(Manager::TimeToFreeAdvanceCrate().totalSeconds, c.advanceWait);
        const game::ShopSpan normal = Manager::TimeToFreeNormalCrate();
        EXPECT_EQ(normal.totalSeconds, c.advanceWait - 24 * 3600);

        // Stops one second short of midnight, then takes that last second alone, to catch a limit
        // that is off by one.
        eng->time().AdvanceNow(std::chrono::seconds(normal.totalSeconds - 1));
        EXPECT_FALSE(Manager::IsFreeNormalCrate());
        eng->time().AdvanceNow(std::chrono::seconds(1));
        EXPECT_EQ(game::ShopDate::NowText(), "2026-04-01 00:00:00");
        EXPECT_TRUE(Manager::IsFreeNormalCrate());
        EXPECT_FALSE(Manager::IsFreeAdvanceCrate());
        EXPECT_EQ(Manager::TimeToFreeNormalCrate().totalSeconds, 0);
        // At the first midnight the advance crate still has one whole day to wait, which the
        // 24-hour step below uses up.
        EXPECT_EQ(Manager::TimeToFreeAdvanceCrate().totalSeconds, 24 * 3600);
        eng->time().AdvanceNow(std::chrono::hours(24));
        EXPECT_TRUE(Manager::IsFreeAdvanceCrate());
        EXPECT_EQ(Manager::TimeToFreeAdvanceCrate().totalSeconds, 0);
    }
}

TEST_F(SurvivorShopDataManagerTest, TheDailyCountdownRunsToTheNextMidnightAlsoAtAMonthsEnd) {
    struct Case {
        int month, day, hour, minute, second;
        std::int64_t left;
    };
    // 30 April at 22:30:15 leaves 1 h 29 min 45 s, which is 5385 s. At exactly 00:00:00 the count
    // runs to the following midnight, so it shows a full 86400 s and not 0.
    for (const Case& c : {Case{3, 31, 23, 59, 59, 1}, Case{2, 28, 0, 0, 0, 86400},
                          Case{12, 31, 12, 0, 0, 43200}, Case{4, 30, 22, 30, 15, 5385}}) {
        PinNow(2026, c.month, c.day, c.hour, c.minute, c.second);
        const game::ShopSpan left = Manager::TimeToDailyRenewal();
        EXPECT_EQ(left.totalSeconds, c.left) << c.month << "-" << c.day;
        // The parts are checked one by one, because a total can be right while a single part is
        // negative.
        EXPECT_GE(left.hours, 0);
        EXPECT_GE(left.minutes, 0);
        EXPECT_GE(left.seconds, 0);
    }
}

TEST_F(SurvivorShopDataManagerTest, AClockSetBackNeverCountsDownBelowZeroNorRenews) {
    StartManager();
    PinNow(2026, 3, 20, 12, 0);
    manager->RenewDailyShop(3, false, Maker());
    Manager::SetTimeRefreshFreeNormalCrate(game::ShopDate::NowText());
    Manager::SetTimeRefreshFreeAdvanceCrate(game::ShopDate::NowText());

    PinNow(2026, 3, 18, 9, 0);  // two days back
    // The stored day now lies in the future. A different date alone is not enough for a new shop
    // day: it has to be later than the stored one.
    EXPECT_FALSE(Manager::IsNewShopDay());
    EXPECT_FALSE(manager->RenewDailyShop(3, false, Maker()));
    EXPECT_FALSE(Manager::IsFreeNormalCrate());
    EXPECT_FALSE(Manager::IsFreeAdvanceCrate());
    const game::ShopSpan daily = Manager::TimeToDailyRenewal();
    // The daily countdown aims at the midnight after the current clock, not after the stored day,
    // so it stays within one day even now.
    EXPECT_GT(daily.totalSeconds, 0);
    EXPECT_LE(daily.totalSeconds, 86400);
    // Free again at the midnights after the stored day, whatever the clock shows now.
    EXPECT_EQ(Manager::TimeToFreeNormalCrate().totalSeconds, 3 * 86400 - 9 * 3600);
    // Both crates were taken on 20 March. From 18 March 09:00 the normal crate waits until 21
    // March 00:00, which is 226800 s, and the advance crate until 22 March 00:00, which is 313200
    // s.
    EXPECT_EQ(Manager::TimeToFreeAdvanceCrate().totalSeconds, 4 * 86400 - 9 * 3600);

    // Set back again after the crates came free: 0, not negative.
    PinNow(2026, 3, 25, 12, 0);
    // 25 March lies after the midnight of 22 March that frees the crate, so the wait is held at 0.
    EXPECT_EQ(Manager::TimeToFreeAdvanceCrate().totalSeconds, 0);
    EXPECT_TRUE(Manager::IsFreeAdvanceCrate());
}

TEST_F(SurvivorShopDataManagerTest, AStoredDateThatIsNotADateIsLoggedAndRenewsAtOnce) {
    StartManager();
    for (const char* key :
         {"Time Refresh Daily Shop", "Time Refresh Normal Crate", "Time Refresh Advance Crate"}) {
        SCOPED_TRACE(key);
        // Looks like a date but has the day first and uses slashes, so it does not match the
        // stored form of year, month and day.
        engine::Prefs().SetString(key, "15/03/2026 10:00");
        engine::LogCapture log;
        // Picks the check that reads the damaged timer, since each key is read by a different
        // method.
        const bool due = std::string(key) == "Time Refresh Daily Shop"     ? Manager::IsNewShopDay()
                         : std::string(key) == "Time Refresh Normal Crate" ? Manager::IsFreeNormalCrate()
                                                                           : Manager::IsFreeAdvanceCrate();
        EXPECT_TRUE(due);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring("15/03/2026 10:00"));
        // The unreadable text is overwritten with the earliest date. That makes the timer due and
        // keeps the same error from being logged on every later check.
        EXPECT_EQ(Stored(key), "0001-01-01 00:00:00");
        // Replaced, so later frames log nothing more.
        log.Clear();
        EXPECT_EQ(Manager::TimeToFreeAdvanceCrate().totalSeconds, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    // The daily timer was reset to the earliest date in the first round, so the renewal goes
    // through without being forced.
    EXPECT_TRUE(manager->RenewDailyShop(3, false, Maker()));
}

TEST_F(SurvivorShopDataManagerTest, AnOfferThatCannotBeReadIsLoggedAndReadsAsNone) {
    // The texts cover broken JSON, an array in place of an object, missing fields, a number in
    // place of a boolean, type numbers out of range, equipment without an item and a fractional
    // quantity. The last quantity is 2 to the power of 32, which would become 0 if cut down to 32
    // bits.
    for (
        const char* text :
        {"", "{", "[]", R"({"isPurchased":false})",
         R"({"isPurchased":0,"shopItemType":1,"resourceType":0,"quantity":1,"currencyType":1,"pricePerItem":0})",
         R"({"isPurchased":false,"shopItemType":9,"resourceType":0,"quantity":1,"currencyType":1,"pricePerItem":0})",
         R"({"isPurchased":false,"shopItemType":2,"resourceType":5,"quantity":1,"currencyType":1,"pricePerItem":0})",
         R"({"isPurchased":false,"shopItemType":3,"resourceType":0,"equipment":null,"quantity":1,"currencyType":3,"pricePerItem":9})",
         R"({"isPurchased":false,"shopItemType":1,"resourceType":0,"quantity":1.5,"currencyType":1,"pricePerItem":0})",
         R"({"isPurchased":false,"shopItemType":1,"resourceType":0,"quantity":4294967296,"currencyType":1,"pricePerItem":0})"}) {
        engine::Prefs().SetString("Time Refresh Daily Shop 1", text);
        engine::LogCapture log;
        EXPECT_FALSE(Manager::GetItemDailyShop(1).has_value()) << text;
        // Exactly one error for each read, so one damaged offer does not fill the log with a
        // message per field.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << text;
        // The unreadable offer stays in the store as it was, unlike an unreadable date, which is
        // replaced.
        EXPECT_EQ(Stored("Time Refresh Daily Shop 1"), text);
    }
}

TEST_F(SurvivorShopDataManagerTest, AnEquipmentOfferKeepsItsItemRecordAsWritten) {
    // Holds a nested itemTemplate and an Id with a blank in it. The record has to come back whole,
    // including parts the shop itself has no use for.
    const nlohmann::json item = {{"Id", "MAJOR HELMET"}, {"IsEquip", false},
                                 {"CurrentLevel", 3},    {"EquipmentType", 2},
                                 {"Rarity", 1},          {"itemTemplate", {{"name", "x"}}}};
    const ItemToPurchase offer(false, ShopItemType::EQUIPMENT, ResourceType::Blueprint_Weapon, item, 1,
                               CurrencyType::GEM, 300);
    // The test's data defines no slot 5, so storing and reading an offer does not depend on the
    // slot being configured.
    Manager::SetItemDailyShop(5, offer);
    const auto read = Manager::GetItemDailyShop(5);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, offer);
}

}  // namespace
