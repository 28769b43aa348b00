/*
 * Keeps the shop's timers, counters, sold-out marks and offers in the preference store and applies
 * the daily rules to them. Awake loads the shop content and Start seeds the timers, which the day
 * tests need before they can report a new day. RenewDailyShop stores the current time as the start
 * of the shop day, and IsNewShopDay measures against that value. RenewFreeGoldDaily relies on the
 * same date, so on a new day it has to run before the renewal moves it.
 */
#include "game/shop/SurvivorShopDataManager.h"

#include <algorithm>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr const char* kOwner = "SurvivorShopDataManager";

int Read(const std::string& key, int def) {
    return engine::Prefs().GetInt(key, def);
}
void Write(const std::string& key, int value) {
    engine::Prefs().SetInt(key, value);
}

}  // namespace

std::string SurvivorShopDataManager::DailyItemPurchasedKey(int slot) {
    return std::string(kDailyItemPurchased) + " " + std::to_string(slot);
}

// Shares its prefix with the renewal date's key; the space and slot number alone keep an offer
// from overwriting that date.
std::string SurvivorShopDataManager::ItemDailyShopKey(int slot) {
    return std::string(kTimeRefreshDailyShop) + " " + std::to_string(slot);
}

std::string SurvivorShopDataManager::TowerKey(TowerTypeShop towerType) {
    return TowerTypeShopName(towerType);
}

// Until this runs, m_data points to an empty default shop, so data() can be called earlier but has
// no content.
void SurvivorShopDataManager::Awake() {
    m_data = LoadSurvivorShopData(dataSurvivorShop, kOwner);
}

void SurvivorShopDataManager::OnDisable() {
    // Clears the shared reference only if it still points here, so disabling an old manager does
    // not unregister a newer one.
    if (instance.Get() == this)
        instance.Reset();
}

void SurvivorShopDataManager::Start() {
    for (const char* key : {kTimeRefreshDailyShop, kTimeRefreshNormalCrate, kTimeRefreshAdvanceCrate}) {
        // An empty date makes DayTest answer false, so without this seed a new player would never
        // get a first renewal or a free crate. Dates already stored are kept.
        if (engine::Prefs().GetString(key, "").empty())
            engine::Prefs().SetString(key, ShopDate::kMinimumText);
    }
}

// ----- stored values -----

std::string SurvivorShopDataManager::GetTimeDailyShopRefresh() {
    return engine::Prefs().GetString(kTimeRefreshDailyShop, "");
}
void SurvivorShopDataManager::SetTimeDailyShopRefresh(const std::string& time) {
    engine::Prefs().SetString(kTimeRefreshDailyShop, time);
}
std::string SurvivorShopDataManager::GetTimeRefreshFreeNormalCrate() {
    return engine::Prefs().GetString(kTimeRefreshNormalCrate, "");
}
void SurvivorShopDataManager::SetTimeRefreshFreeNormalCrate(const std::string& time) {
    engine::Prefs().SetString(kTimeRefreshNormalCrate, time);
}
std::string SurvivorShopDataManager::GetTimeRefreshFreeAdvanceCrate() {
    return engine::Prefs().GetString(kTimeRefreshAdvanceCrate, "");
}
void SurvivorShopDataManager::SetTimeRefreshFreeAdvanceCrate(const std::string& time) {
    engine::Prefs().SetString(kTimeRefreshAdvanceCrate, time);
}

int SurvivorShopDataManager::GetAdvanceCrateEpicCounter() {
    return Read(kAdvanceCrateEpicCounter, 0);
}
void SurvivorShopDataManager::SetAdvanceCrateEpicCounter(int count) {
    Write(kAdvanceCrateEpicCounter, count);
}
int SurvivorShopDataManager::GetSuperCrateEpicCounter() {
    return Read(kSuperCrateEpicCounter, 0);
}
void SurvivorShopDataManager::SetSuperCrateEpicCounter(int count) {
    Write(kSuperCrateEpicCounter, count);
}
int SurvivorShopDataManager::GetSuperCrateMythicalCounter() {
    return Read(kSuperCrateMythicalCounter, 0);
}
void SurvivorShopDataManager::SetSuperCrateMythicalCounter(int count) {
    Write(kSuperCrateMythicalCounter, count);
}

// The mark is inverted: 1 means available. A slot that was never written reads as 0 and therefore
// counts as purchased.
bool SurvivorShopDataManager::GetItemDailyPurchased(int slot) {
    return Read(DailyItemPurchasedKey(slot), 0) != 1;
}
void SurvivorShopDataManager::SetItemDailyPurchased(int slot, bool isPurchased) {
    // Writes the inverted mark, so marking a slot as not purchased stores 1.
    Write(DailyItemPurchasedKey(slot), isPurchased ? 0 : 1);
}

bool SurvivorShopDataManager::GetItemTowerUnlocked(TowerTypeShop towerType) {
    return Read(TowerKey(towerType), 0) == 1;
}
void SurvivorShopDataManager::SetItemTowerUnlock(TowerTypeShop towerType, bool isUnlocked) {
    Write(TowerKey(towerType), isUnlocked ? 1 : 0);
}

bool SurvivorShopDataManager::GetReceivedFreeGoldDaily() {
    // Inverted like the slot marks but with a default of 1, so a player with nothing stored has
    // not yet received the gold.
    return Read(kGoldFreeDaily, 1) != 1;
}
void SurvivorShopDataManager::SetReceivedFreeGoldDaily(bool isReceived) {
    Write(kGoldFreeDaily, isReceived ? 0 : 1);
}

int SurvivorShopDataManager::GetGemEachDayCount() {
    return Read(kGemEachDayCounter, 0);
}
void SurvivorShopDataManager::SetGemEachDayCount(int count) {
    Write(kGemEachDayCounter, count);
}

std::optional<ItemToPurchase> SurvivorShopDataManager::GetItemDailyShop(int slot) {
    const std::string key = ItemDailyShopKey(slot);
    // A missing key is the ordinary state of a slot not yet filled; a key whose text cannot be
    // read is logged as an error below.
    if (!engine::Prefs().HasKey(key)) {
        engine::log::InfoText("null");
        return std::nullopt;
    }
    std::string why;
    std::optional<ItemToPurchase> item = ReadItemToPurchase(engine::Prefs().GetString(key, ""), &why);
    if (!item)
        engine::log::Error("{}: \"{}\" does not hold an offer ({}); the slot shows no offer", kOwner, key,
                           why);
    return item;
}

void SurvivorShopDataManager::SetItemDailyShop(int slot, const ItemToPurchase& item) {
    engine::Prefs().SetString(ItemDailyShopKey(slot), WriteItemToPurchase(item));
}

// ----- day rules -----

ShopDateTime SurvivorShopDataManager::ReadDate(const char* key) {
    const std::string text = engine::Prefs().GetString(key, "");
    // Empty text gives the minimum date without writing it back, so DayTest still sees the key as
    // unset.
    if (text.empty())
        return ShopDate::Minimum();
    if (std::optional<ShopDateTime> date = ShopDate::Parse(text))
        return *date;
    engine::log::Error("{}: \"{}\" holds \"{}\", which is not a date; it now holds {}", kOwner, key, text,
                       ShopDate::kMinimumText);
    // Replacing the bad text means the error is not logged again on the next read, and the timer
    // counts as run out.
    engine::Prefs().SetString(key, ShopDate::kMinimumText);
    return ShopDate::Minimum();
}

bool SurvivorShopDataManager::DayTest(const char* key, int maxDays) {
    // As the day test of the shops: no stored moment yet is no new day.
    if (engine::Prefs().GetString(key, "").empty())
        return false;
    // Unreadable text reaches this line and becomes the minimum date, so it passes the test,
    // unlike empty text.
    return ShopDate::DaysSinceMidnightOf(ReadDate(key), ShopDate::Now()) >= maxDays;
}

ShopSpan SurvivorShopDataManager::TimeToFree(const char* key, int days) {
    // Counts from the midnight of the stored day, as DayTest does, so the wait reaches 0 when the
    // test turns true. With 2 days, a crate taken on 10 March at 15:00 is free on 12 March at
    // 00:00; at 18:00 on 11 March, 6 hours remain. An empty date gives 0 here although DayTest
    // answers false.
    const ShopDateTime stored = ReadDate(key);
    const ShopDateTime freeAt = ShopDate::FromSeconds(ShopDate::ToSeconds(ShopDate::Midnight(stored)) +
                                                      days * ShopDate::kSecondsPerDay);
    return ShopDate::Until(freeAt, ShopDate::Now());
}

bool SurvivorShopDataManager::IsNewShopDay() {
    return DayTest(kTimeRefreshDailyShop, 1);
}
bool SurvivorShopDataManager::IsFreeNormalCrate() {
    return DayTest(kTimeRefreshNormalCrate, kNormalCrateFreeDays);
}
bool SurvivorShopDataManager::IsFreeAdvanceCrate() {
    return DayTest(kTimeRefreshAdvanceCrate, kAdvanceCrateFreeDays);
}

bool SurvivorShopDataManager::RenewDailyShop(int slotCount, bool isPaidRefresh,
                                             const D_SurvivorShop::EquipmentMaker& makeEquipment) {
    // A paid refresh skips the day test but does everything else, including resetting the gem
    // count and restarting the shop day.
    if (!isPaidRefresh && !IsNewShopDay())
        return false;
    SetGemEachDayCount(0);
    SetItemDailyPurchased(0, false);
    // Stored before the slots are filled, so a slot that fails below is not tried again on the
    // same day unless a paid refresh is made.
    SetTimeDailyShopRefresh(ShopDate::NowText());
    // Slot 0 is left out because MakeFreeGemOffer builds its offer on demand. With a slotCount of
    // 1 or less no offers are drawn, yet the call still counts as a renewal.
    for (int slot = 1; slot < slotCount; ++slot) {
        auto kind = m_data->dailyShopSlotType.find(slot);
        if (kind == m_data->dailyShopSlotType.end()) {
            engine::log::Error("{}: the shop data gives daily slot {} no kind; it keeps its offer", kOwner,
                               slot);
            continue;
        }
        // The offer is made before anything is written, so on failure the slot keeps both its old
        // offer and its old mark.
        std::optional<ItemToPurchase> offer = m_data->GetRandomItemShop(kind->second, makeEquipment);
        if (!offer) {
            engine::log::Error("{}: no new offer for daily slot {}; it keeps its offer", kOwner, slot);
            continue;
        }
        SetItemDailyPurchased(slot, false);
        SetItemDailyShop(slot, *offer);
    }
    engine::log::InfoText("刷新");
    return true;
}

// Although const, this writes to the preference store once the day's claims are used up. It does
// not count a claim; the caller has to raise the counter through SetGemEachDayCount.
ItemToPurchase SurvivorShopDataManager::MakeFreeGemOffer() const {
    const int claims = GetGemEachDayCount();
    const bool soldOut = claims >= kFreeGemClaimsPerDay;
    if (soldOut)
        SetItemDailyPurchased(0, true);
    int quantity = 0;
    const std::vector<int>& amounts = m_data->freeGemEachDay;
    if (amounts.empty()) {
        engine::log::Error("{}: the shop data has no free gem amounts; slot 0 offers 0 gems", kOwner);
    } else {
        const int last = static_cast<int>(amounts.size()) - 1;
        // The claim count is the index, held inside the list: with amounts {10, 20}, claims 0, 1
        // and 2 give 10, 20 and 20.
        quantity = amounts[static_cast<std::size_t>(std::clamp(claims, 0, last))];
    }
    return ItemToPurchase(soldOut, ShopItemType::GEM, quantity,
                          claims < 1 ? CurrencyType::FREE : CurrencyType::VIDEO, 0);
}

bool SurvivorShopDataManager::RenewFreeGoldDaily() {
    // The shop day is read but not advanced, so until RenewDailyShop stores a new date, each call
    // on a new day marks the gold as available again.
    if (IsNewShopDay())
        SetReceivedFreeGoldDaily(false);
    return !GetReceivedFreeGoldDaily();
}

ShopSpan SurvivorShopDataManager::TimeToDailyRenewal() {
    // One clock reading serves both arguments; with two, midnight could fall between them and the
    // result could be 0. At exactly 00:00:00 the answer is a full day.
    const ShopDateTime now = ShopDate::Now();
    return ShopDate::Until(ShopDate::NextMidnight(now), now);
}

ShopSpan SurvivorShopDataManager::TimeToFreeNormalCrate() {
    return TimeToFree(kTimeRefreshNormalCrate, kNormalCrateFreeDays);
}

ShopSpan SurvivorShopDataManager::TimeToFreeAdvanceCrate() {
    return TimeToFree(kTimeRefreshAdvanceCrate, kAdvanceCrateFreeDays);
}

}  // namespace game
