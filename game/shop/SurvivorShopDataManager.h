#pragma once
// The lobby shop's state between sessions: when the daily offers were last renewed (the shop
// day), when each video crate was last taken, the crates' pity counters, the sold-out marks and
// offers of the daily slots, today's free gems and free gold, and the unlocked turret kinds.
// Every value lives in the preference store and is read on each call and written at once.
//
// Stored keys:
//   "Time Refresh Daily Shop"         text date: the last renewal of the daily offers
//   "Time Refresh Normal Crate"       text date: the last normal crate taken through a video
//   "Time Refresh Advance Crate"      text date: the same for the advance crate
//   "Advance Crate Epic Counter", "Super Crate Epic Counter", "Super Crate Mythical Counter"
//                                     int: crate rolls since the last epic / mythical
//   "Daily Item Purchased <slot>"     int, inverted: 1 = available, anything else sold out (so a
//                                     slot never written is sold out)
//   "Gold free daily"                 int, inverted: 1 (the default) = today's free gold not taken
//   "Gem each day counter"            int: free gems claimed in the current shop day
//   "Machine" ... "Lazer"             int: 1 = that turret kind is unlocked
//   "Time Refresh Daily Shop <slot>"  text: the offer of daily slot <slot> (ItemToPurchase.h)
// Dates are ShopDate texts. A stored date that is not one is logged and replaced by the minimum
// date, so its timer counts as run out (a new day, a free crate).
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/core/Singleton.h"
#include "game/shop/D_SurvivorShop.h"
#include "game/shop/ItemToPurchase.h"
#include "game/shop/ShopDate.h"
#include "game/shop/ShopTypes.h"

namespace game {

struct SurvivorShopDataManagerConfig {
    // Path of the shop data asset under assets/. Empty or unreadable: a shop with no content
    // (logged).
    std::string dataSurvivorShop = "data/shop.json";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SurvivorShopDataManagerConfig, dataSurvivorShop)
};

class SurvivorShopDataManager : public SimpleSceneSingleton<SurvivorShopDataManager>,
                                public SurvivorShopDataManagerConfig {
public:
    using Config = SurvivorShopDataManagerConfig;

    static constexpr const char* kTimeRefreshDailyShop = "Time Refresh Daily Shop";
    static constexpr const char* kTimeRefreshNormalCrate = "Time Refresh Normal Crate";
    static constexpr const char* kTimeRefreshAdvanceCrate = "Time Refresh Advance Crate";
    static constexpr const char* kAdvanceCrateEpicCounter = "Advance Crate Epic Counter";
    static constexpr const char* kSuperCrateEpicCounter = "Super Crate Epic Counter";
    static constexpr const char* kSuperCrateMythicalCounter = "Super Crate Mythical Counter";
    static constexpr const char* kDailyItemPurchased = "Daily Item Purchased";
    static constexpr const char* kGoldFreeDaily = "Gold free daily";
    static constexpr const char* kGemEachDayCounter = "Gem each day counter";
    // Free gem claims in one shop day before slot 0 sells out.
    static constexpr int kFreeGemClaimsPerDay = 3;
    // Days from the midnight of a video crate's last free opening to its next one.
    static constexpr int kNormalCrateFreeDays = 1;
    static constexpr int kAdvanceCrateFreeDays = 2;

    // "Daily Item Purchased 3", "Time Refresh Daily Shop 2", "TeslaCoil".
    static std::string DailyItemPurchasedKey(int slot);
    static std::string ItemDailyShopKey(int slot);
    static std::string TowerKey(TowerTypeShop towerType);

    // The active manager (null while none is active; an inactive one reads as absent).
    using SimpleSceneSingleton<SurvivorShopDataManager>::Instance;

    // Reads the shop data asset.
    void Awake() override;
    void OnDisable() override;
    // Stores the minimum date under each of the three time keys that is still empty, so a fresh
    // install has a new shop day and both video crates free.
    void Start() override;

    // The shop's authored content (never null).
    const D_SurvivorShop& data() const { return *m_data; }

    // ----- stored values -----
    static std::string GetTimeDailyShopRefresh();
    static void SetTimeDailyShopRefresh(const std::string& time);
    static std::string GetTimeRefreshFreeNormalCrate();
    static void SetTimeRefreshFreeNormalCrate(const std::string& time);
    static std::string GetTimeRefreshFreeAdvanceCrate();
    static void SetTimeRefreshFreeAdvanceCrate(const std::string& time);

    static int GetAdvanceCrateEpicCounter();
    static void SetAdvanceCrateEpicCounter(int count);
    static int GetSuperCrateEpicCounter();
    static void SetSuperCrateEpicCounter(int count);
    static int GetSuperCrateMythicalCounter();
    static void SetSuperCrateMythicalCounter(int count);

    // Whether daily slot `slot` is sold out.
    static bool GetItemDailyPurchased(int slot);
    static void SetItemDailyPurchased(int slot, bool isPurchased);

    static bool GetItemTowerUnlocked(TowerTypeShop towerType);
    static void SetItemTowerUnlock(TowerTypeShop towerType, bool isUnlocked);

    // Whether today's free gold has been taken.
    static bool GetReceivedFreeGoldDaily();
    static void SetReceivedFreeGoldDaily(bool isReceived);

    static int GetGemEachDayCount();
    static void SetGemEachDayCount(int count);

    // The stored offer of a daily slot; nullopt when none is stored (logged "null") or the
    // record cannot be read (logged, the record left as it is).
    static std::optional<ItemToPurchase> GetItemDailyShop(int slot);
    static void SetItemDailyShop(int slot, const ItemToPurchase& item);

    // ----- day rules -----
    // A new shop day: the local calendar day has changed since the last renewal.
    static bool IsNewShopDay();
    // The video crates are free from the first (normal) or second (advance) local midnight after
    // their last free opening.
    static bool IsFreeNormalCrate();
    static bool IsFreeAdvanceCrate();

    // Renews the daily offers on a new shop day, or at once when `isPaidRefresh` (a refresh
    // bought with a video): the day's gem count goes to 0, slot 0 is available again, the shop
    // day restarts now, and each slot 1 to slotCount − 1 gets a new offer of its kind and is
    // available. A slot with no kind in the data, or whose offer cannot be made, keeps its
    // stored offer and mark (logged). `makeEquipment` makes the items of EQUIPMENT offers.
    // Returns whether it renewed.
    bool RenewDailyShop(int slotCount, bool isPaidRefresh,
                        const D_SurvivorShop::EquipmentMaker& makeEquipment = {});

    // Slot 0's offer of today: the freeGemEachDay amount of the next claim (the last amount past
    // the end of the list), free for the first claim and by video for the next, sold out (also in
    // the store) after kFreeGemClaimsPerDay claims.
    ItemToPurchase MakeFreeGemOffer() const;

    // On a new shop day marks today's free gold as not taken; returns whether it is available.
    static bool RenewFreeGoldDaily();

    // Time left to the next local midnight (the next renewal): more than 0, at most one day.
    static ShopSpan TimeToDailyRenewal();
    // Time left until the video crate is free again; 0 once it is (never negative, also when the
    // clock was set back).
    static ShopSpan TimeToFreeNormalCrate();
    static ShopSpan TimeToFreeAdvanceCrate();

private:
    // The stored date of `key`: the minimum date when empty; a text that is not a date is logged
    // and replaced in the store by the minimum date.
    static ShopDateTime ReadDate(const char* key);
    static bool DayTest(const char* key, int maxDays);
    static ShopSpan TimeToFree(const char* key, int days);

    std::shared_ptr<const D_SurvivorShop> m_data = std::make_shared<const D_SurvivorShop>();
};

}  // namespace game
