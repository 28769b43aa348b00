#pragma once
// One cell of the inventory grid: the item's picture at its rarity on the rarity's frame, its
// level and its slot's icon tinted in the rarity colour. Tapping it opens the item pop-up.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"

namespace game {

struct ItemEquipmentConfig {
    engine::SceneRef<engine::Button> btnClick;
    engine::SceneRef<engine::Text> txtLevel;
    engine::SceneRef<engine::Image> iconEquipment;
    engine::SceneRef<engine::Image> imgBackground;
    engine::SceneRef<engine::Image> iconEquipmentType;
    // The item\'s shown name (optional): pictures alone do not tell two guns apart.
    engine::SceneRef<engine::Text> txtName;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemEquipmentConfig, txtName, btnClick, txtLevel,
                                                iconEquipment, imgBackground, iconEquipmentType)
};

class ItemEquipment final : public engine::Component, public ItemEquipmentConfig {
public:
    using Config = ItemEquipmentConfig;

    // The item shown.
    std::shared_ptr<Equipment> BindedEquipment;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::shared_ptr<Equipment> equipment);
    void OnClick();
};

}  // namespace game
