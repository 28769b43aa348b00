/*
 * Turns the rarity tables into display text and moves them, and the blueprint picture table, to
 * and from JSON. Both readers reset their object, refuse unknown field names and then fill arrays
 * indexed by enum value, using the enum's name function to match keys. The writers use the same
 * field names and name functions, so a new field has to be added to the reader's accepted list,
 * the read and the write together.
 */
#include "game/equipment/DataRarityEffect.h"

#include "game/core/KeyedTables.h"
#include "game/equipment/ResourceType.h"

namespace game {

// Picks the label first, so an effect without one returns before its value is used as an array
// index. With colour "#FFD200" and a table amount of 5, HP gives "生命值 +<color=#FFD200>5%</color>".
std::string DataRarityEffect::GetEffectDes(EffectType effectType, Rarity rarity) const {
    const char* label = nullptr;
    switch (effectType) {
        case EffectType::ATK:
            label = "攻击力";
            break;
        case EffectType::DEF:
            label = "防御力";
            break;
        case EffectType::HP:
            label = "生命值";
            break;
        default:
            return "not implemented";
    }
    // A rarity outside the table shows 0% instead of reading past the row.
    const int r = static_cast<int>(rarity);
    const int amount =
        r >= 0 && r < kRarityCount
            ? dictRarityBasedBuffAmount[static_cast<std::size_t>(effectType)][static_cast<std::size_t>(r)]
            : 0;
    return std::string(label) + " +<color=" + richTxtColorString + ">" + std::to_string(amount) + "%</color>";
}

std::string DataRarityEffect::GetRarityDisplay(Rarity rarity) {
    switch (rarity) {
        case Rarity::COMMON:
            return "Common";
        case Rarity::RARE:
            return "Rare";
        case Rarity::EPIC:
            return "Epic";
        case Rarity::MYTHICAL:
            return "Mythical";
        case Rarity::LEGENDARY:
            return "Legendary";
    }
    // Reached just for a value that is none of the enumerators, such as a cast from a bad number.
    return "";
}

void from_json(const nlohmann::json& j, DataRarityEffect& data) {
    data = DataRarityEffect{};
    RejectUnknownFields(j, {"richTxtColorString", "dictRarityBasedSprites", "dictRarityBasedBuffAmount"},
                        "rarity look table");
    // A file without the colour leaves the string empty, and effect lines then carry an empty
    // colour tag.
    data.richTxtColorString = j.value("richTxtColorString", std::string());
    ReadByName<Rarity>(j, "dictRarityBasedSprites", data.dictRarityBasedSprites, &RarityName);
    ReadByName<EffectType>(j, "dictRarityBasedBuffAmount", data.dictRarityBasedBuffAmount, &EffectTypeName);
}

void to_json(nlohmann::json& j, const DataRarityEffect& data) {
    j = nlohmann::json::object();
    j["richTxtColorString"] = data.richTxtColorString;
    WriteByName<Rarity>(j, "dictRarityBasedSprites", data.dictRarityBasedSprites, &RarityName);
    WriteByName<EffectType>(j, "dictRarityBasedBuffAmount", data.dictRarityBasedBuffAmount, &EffectTypeName);
}

void from_json(const nlohmann::json& j, DataResources& data) {
    data = DataResources{};
    RejectUnknownFields(j, {"dictResourceInfos"}, "blueprint table");
    ReadByName<ResourceType>(j, "dictResourceInfos", data.dictResourceInfos, &ResourceTypeName);
}

void to_json(nlohmann::json& j, const DataResources& data) {
    j = nlohmann::json::object();
    WriteByName<ResourceType>(j, "dictResourceInfos", data.dictResourceInfos, &ResourceTypeName);
}

}  // namespace game
