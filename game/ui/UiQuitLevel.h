/*
 * Declares the quit dialog's canvas and the three button references it takes from its
 * configuration, with one handler for each button.
 */
#pragma once
// The "leave this level?" question. Game time stands still while it is shown.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiQuitLevelConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnYes;
    engine::SceneRef<engine::Button> btnNo;
    engine::SceneRef<engine::Button> btnBack;
    // A key absent from the JSON keeps the member's default. A new field must be named in this
    // list, or it is neither read nor written.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiQuitLevelConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, btnYes, btnNo, btnBack)
};

class UiQuitLevel final : public UICanvasWith<UiQuitLevelConfig> {
public:
    using Config = UiQuitLevelConfig;

    void Awake() override;
    void OnDestroy() override;
    void Show(bool _isShown, bool isHideMain = false) override;
    void OnYesPressed();
    void OnNoPressed();
    void OnBackPressed() override;
};

}  // namespace game
