/*
 * Declares the blueprint list, the row it is made of and the button component that opens it. The
 * pop-up keeps its rows in step with the configured kinds and reuses them through a pool, so
 * reopening it does not build the list anew.
 */
#pragma once
// The blueprint pop-up: one row per blueprint kind with the count the player owns.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Resource.h"
#include "game/equipment/ResourceType.h"
#include "game/ui/CellPool.h"
#include "game/ui/UICanvas.h"

namespace game {

struct ItemResourceConfig {
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Text> txtQuantity;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemResourceConfig, imgIcon, txtQuantity)
};

// One row: the kind's picture and "x<count>".
class ItemResource final : public engine::Component, public ItemResourceConfig {
public:
    using Config = ItemResourceConfig;
    void Init(const Resource& resource);
};

struct UiPopupResourcesConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnClose;
    engine::SceneRef<engine::Button> btnCloseBg;
    // The template each new row is made from; rows are placed under layoutTransform.
    engine::TemplateRef itemResourcePrefab;
    engine::SceneRef<engine::Transform> layoutTransform;
    // The kinds listed; all five by default.
    std::vector<ResourceType> listResourceTypes{
        ResourceType::Blueprint_Weapon, ResourceType::Blueprint_Backpack, ResourceType::Blueprint_Helmet,
        ResourceType::Blueprint_Armor, ResourceType::Blueprint_Boot};
    // Only fields named here are read from JSON, the inherited ones included; a key left out keeps
    // its default, so the five kinds stand unless the scene lists others.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiPopupResourcesConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, btnClose,
                                                btnCloseBg, itemResourcePrefab, layoutTransform,
                                                listResourceTypes)
};

class UiPopupResources final : public UICanvasWith<UiPopupResourcesConfig> {
public:
    using Config = UiPopupResourcesConfig;

    // Row i shows listResourceTypes[i], so the two lists must keep the same order. There can be
    // fewer rows than kinds if the pool fails to supply one, and a reference can be empty, so each
    // is checked before use.
    std::vector<engine::Ref<ItemResource>> listItemResources;

    void Awake() override;
    void OnDestroy() override;
    void Show(bool _isShown, bool isHideMain = false) override;
    // Can be run again at any time: it adds or removes only the difference in rows and then
    // rewrites the counts.
    void Init();
    void DisplayInfo(const std::vector<ResourceType>& list);
    // Lists all five kinds in order.
    void AutoAddResourceType();
    void OnClickBtnClose();

private:
    // Supplies rows when kinds are added and takes back the spare ones for later use.
    CellPool<ItemResource> m_pool;
};

// Opens the blueprint pop-up from the equipment screen.
struct UiMiscellaniesConfig {
    engine::SceneRef<engine::Button> btnResources;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiMiscellaniesConfig, btnResources)
};

class UiMiscellanies final : public engine::Component, public UiMiscellaniesConfig {
public:
    using Config = UiMiscellaniesConfig;
    void Awake() override;
    void OnDestroy() override;
    void OnClickBtnResources();
};

}  // namespace game
