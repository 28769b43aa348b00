/*
 * Turns the shop's JSON into D_SurvivorShop and draws daily offers from it. LoadSurvivorShopData
 * asks the asset database for the data, and from_json fills it member by member, catching faults
 * per entry so that one bad entry does not cost its neighbours. The two AutoSet passes then bring
 * pool entries in line with their pool. GetRandomItemShop relies on that: it picks an entry at
 * random and, for equipment, has the caller's maker build the item.
 */
#include "game/shop/D_SurvivorShop.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr const char* kOwner = "D_SurvivorShop";

// A non-negative int32 member, or a type_error naming it.
int ReadAmount(const nlohmann::json& j, const char* name) {
    // A missing member throws here as well, so callers need a catch for both cases.
    const nlohmann::json& v = j.at(name);
    // Compared as long long, before narrowing: 2147483648 is refused instead of wrapping to a
    // negative int. A number written as 5.0 is a float and is refused too.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > INT32_MAX)
        throw nlohmann::json::type_error::create(
            302, std::string(name) + " must be an integer from 0 to 2147483647", &v);
    return v.get<int>();
}

// The whole text must be a number: "3" passes, while "", "3a" and " 3" fail. "-1" does parse, so
// callers check the range themselves.
bool ReadKey(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads each element of the array member `name` with `read`; a bad element is logged and
// skipped, a member that is not an array logged and ignored.
template <class Read>
void ForEachElement(const nlohmann::json& j, const char* name, Read read) {
    // An absent member is not a fault and stays silent; the list is simply left empty.
    auto it = j.find(name);
    if (it == j.end())
        return;
    if (!it->is_array()) {
        engine::log::Error("{}: {} must be a list; ignored", kOwner, name);
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        // The try sits inside the loop, so the elements after a bad one are still read. `read`
        // should append only once nothing more can throw, or a skipped element would leave a
        // partial entry behind.
        try {
            read((*it)[i]);
        } catch (const std::exception& e) {
            engine::log::Error("{}: {} entry {}: {}; skipped", kOwner, name, i, e.what());
        }
    }
}

std::string ReadText(const nlohmann::json& j, const char* name, const std::string& fallback) {
    auto it = j.find(name);
    if (it == j.end())
        return fallback;
    if (!it->is_string()) {
        engine::log::Error("{}: {} must be a text; using \"{}\"", kOwner, name, fallback);
        return fallback;
    }
    return it->get<std::string>();
}

int ReadPrice(const nlohmann::json& j, const char* name, int fallback) {
    // Tested first so that an absent price falls back silently, and only a price that is present
    // but unusable is logged.
    if (!j.contains(name))
        return fallback;
    try {
        return ReadAmount(j, name);
    } catch (const std::exception& e) {
        engine::log::Error("{}: {}; using {}", kOwner, e.what(), fallback);
        return fallback;
    }
}

}  // namespace

std::optional<ItemToPurchase> D_SurvivorShop::GetRandomItemShop(ShopItemType shopItemType,
                                                                const EquipmentMaker& makeEquipment) const {
    // A pool can be present yet empty, when all its entries were refused on load, so both cases
    // are checked.
    auto pool = dataDailyShopItems.find(shopItemType);
    if (pool == dataDailyShopItems.end() || pool->second.empty()) {
        engine::log::Error("{}: no daily offers of kind {}", kOwner, ShopItemTypeName(shopItemType));
        return std::nullopt;
    }
    const auto count = static_cast<int>(pool->second.size());
    // The index is valid only because the upper bound is left out: a pool of 3 gives 0, 1 or 2.
    const DataItemDailyShop& entry =
        pool->second[static_cast<std::size_t>(engine::GameRandom().Range(0, count))];
    nlohmann::json equipment;
    // Goes by the entry's own kind, not the requested one. They agree once AutoSetShopItemType has
    // run, so data built by hand needs that call first.
    if (entry.shopItemType == ShopItemType::EQUIPMENT) {
        if (!makeEquipment) {
            engine::log::Error("{}: no equipment maker for an EQUIPMENT offer", kOwner);
            return std::nullopt;
        }
        equipment = makeEquipment(entry.equipmentType, GetEquipmentRarityDailyShop());
        // Anything but an object counts as a failure, because ReadItemToPurchase would refuse such
        // an EQUIPMENT offer when it is read back.
        if (!equipment.is_object()) {
            engine::log::Error("{}: no item of slot {} could be made for an EQUIPMENT offer", kOwner,
                               entry.equipmentType);
            return std::nullopt;
        }
    }
    // For the other kinds `equipment` is still null here.
    return ItemToPurchase(false, entry, std::move(equipment));
}

int D_SurvivorShop::GetEquipmentRarityDailyShop() {
    return DailyShopRarityOfRoll(engine::GameRandom().Range(0, 1000));
}

// Both limits are inclusive: 600 is the last common roll and 601 the first rare one, 900 the last
// rare and 901 the first epic. The roll is not range-checked: a negative one counts as common, one
// above 999 as epic.
int D_SurvivorShop::DailyShopRarityOfRoll(int r) {
    if (r <= 600)
        return kRarityCommon;
    if (r <= 900)
        return kRarityRare;
    return kRarityEpic;
}

void D_SurvivorShop::AutoSetShopItemType() {
    for (auto& [type, entries] : dataDailyShopItems)
        for (DataItemDailyShop& entry : entries)
            entry.shopItemType = type;
}

// Goes by the kind in the entry, so it must follow AutoSetShopItemType. An entry of the EQUIPMENT
// pool that omits its kind is read as GEM; with the order reversed, its quantity of 5 would stay
// 5.
void D_SurvivorShop::AutoSetEquipmentQuantity() {
    for (auto& [type, entries] : dataDailyShopItems)
        for (DataItemDailyShop& entry : entries)
            if (entry.shopItemType == ShopItemType::EQUIPMENT)
                entry.quantity = 1;
}

void from_json(const nlohmann::json& j, D_SurvivorShop& data) {
    // Reset first, so nothing from an earlier read remains and the fallbacks passed below are the
    // class defaults.
    data = D_SurvivorShop{};
    if (!j.is_object()) {
        engine::log::Error("{}: the shop data must be a JSON object; no content", kOwner);
        return;
    }
    data.goldSprite = ReadText(j, "goldSprite", data.goldSprite);
    data.gemSprite = ReadText(j, "gemSprite", data.gemSprite);
    // Both amounts are read before push_back, so a pack with one bad amount adds nothing.
    ForEachElement(j, "goldShopItems", [&](const nlohmann::json& e) {
        data.goldShopItems.push_back(GoldShopItem{ReadAmount(e, "priceGem"), ReadAmount(e, "goldAmount")});
    });
    ForEachElement(j, "freeGemEachDay", [&](const nlohmann::json& e) {
        if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > INT32_MAX)
            throw nlohmann::json::type_error::create(
                302, "a gem amount must be an integer from 0 to 2147483647", &e);
        data.freeGemEachDay.push_back(e.get<int>());
    });
    if (auto slots = j.find("dailyShopSlotType"); slots != j.end()) {
        if (!slots->is_object()) {
            engine::log::Error("{}: dailyShopSlotType must map slot numbers to kinds; ignored", kOwner);
        } else {
            for (auto it = slots->begin(); it != slots->end(); ++it) {
                int slot = 0;
                try {
                    // ReadKey accepts 0 and negative numbers, hence the extra test. Keys "01" and
                    // "1" both mean slot 1; "1" sorts later and wins.
                    if (!ReadKey(it.key(), slot) || slot < 1)
                        throw nlohmann::json::type_error::create(302, "a daily slot is a number from 1",
                                                                 &*it);
                    // The right side of an assignment is evaluated first, so if the kind cannot be
                    // read, the throw comes before the slot is created.
                    data.dailyShopSlotType[slot] = it->get<ShopItemType>();
                } catch (const std::exception& e) {
                    engine::log::Error("{}: dailyShopSlotType \"{}\": {}; skipped", kOwner, it.key(),
                                       e.what());
                }
            }
        }
    }
    if (auto pools = j.find("dataDailyShopItems"); pools != j.end()) {
        if (!pools->is_object()) {
            engine::log::Error("{}: dataDailyShopItems must map kinds to lists; ignored", kOwner);
        } else {
            for (auto it = pools->begin(); it != pools->end(); ++it) {
                int kind = -1;
                // The range is checked before the cast below, so no pool gets a kind outside the
                // enumeration.
                if (!ReadKey(it.key(), kind) || kind < 0 || kind >= kShopItemTypeCount) {
                    engine::log::Error("{}: dataDailyShopItems \"{}\" is not a ShopItemType number; skipped",
                                       kOwner, it.key());
                    continue;
                }
                const auto type = static_cast<ShopItemType>(kind);
                // Creates the pool even if no entry survives, which is why GetRandomItemShop also
                // tests for an empty one.
                std::vector<DataItemDailyShop>& pool = data.dataDailyShopItems[type];
                const std::string name = "dataDailyShopItems " + it.key();
                // Wraps the list in an object of one member, because ForEachElement looks its list
                // up by name; its messages then name the pool, as in "dataDailyShopItems 3 entry
                // 0".
                nlohmann::json holder{{name, *it}};
                ForEachElement(holder, name.c_str(), [&](const nlohmann::json& e) {
                    DataItemDailyShop entry = e.get<DataItemDailyShop>();
                    // Only a stated kind can disagree: an omitted one reads as GEM and would raise
                    // a warning in each other pool. The entry is kept, and AutoSetShopItemType
                    // overwrites its kind at the end.
                    if (e.contains("shopItemType") && entry.shopItemType != type)
                        engine::log::Warning("{}: an entry of the {} pool says {}; it sells {}", kOwner,
                                             ShopItemTypeName(type), ShopItemTypeName(entry.shopItemType),
                                             ShopItemTypeName(type));
                    // Checked here because the entry's own from_json accepts any int32, negatives
                    // included.
                    if (entry.quantity < 0 || entry.pricePerItem < 0)
                        throw nlohmann::json::type_error::create(
                            302, "quantity and pricePerItem must not be negative", &e);
                    // Tests the pool's kind, since the entry's may be missing or different at this
                    // point. In other pools the slot number is not checked.
                    if (type == ShopItemType::EQUIPMENT &&
                        (entry.equipmentType < 0 ||
                         entry.equipmentType >= D_SurvivorShop::kEquipmentTypeCount))
                        throw nlohmann::json::type_error::create(
                            302, "equipmentType must be a slot from 0 to 4", &e);
                    pool.push_back(entry);
                });
            }
        }
    }
    ForEachElement(j, "dataTowerShopItems", [&](const nlohmann::json& e) {
        TowerShopItem item;
        item.towerType = e.at("towerType").get<TowerTypeShop>();
        // The icon may be left out, but one that is not a text throws and drops the whole turret,
        // unlike the top-level sprites, which fall back.
        if (auto icon = e.find("towerIcon"); icon != e.end())
            item.towerIcon = icon->get<std::string>();
        item.priceTower = ReadAmount(e, "priceTower");
        data.dataTowerShopItems.push_back(std::move(item));
    });
    data.normalCratePrice = ReadPrice(j, "normalCratePrice", data.normalCratePrice);
    data.advanceCratePrice = ReadPrice(j, "advanceCratePrice", data.advanceCratePrice);
    // Kinds before quantities: the second pass finds equipment by the kind that the first one
    // sets.
    data.AutoSetShopItemType();
    data.AutoSetEquipmentQuantity();
}

std::shared_ptr<const D_SurvivorShop> LoadSurvivorShopData(const std::string& path,
                                                           const std::string& owner) {
    // One shared, read-only empty set serves each failure path, so callers get a usable object
    // without a null check on those paths. The failure is not remembered: the next call tries the
    // load again.
    static const auto kEmpty = std::make_shared<const D_SurvivorShop>();
    if (path.empty()) {
        engine::log::Error("{}: no shop data configured; the shop has no content", owner);
        return kEmpty;
    }
    engine::AssetDatabase* assets = engine::AssetDatabase::Current();
    if (assets == nullptr) {
        engine::log::Error("{}: no asset database to read {} from; the shop has no content", owner, path);
        return kEmpty;
    }
    // Bad entries do not end up here, as from_json logs and drops them; this catches a load that
    // fails as a whole.
    try {
        return assets->LoadData<D_SurvivorShop>(path);
    } catch (const std::exception& e) {
        engine::log::Error("{}: {}; the shop has no content", owner, e.what());
        return kEmpty;
    }
}

}  // namespace game
