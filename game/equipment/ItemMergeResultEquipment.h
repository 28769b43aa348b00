#pragma once
// The merge screen's result preview: the base item as it will be one rarity higher, its highest
// level and its stat before and after; without a base, the prompt to choose one.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"

namespace game {

struct ItemMergeResultEquipmentConfig {
    engine::SceneRef<engine::Image> imgBorder;
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Text> txtName;
    engine::SceneRef<engine::Text> txtLevel;
    // The highest level now and after the merge.
    engine::SceneRef<engine::Text> txtCurrentLevel;
    engine::SceneRef<engine::Text> txtResultLevel;
    // The slot's stat now and after the merge, and its name.
    engine::SceneRef<engine::Text> txtCurrentStat;
    engine::SceneRef<engine::Text> txtResultStat;
    engine::SceneRef<engine::Text> txtStatType;
    // The prompt shown while no base is chosen.
    engine::SceneRef<engine::Text> textDescription;
    engine::SceneRef<engine::GameObject> goItem;
    engine::SceneRef<engine::GameObject> textHolder;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemMergeResultEquipmentConfig, imgBorder, imgIcon, txtName,
                                                txtLevel, txtCurrentLevel, txtResultLevel, txtCurrentStat,
                                                txtResultStat, txtStatType, textDescription, goItem,
                                                textHolder)
};

class ItemMergeResultEquipment final : public engine::Component, public ItemMergeResultEquipmentConfig {
public:
    using Config = ItemMergeResultEquipmentConfig;

    void Init(const std::shared_ptr<Equipment>& equipment);
    // The preview of a chosen base (not LEGENDARY: a base never is).
    void DisplayResultInformation(const Equipment& equipment);
};

}  // namespace game
