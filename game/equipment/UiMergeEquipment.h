#pragma once
// The merge screen, over the equipment screen: the base item, its materials and the result on
// top, the grid of candidates below and the merge button in the bottom bar. Closing it rebuilds
// the equipment screen, so the totals and the preview follow what the merges changed.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "game/equipment/MergeBotManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/UiMergeBottomBar.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiMergeEquipmentConfig : UICanvasConfig {
    engine::SceneRef<engine::GameObject> imgTopBackground;
    engine::SceneRef<MergeTopManager> topManager;
    engine::SceneRef<MergeBotManager> botManager;
    engine::SceneRef<UiMergeBottomBar> mergeBottomBar;
    engine::SceneRef<engine::Button> btnClose;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiMergeEquipmentConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, imgTopBackground,
                                                topManager, botManager, mergeBottomBar, btnClose)
};

class UiMergeEquipment final : public UICanvasWith<UiMergeEquipmentConfig> {
public:
    using Config = UiMergeEquipmentConfig;

    MergeTopManager* TopManager() const { return topManager.Get(); }
    MergeBotManager* BotManager() const { return botManager.Get(); }
    // Raised by the close button; runs Close.
    engine::Signal<>& OnClose() { return OnClose_; }

    void Awake() override;
    void OnDestroy() override;
    void Show(bool _isShown, bool isHideMain = false) override;
    void Init();
    void Close();
    void OnClickBtnClose();
    void ToggleImgBackground(bool flag);

private:
    engine::Signal<> OnClose_;
};

}  // namespace game
