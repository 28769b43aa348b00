#pragma once
// The equipment screen of the lobby: the inventory grid, the equipped slots with the soldier's
// totals, and the turnable preview. It rebuilds everything from the store each time it is shown
// and each time one of its pop-ups closes.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Signal.h"
#include "game/equipment/EquipSlotManager.h"
#include "game/equipment/EquipmentChangerPreviewCharacter.h"
#include "game/equipment/InventoryManager.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiEquipmentSystemConfig : UICanvasConfig {
    engine::SceneRef<EquipSlotManager> equipSlotManager;
    engine::SceneRef<InventoryManager> inventoryManager;
    engine::SceneRef<EquipmentChangerPreviewCharacter> previewCharacter;
    // Closes the screen back to the lobby.
    engine::SceneRef<engine::Button> btnBack;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiEquipmentSystemConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, equipSlotManager,
                                                inventoryManager, previewCharacter, btnBack)
};

class UiEquipmentSystem final : public UICanvasWith<UiEquipmentSystemConfig> {
public:
    using Config = UiEquipmentSystemConfig;

    // Pop-ups and the merge screen raise it when they close.
    engine::Signal<> OnRefresh;

    void Awake() override;
    void OnDestroy() override;
    void Show(bool _isShown, bool isHideMain = false) override;
    void Init();
    void Refresh();
    void OnClickBtnBack();
};

}  // namespace game
