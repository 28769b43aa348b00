#pragma once
// The pause screen. Game time stands still exactly while it is shown: every Show call sets the
// time scale, also a hide of a hidden screen, so each screen switch of the controller restarts
// time unless it opens this or the quit screen.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiPauseConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnContinue;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiPauseConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, btnContinue)
};

class UiPause final : public UICanvasWith<UiPauseConfig> {
public:
    using Config = UiPauseConfig;

    void Awake() override;
    void OnDestroy() override;
    void Show(bool _isShown, bool isHideMain = false) override;
    void OnClickBtnContinue();
};

}  // namespace game
