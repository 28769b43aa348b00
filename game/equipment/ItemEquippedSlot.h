#pragma once
// One of the five equipped slots around the soldier's preview: the item's picture on its rarity
// frame and its level, or the empty-slot picture; an arrow shows when the player can afford the
// item's next level.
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

struct ItemEquippedSlotConfig {
    engine::SceneRef<engine::Button> btnClick;
    engine::SceneRef<engine::Image> imgEmptySlot;
    engine::SceneRef<engine::Image> imgBorder;
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Text> txtLevel;
    engine::SceneRef<engine::GameObject> arrowCanUpgrade;
    // The item\'s shown name (optional): pictures alone do not tell two guns apart.
    engine::SceneRef<engine::Text> txtName;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemEquippedSlotConfig, txtName, btnClick, imgEmptySlot,
                                                imgBorder, imgIcon, txtLevel, arrowCanUpgrade)
};

class ItemEquippedSlot final : public engine::Component, public ItemEquippedSlotConfig {
public:
    using Config = ItemEquippedSlotConfig;

    // The slot's item; null for an empty slot.
    std::shared_ptr<Equipment> BindedEquipment;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::shared_ptr<Equipment> equipment);
    // The item's attack (weapon, backpack) or health (helmet, armour, boot); 0 for an empty slot.
    int GetStat() const;
    void InitArrowCanUpgrade(const Equipment& equipment);
    void OnClick();
};

}  // namespace game
