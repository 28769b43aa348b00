#pragma once
// The merge screen's base item: the item chosen to be raised a rarity, shown on its frame with
// its level. Tapping it gives the choice up.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"

namespace game {

struct ItemCurrentEquipmentConfig {
    engine::SceneRef<engine::Button> btnOnClick;
    engine::SceneRef<engine::Image> imgBorder;
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Text> txtLevel;
    // Holds the item's pictures; hidden while no base is chosen.
    engine::SceneRef<engine::GameObject> goItem;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemCurrentEquipmentConfig, btnOnClick, imgBorder, imgIcon,
                                                txtLevel, goItem)
};

class ItemCurrentEquipment final : public engine::Component, public ItemCurrentEquipmentConfig {
public:
    using Config = ItemCurrentEquipmentConfig;

    // The base item; null while none is chosen.
    std::shared_ptr<Equipment> BindedEquipment;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::shared_ptr<Equipment> equipment);
    void OnClick();
};

}  // namespace game
