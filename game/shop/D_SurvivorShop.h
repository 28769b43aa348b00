#pragma once
// The shop's authored content: gold packs, the daily pools and slot table, the free-gem amounts,
// turret prices and crate prices. Authored under assets/data/ and read once through the asset
// database.
//
// File form (enumerations as numbers, map keys as numbers in text):
//   {"goldSprite": "icon_gold", "gemSprite": "icon_gem",
//    "goldShopItems": [{"priceGem": 0, "goldAmount": 2000}, ...],
//    "freeGemEachDay": [20, 30, 50],
//    "dailyShopSlotType": {"1": 3, "2": 2, ...},
//    "dataDailyShopItems": {"3": [{"equipmentType": 0, "quantity": 1, "currencyType": 3,
//                                  "pricePerItem": 300}, ...], ...},
//    "dataTowerShopItems": [{"towerType": 0, "towerIcon": "icon_turret_machine", "priceTower": 500}],
//    "normalCratePrice": 80, "advanceCratePrice": 160}
// An entry that cannot be used (a wrong type, a negative amount or price, an unknown slot kind)
// is logged and left out; the rest of the file stays.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/shop/ItemToPurchase.h"
#include "game/shop/ShopTypes.h"

namespace game {

struct GoldShopItem {
    // Gems paid for the pack (0 or more); entry 0 is the free daily gold and shows this price
    // once today's free gold is taken.
    int priceGem = 0;
    // Gold granted (0 or more).
    int goldAmount = 0;
};

struct TowerShopItem {
    TowerTypeShop towerType = TowerTypeShop::Machine;
    // Sprite id of the turret's picture.
    std::string towerIcon;
    // Gems paid to unlock the kind (0 or more).
    int priceTower = 0;
};

class D_SurvivorShop {
public:
    // Rarity numbers of the daily equipment offers (the equipment model's Rarity values).
    static constexpr int kRarityCommon = 0;
    static constexpr int kRarityRare = 1;
    static constexpr int kRarityEpic = 2;
    // Slots of the EquipmentType numbers, Weapon (0) to Boot (4).
    static constexpr int kEquipmentTypeCount = 5;

    std::string goldSprite = "icon_gold";
    std::string gemSprite = "icon_gem";
    std::vector<GoldShopItem> goldShopItems;
    // Gems of the n-th free gem claim of a shop day; the last entry repeats past the end.
    std::vector<int> freeGemEachDay;
    // What each daily slot (1 and up) sells.
    std::map<int, ShopItemType> dailyShopSlotType;
    std::map<ShopItemType, std::vector<DataItemDailyShop>> dataDailyShopItems;
    std::vector<TowerShopItem> dataTowerShopItems;
    // Gem prices of one crate.
    int normalCratePrice = 80;
    int advanceCratePrice = 160;

    // Makes the item of an EQUIPMENT offer from its slot (an EquipmentType number) and rarity
    // number: the item's record (as ItemToPurchase keeps it), or null when none can be made. The
    // equipment model supplies it (it draws the catalogue template and creates the item).
    using EquipmentMaker = std::function<nlohmann::json(int equipmentType, int rarity)>;

    // A new offer drawn uniformly from the pool of `shopItemType`; for EQUIPMENT its item comes
    // from `makeEquipment` at a rarity by GetEquipmentRarityDailyShop. nullopt (logged) when the
    // pool is empty, or for EQUIPMENT when there is no maker or it made nothing.
    std::optional<ItemToPurchase> GetRandomItemShop(ShopItemType shopItemType,
                                                    const EquipmentMaker& makeEquipment = {}) const;
    // The rarity of a daily equipment offer: r uniform in [0, 1000); COMMON for r ≤ 600, RARE for
    // r ≤ 900, else EPIC (601, 300 and 99 chances in 1000).
    static int GetEquipmentRarityDailyShop();
    static int DailyShopRarityOfRoll(int r);

    // Authoring rules, applied on load: every pool entry sells its pool's kind, and every
    // EQUIPMENT entry sells one item.
    void AutoSetShopItemType();
    void AutoSetEquipmentQuantity();
};

void from_json(const nlohmann::json& j, D_SurvivorShop& data);

// The shop data at `path` under assets/ through the asset database; when it cannot be read, the
// fault is logged (naming `owner`) and an empty data set (no packs, pools or turrets; crate
// prices 80 and 160) is returned.
std::shared_ptr<const D_SurvivorShop> LoadSurvivorShopData(const std::string& path, const std::string& owner);

}  // namespace game
