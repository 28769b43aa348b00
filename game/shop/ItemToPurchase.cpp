/*
 * Builds daily offers and converts them to and from their stored text. WriteItemToPurchase and
 * ReadItemToPurchase are a pair: the member names and the enumerations as numbers must stay the
 * same in both, or stored offers stop loading. Reading an offer is strict and fails as a whole,
 * while from_json for a pool entry lets members be absent and fills in defaults. Both take plain
 * integers through ReadInt.
 */
#include "game/shop/ItemToPurchase.h"

#include <cstdint>
#include <utility>

namespace game {
namespace {

// The member as an int32, or a type_error naming it.
int ReadInt(const nlohmann::json& j, const char* name) {
    const nlohmann::json& v = j.at(name);
    if (!v.is_number_integer())
        throw nlohmann::json::type_error::create(302, std::string(name) + " must be an integer", &v);
    const auto value = v.get<long long>();
    // Checked while still a long long, so 2147483648 is refused rather than wrapped. Negative
    // numbers pass; a caller that forbids them has to test for that.
    if (value < INT32_MIN || value > INT32_MAX)
        throw nlohmann::json::type_error::create(302, std::string(name) + " is out of the int32 range", &v);
    return static_cast<int>(value);
}

}  // namespace

ItemToPurchase::ItemToPurchase(bool isPurchased_, ShopItemType shopItemType_, ResourceType resourceType_,
                               nlohmann::json equipment_, int quantity_, CurrencyType currencyType_,
                               int pricePerItem_)
    : isPurchased(isPurchased_),
      shopItemType(shopItemType_),
      resourceType(resourceType_),
      equipment(std::move(equipment_)),
      quantity(quantity_),
      currencyType(currencyType_),
      pricePerItem(pricePerItem_) {}

// For offers without an item: the equipment stays null and the blueprint kind keeps its default.
ItemToPurchase::ItemToPurchase(bool isPurchased_, ShopItemType shopItemType_, int quantity_,
                               CurrencyType currencyType_, int pricePerItem_)
    : isPurchased(isPurchased_),
      shopItemType(shopItemType_),
      quantity(quantity_),
      currencyType(currencyType_),
      pricePerItem(pricePerItem_) {}

// The entry's equipmentType is not carried over; it served to make the item, and the offer keeps
// only the finished record.
ItemToPurchase::ItemToPurchase(bool isPurchased_, const DataItemDailyShop& entry, nlohmann::json equipment_)
    : ItemToPurchase(isPurchased_, entry.shopItemType, entry.resourceType, std::move(equipment_),
                     entry.quantity, entry.currencyType, entry.pricePerItem) {}

std::string WriteItemToPurchase(const ItemToPurchase& item) {
    // An ordered_json writes members in the order they are assigned below; a plain json would sort
    // them by name.
    nlohmann::ordered_json j;
    j["isPurchased"] = item.isPurchased;
    j["shopItemType"] = static_cast<int>(item.shopItemType);
    j["resourceType"] = static_cast<int>(item.resourceType);
    j["equipment"] = item.equipment;
    j["quantity"] = item.quantity;
    j["currencyType"] = static_cast<int>(item.currencyType);
    j["pricePerItem"] = item.pricePerItem;
    // Throws if a text inside the equipment record is not valid UTF-8.
    return j.dump();
}

// Each fault, from broken JSON to a wrong member, is thrown and ends in the one catch below, so no
// half-read offer gets out. `why` is written only on failure.
std::optional<ItemToPurchase> ReadItemToPurchase(std::string_view text, std::string* why) {
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object())
            throw nlohmann::json::type_error::create(302, "an offer must be a JSON object", &j);
        ItemToPurchase item;
        const nlohmann::json& purchased = j.at("isPurchased");
        if (!purchased.is_boolean())
            throw nlohmann::json::type_error::create(302, "isPurchased must be true or false", &purchased);
        item.isPurchased = purchased.get<bool>();
        item.shopItemType = j.at("shopItemType").get<ShopItemType>();
        item.resourceType = j.at("resourceType").get<ResourceType>();
        item.quantity = ReadInt(j, "quantity");
        item.currencyType = j.at("currencyType").get<CurrencyType>();
        item.pricePerItem = ReadInt(j, "pricePerItem");
        auto equipment = j.find("equipment");
        // An absent member is treated like null, which is fine for offers other than EQUIPMENT.
        if (equipment != j.end() && !equipment->is_null()) {
            if (!equipment->is_object())
                throw nlohmann::json::type_error::create(302, "equipment must be an object or null",
                                                         &*equipment);
            item.equipment = *equipment;
        }
        // Needs both the kind and the equipment, so it comes after they are read. It stops an
        // EQUIPMENT offer that could be paid for with nothing to hand over.
        if (item.shopItemType == ShopItemType::EQUIPMENT && !item.equipment.is_object())
            throw nlohmann::json::type_error::create(302, "an EQUIPMENT offer has no equipment", &j);
        return item;
    } catch (const std::exception& e) {
        // ResourceType reports a bad kind with a plain runtime_error, hence std::exception.
        if (why != nullptr)
            *why = e.what();
        return std::nullopt;
    }
}

void from_json(const nlohmann::json& j, DataItemDailyShop& entry) {
    // Filled apart and assigned at the end: if a member throws, `entry` is unchanged. Absent
    // members take the struct's defaults, not what `entry` held before, so {"pricePerItem": 300}
    // gives a quantity of 1 and the GEM kind.
    DataItemDailyShop read;
    if (auto it = j.find("shopItemType"); it != j.end())
        read.shopItemType = it->get<ShopItemType>();
    if (auto it = j.find("resourceType"); it != j.end())
        read.resourceType = it->get<ResourceType>();
    if (j.contains("equipmentType"))
        read.equipmentType = ReadInt(j, "equipmentType");
    if (j.contains("quantity"))
        read.quantity = ReadInt(j, "quantity");
    if (auto it = j.find("currencyType"); it != j.end())
        read.currencyType = it->get<CurrencyType>();
    if (j.contains("pricePerItem"))
        read.pricePerItem = ReadInt(j, "pricePerItem");
    entry = read;
}

}  // namespace game
