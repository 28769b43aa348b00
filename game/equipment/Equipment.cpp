/*
 * Converts owned items between three forms: the live Equipment object, the plain EquipmentData
 * with its five stored fields, and JSON text. Writing goes from Equipment through ToData and
 * EquipmentDataJson to a compact text; reading goes from text through ReadEquipmentData, which
 * checks each field before it builds a record. The template pointer has no place in EquipmentData,
 * so an item built from stored data has none until SetItemTemplate is called.
 */
#include "game/equipment/Equipment.h"

#include <algorithm>
#include <limits>

#include "engine/storage/Json.h"

namespace game {

EquipmentData::EquipmentData(std::string id, bool isEquip, int currentLevel,
                             game::EquipmentType equipmentType, game::Rarity rarity)
    : Id(std::move(id)),
      IsEquip(isEquip),
      CurrentLevel(currentLevel),
      EquipmentType(equipmentType),
      Rarity(rarity) {}

// The parameter types need the game:: prefix because the members EquipmentType and Rarity hide the
// enums of the same name inside the class.
Equipment::Equipment(std::string id, bool isEquip, int currentLevel, game::EquipmentType equipmentType,
                     game::Rarity rarity)
    : Id(std::move(id)),
      IsEquip(isEquip),
      CurrentLevel(currentLevel),
      EquipmentType(equipmentType),
      Rarity(rarity) {}

Equipment::Equipment(bool isEquip, int currentLevel, game::EquipmentType equipmentType, game::Rarity rarity)
    : Equipment(std::string(), isEquip, currentLevel, equipmentType, rarity) {}

Equipment::Equipment(const EquipmentData& data)
    : Equipment(data.Id, data.IsEquip, data.CurrentLevel, data.EquipmentType, data.Rarity) {}

// Null is accepted and detaches the current template, after which UpgradeBlueprint falls back to
// the slot. Id and EquipmentType are not compared with the template here.
void Equipment::SetItemTemplate(std::shared_ptr<const ItemTemplate> itemTemplate_) {
    itemTemplate = std::move(itemTemplate_);
}

void Equipment::IncreaseLevel(int numberOfLevels) {
    // Levels never pass a few dozen; wrapping past the int range would be a caller's fault, so
    // saturate rather than turn the item negative.
    const long long next = static_cast<long long>(CurrentLevel) + numberOfLevels;
    CurrentLevel = static_cast<int>(
        std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The fallback casts the slot's number straight to ResourceType, so it relies on both enums
// numbering the slots alike; reordering either one changes which blueprint an item without a
// template uses.
ResourceType Equipment::UpgradeBlueprint() const {
    return itemTemplate ? itemTemplate->resourceToUpgrade
                        : static_cast<ResourceType>(static_cast<int>(EquipmentType));
}

EquipmentData Equipment::ToData() const {
    return EquipmentData(Id, IsEquip, CurrentLevel, EquipmentType, Rarity);
}

// ordered_json keeps keys in insertion order, so the order of these assignments is the order in
// the stored text. The enums are stored as their numbers, which ties existing saves to the enum
// values.
nlohmann::ordered_json EquipmentDataJson(const EquipmentData& data) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["Id"] = data.Id;
    record["IsEquip"] = data.IsEquip;
    record["CurrentLevel"] = data.CurrentLevel;
    record["EquipmentType"] = static_cast<int>(data.EquipmentType);
    record["Rarity"] = static_cast<int>(data.Rarity);
    return record;
}

std::string WriteAllEquipments(const AllEquipments& all) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const EquipmentData& data : all.listEquipmentData)
        list.push_back(EquipmentDataJson(data));
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["listEquipmentData"] = std::move(list);
    return engine::WriteCompact(root);
}

std::string WriteEquippedRecord(const Equipment& equipment) {
    nlohmann::ordered_json record = EquipmentDataJson(equipment.ToData());
    if (equipment.itemTemplate) {
        // The template converts to plain json, which sorts its keys by name, and is then reparsed
        // as ordered_json so that it can be nested in the record. The five item fields keep their
        // own order.
        const nlohmann::json copy = *equipment.itemTemplate;
        record["itemTemplate"] = nlohmann::ordered_json::parse(copy.dump());
    } else {
        record["itemTemplate"] = nullptr;
    }
    return engine::WriteCompact(record);
}

// Fields are checked for presence and type before any value is taken, and the first failure
// decides `why`; on success `why` is left as it was. Unknown keys are ignored, which is how the
// "itemTemplate" of an equipped record passes through.
std::optional<EquipmentData> ReadEquipmentData(const nlohmann::ordered_json& record, std::string& why) {
    if (!record.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    const auto id = record.find("Id");
    const auto isEquip = record.find("IsEquip");
    const auto level = record.find("CurrentLevel");
    const auto slot = record.find("EquipmentType");
    const auto rarity = record.find("Rarity");
    if (id == record.end() || !id->is_string()) {
        why = "Id is missing or not a text";
        return std::nullopt;
    }
    if (isEquip == record.end() || !isEquip->is_boolean()) {
        why = "IsEquip is missing or not true/false";
        return std::nullopt;
    }
    // Only JSON integers count: a level written as 3.0 is a floating-point number to the parser
    // and is refused.
    if (level == record.end() || !level->is_number_integer()) {
        why = "CurrentLevel is missing or not a whole number";
        return std::nullopt;
    }
    if (slot == record.end() || !slot->is_number_integer()) {
        why = "EquipmentType is missing or not a whole number";
        return std::nullopt;
    }
    if (rarity == record.end() || !rarity->is_number_integer()) {
        why = "Rarity is missing or not a whole number";
        return std::nullopt;
    }
    // Read as long long so the range test comes before the narrowing: 2147483648 is refused here
    // instead of wrapping to a negative int.
    const long long levelValue = level->get<long long>();
    if (levelValue < 0 || levelValue > std::numeric_limits<int>::max()) {
        why = "CurrentLevel " + std::to_string(levelValue) + " is out of range";
        return std::nullopt;
    }
    const auto slotValue = EnumFromNumber<game::EquipmentType>(slot->get<long long>(), kEquipmentTypeCount);
    if (!slotValue) {
        why = "EquipmentType " + std::to_string(slot->get<long long>()) + " names no slot";
        return std::nullopt;
    }
    const auto rarityValue = EnumFromNumber<game::Rarity>(rarity->get<long long>(), kRarityCount);
    if (!rarityValue) {
        why = "Rarity " + std::to_string(rarity->get<long long>()) + " names no rarity";
        return std::nullopt;
    }
    return EquipmentData(id->get<std::string>(), isEquip->get<bool>(), static_cast<int>(levelValue),
                         *slotValue, *rarityValue);
}

// With three records of which the middle one is bad, the result holds two items and `skipped`
// gains one entry with index 1, the position in the stored list. Entries are appended, so
// `skipped` is not cleared first.
std::optional<AllEquipments> ReadAllEquipments(std::string_view text, std::vector<SkippedRecord>& skipped) {
    const std::optional<nlohmann::ordered_json> root = engine::ParseJson(text);
    if (!root || !root->is_object())
        return std::nullopt;
    const auto list = root->find("listEquipmentData");
    if (list == root->end() || !list->is_array())
        return std::nullopt;
    AllEquipments all;
    for (std::size_t i = 0; i < list->size(); ++i) {
        std::string why;
        if (std::optional<EquipmentData> data = ReadEquipmentData((*list)[i], why))
            all.listEquipmentData.push_back(std::move(*data));
        else
            skipped.push_back({i, why});
    }
    return all;
}

}  // namespace game
