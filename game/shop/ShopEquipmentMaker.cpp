/*
 * Turns a slot and rarity into an equipment record in JSON for a shop offer, and turns such a
 * record back into a live item. Both directions look up the equipment store when they run and
 * answer null when a step fails, so callers must check the result.
 */
#include "game/shop/ShopEquipmentMaker.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentDataManager.h"

namespace game {

// The returned function captures nothing and finds the store on each call, so it can be created
// before a store exists.
D_SurvivorShop::EquipmentMaker MakeShopEquipmentMaker() {
    return [](int equipmentType, int rarity) -> nlohmann::json {
        EquipmentDataManager* store = EquipmentDataManager::Instance();
        if (store == nullptr || !store->Catalogue()) {
            engine::log::Error("ShopEquipmentMaker: no equipment store or catalogue; no offer item is made");
            return nullptr;
        }
        // Both numbers are checked before they are cast to enumerations; a bad one yields a JSON
        // null.
        if (equipmentType < 0 || equipmentType >= kEquipmentTypeCount || rarity < 0 ||
            rarity >= kRarityCount) {
            engine::log::Error("ShopEquipmentMaker: slot {} or rarity {} is not one; no offer item is made",
                               equipmentType, rarity);
            return nullptr;
        }
        const auto slot = static_cast<EquipmentType>(equipmentType);
        // The draw depends on the slot alone; the rarity is applied when the item is created from
        // the template.
        const ItemTemplate* chosen = store->Catalogue()->GetRandomItemTemplate(slot, engine::GameRandom());
        if (chosen == nullptr) {
            engine::log::Error("ShopEquipmentMaker: the catalogue has no {} template; no offer item is made",
                               EquipmentTypeName(slot));
            return nullptr;
        }
        auto item = store->CreateNewEquipment(chosen->Id, 0, slot, static_cast<Rarity>(rarity), false);
        if (!item)
            return nullptr;
        // Passing through text rebuilds the record as the plain json type that the maker returns.
        return nlohmann::json::parse(EquipmentDataJson(item->ToData()).dump());
    };
}

std::shared_ptr<Equipment> ReadOfferEquipment(const ItemToPurchase& offer) {
    // An offer of another kind is a normal case, so it returns null without a log entry.
    if (offer.shopItemType != ShopItemType::EQUIPMENT)
        return nullptr;
    std::string why;
    const std::optional<EquipmentData> data =
        ReadEquipmentData(nlohmann::ordered_json::parse(offer.equipment.dump()), why);
    if (!data) {
        engine::log::Warning("ShopEquipmentMaker: the offer's item cannot be read ({}); it is not shown",
                             why);
        return nullptr;
    }
    auto item = std::make_shared<Equipment>(*data);
    EquipmentDataManager* store = EquipmentDataManager::Instance();
    // The record alone is not enough: an item whose template cannot be attached is dropped rather
    // than returned half complete.
    if (store == nullptr || !store->AttachTemplate(*item)) {
        engine::log::Warning("ShopEquipmentMaker: no catalogue template \"{}\" for the offer's item",
                             data->Id);
        return nullptr;
    }
    return item;
}

}  // namespace game
