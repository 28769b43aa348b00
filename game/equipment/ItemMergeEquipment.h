#pragma once
// One cell of the merge screen's grid: the item on its rarity frame with its level, a badge when
// it is equipped, and, while a merge is being put together, a lock (it cannot be a material) or a
// tick (it is the base or a material). Tapping it picks or drops it.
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

struct ItemMergeEquipmentConfig {
    engine::SceneRef<engine::Button> btnClick;
    engine::SceneRef<engine::Image> imgBorder;
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Text> txtLevel;
    engine::SceneRef<engine::GameObject> panelEquipped;
    engine::SceneRef<engine::GameObject> panelLock;
    engine::SceneRef<engine::GameObject> panelTick;
    // The item's shown name (optional): pictures alone do not tell two guns apart.
    engine::SceneRef<engine::Text> txtName;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemMergeEquipmentConfig, btnClick, imgBorder, imgIcon,
                                                txtLevel, panelEquipped, panelLock, panelTick, txtName)
};

class ItemMergeEquipment final : public engine::Component, public ItemMergeEquipmentConfig {
public:
    using Config = ItemMergeEquipmentConfig;

    // ----- run-time state -----
    std::shared_ptr<Equipment> bindedEquipment;
    bool isLock = false;
    bool isTick = false;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::shared_ptr<Equipment> equipment, bool isLock_, bool isTick_);
    void OnClickBtnClick();
};

}  // namespace game
