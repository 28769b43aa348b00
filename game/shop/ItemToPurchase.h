#pragma once
// One daily-shop offer and the authored pool entry it is made from.
//
// Stored record (one JSON object, members by these names, enumerations as numbers):
//   {"isPurchased": bool, "shopItemType": int, "resourceType": int, "equipment": object | null,
//    "quantity": int, "currencyType": int, "pricePerItem": int}
// "equipment" is the offered item's own record as the equipment store writes it ({"Id",
// "IsEquip", "CurrentLevel", "EquipmentType", "Rarity", ...}); it is kept as written here and
// read by the equipment model, which also re-attaches the catalogue template by "Id".
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/equipment/ResourceType.h"
#include "game/shop/ShopTypes.h"

namespace game {

// An entry of a daily pool of the shop data asset.
struct DataItemDailyShop {
    ShopItemType shopItemType = ShopItemType::GEM;
    // The blueprint kind, for DESIGN.
    ResourceType resourceType = ResourceType::Blueprint_Weapon;
    // The slot the item is drawn for, for EQUIPMENT: an EquipmentType number, 0 (Weapon) to 4
    // (Boot).
    int equipmentType = 0;
    // Units sold (gems, gold or blueprints); 1 for EQUIPMENT.
    int quantity = 1;
    CurrencyType currencyType = CurrencyType::GEM;
    // Price of one unit in `currencyType`; the offer costs quantity × pricePerItem.
    int pricePerItem = 0;
};

class ItemToPurchase {
public:
    bool isPurchased = false;
    ShopItemType shopItemType = ShopItemType::GEM;
    ResourceType resourceType = ResourceType::Blueprint_Weapon;
    // The item's record for EQUIPMENT, null otherwise.
    nlohmann::json equipment;
    int quantity = 0;
    CurrencyType currencyType = CurrencyType::GEM;
    int pricePerItem = 0;

    ItemToPurchase() = default;
    ItemToPurchase(bool isPurchased, ShopItemType shopItemType, ResourceType resourceType,
                   nlohmann::json equipment, int quantity, CurrencyType currencyType, int pricePerItem);
    ItemToPurchase(bool isPurchased, ShopItemType shopItemType, int quantity, CurrencyType currencyType,
                   int pricePerItem);
    // Type, blueprint kind, quantity, currency and price from the pool entry.
    ItemToPurchase(bool isPurchased, const DataItemDailyShop& entry, nlohmann::json equipment);

    friend bool operator==(const ItemToPurchase&, const ItemToPurchase&) = default;
};

// The record's text, members in the order above.
std::string WriteItemToPurchase(const ItemToPurchase& item);
// The offer in `text`, or nullopt (with the reason in `why`) when it is not an object with every
// member above of its type, an enumeration member's number in each enumeration field, and an
// object as "equipment" of an EQUIPMENT offer.
std::optional<ItemToPurchase> ReadItemToPurchase(std::string_view text, std::string* why = nullptr);

void from_json(const nlohmann::json& j, DataItemDailyShop& entry);

}  // namespace game
