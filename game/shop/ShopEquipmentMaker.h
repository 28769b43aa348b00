#pragma once
// The daily shop's equipment offers: the item of an offer is made by the equipment store (a
// template of the slot drawn from the catalogue) and kept in the offer as its stored record;
// reading an offer back gives the item with its catalogue template attached.
#include <memory>

#include "game/shop/D_SurvivorShop.h"
#include "game/shop/ItemToPurchase.h"

namespace game {

class Equipment;

// Makes offer items through the active EquipmentDataManager; the maker makes nothing (null)
// when there is no store or catalogue, or the slot has no template.
D_SurvivorShop::EquipmentMaker MakeShopEquipmentMaker();

// The item of an EQUIPMENT offer, its template attached; null (logged) when the offer holds no
// readable record or its template has left the catalogue.
std::shared_ptr<Equipment> ReadOfferEquipment(const ItemToPurchase& offer);

}  // namespace game
