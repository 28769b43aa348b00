#pragma once
// How each rarity looks (frame, title bar, colour) and what its effect lines read. Read once
// from assets/data/equipment/rarity_effect.json (maps keyed by member name).
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "game/equipment/EquipmentTypes.h"

namespace game {

struct RarityBasedSprite {
    // Sprite ids of the item cell's frame and of the pop-up's title bar.
    std::string borderSprite;
    std::string titleBarSprite;
    // RGBA, 0..1.
    std::array<float, 4> rarityColor{1, 1, 1, 1};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RarityBasedSprite, borderSprite, titleBarSprite, rarityColor)
};

class DataRarityEffect {
public:
    // The colour written into the rich text of effect lines ("#FFD200").
    std::string richTxtColorString;
    // Indexed by Rarity.
    std::array<RarityBasedSprite, kRarityCount> dictRarityBasedSprites{};
    // Percentage an effect line shows, per effect type (indexed by EffectType) and rarity.
    std::array<std::array<int, kRarityCount>, kEffectTypeCount> dictRarityBasedBuffAmount{};

    // "攻击力 +<color=#..>5%</color>" and the like; "not implemented" for SKILL or anything else.
    std::string GetEffectDes(EffectType effectType, Rarity rarity) const;
    // "Common" .. "Legendary"; empty for anything else.
    static std::string GetRarityDisplay(Rarity rarity);
};

void from_json(const nlohmann::json& j, DataRarityEffect& data);
void to_json(nlohmann::json& j, const DataRarityEffect& data);

// The blueprint pictures, indexed by ResourceType; read from assets/data/equipment/resources.json.
struct ResourceInfo {
    std::string iconResource;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ResourceInfo, iconResource)
};

class DataResources {
public:
    std::array<ResourceInfo, 5> dictResourceInfos{};
};

void from_json(const nlohmann::json& j, DataResources& data);
void to_json(nlohmann::json& j, const DataResources& data);

}  // namespace game
