#pragma once
// One material slot of the merge screen: the item that will be used up, or, while empty and a
// base is chosen, the base's slot icon in the base's rarity colour as a hint of what it needs.
// Tapping a filled slot empties it.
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

struct ItemMergedMaterialConfig {
    engine::SceneRef<engine::Button> btnClick;
    // The hint of an empty slot.
    engine::SceneRef<engine::Image> imgBgType;
    engine::SceneRef<engine::Image> imgBorder;
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Text> txtLevel;
    // Holds the item's pictures; hidden while the slot is empty.
    engine::SceneRef<engine::GameObject> goItem;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemMergedMaterialConfig, btnClick, imgBgType, imgBorder,
                                                imgIcon, txtLevel, goItem)
};

class ItemMergedMaterial final : public engine::Component, public ItemMergedMaterialConfig {
public:
    using Config = ItemMergedMaterialConfig;

    // The material; null for an empty slot.
    std::shared_ptr<Equipment> BindedEquipment;

    void Awake() override;
    void OnDestroy() override;
    // With null the slot is empty; the hint follows the merge screen's base, if any.
    void Init(std::shared_ptr<Equipment> equipment);
    void OnClick();
};

}  // namespace game
