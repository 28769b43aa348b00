#pragma once
// One cell of the end-of-level loot: a quantity of gold or of one blueprint kind, granted when
// the cell is filled.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/ResourceType.h"

namespace game {

class DataResources;

enum class LootType { GOLD = 0, DESIGN = 1 };

struct ItemLootEndgameConfig {
    // "X{quantity}".
    engine::SceneRef<engine::Text> txtQuantity;
    // The blueprint's picture (blueprint cells only).
    engine::SceneRef<engine::Image> imgIcon;
    // The empty cell's frame, hidden once the cell holds its loot.
    engine::SceneRef<engine::Image> imgBorder;
    // Path of the blueprint pictures under assets/.
    std::string data = "data/equipment/resources.json";
    // The gold picture (gold cells only).
    engine::SceneRef<engine::Image> iconGold;
    // The blueprint kinds a blueprint cell may grant (their numbers); one is drawn per fill.
    std::vector<ResourceType> arrResource{ResourceType::Blueprint_Weapon, ResourceType::Blueprint_Backpack,
                                          ResourceType::Blueprint_Helmet, ResourceType::Blueprint_Armor,
                                          ResourceType::Blueprint_Boot};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemLootEndgameConfig, txtQuantity, imgIcon, imgBorder, data,
                                                iconGold, arrResource)
};

class ItemLootEndgame final : public engine::Component, public ItemLootEndgameConfig {
public:
    using Config = ItemLootEndgameConfig;
    static constexpr const char* kGoldReason = "add_gold_loot_endgame";

    void Awake() override;

    // Shows and grants `quantity` of the loot: gold, or blueprints of the first kind of
    // arrResource after a shuffle. Any other loot type only shows the quantity.
    void Init(LootType lootType, int quantity);

    // What the last fill granted (the blueprint kind is meaningful for DESIGN only).
    LootType Granted() const { return m_granted; }
    ResourceType GrantedKind() const { return m_grantedKind; }

private:
    std::shared_ptr<const DataResources> m_icons;
    LootType m_granted = LootType::GOLD;
    ResourceType m_grantedKind = ResourceType::Blueprint_Weapon;
};

}  // namespace game
