#pragma once
// The lose screen: a 3-2-1 countdown, a retry that becomes pressable after 3.5 s, and for 10 s
// a revive through a rewarded video that puts the player back into the same level.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiLootEndgame.h"

namespace game {

struct UiLoseConfig : UICanvasConfig {
    engine::SceneRef<engine::Text> txtRetry;
    engine::SceneRef<engine::Text> txtCountDown;
    engine::SceneRef<engine::Button> btnRetry;
    engine::SceneRef<engine::Button> btnRevive;
    // Its fill shows the revive window running out (0 -> 1).
    engine::SceneRef<engine::Image> imgSkipLevelBg;
    // The consolation loot, filled (and granted) each time the screen opens; none: no loot.
    engine::SceneRef<UiLootEndgame> lootEndgame;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiLoseConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, txtRetry, txtCountDown, btnRetry,
                                                btnRevive, imgSkipLevelBg, lootEndgame)
};

class UiLose final : public UICanvasWith<UiLoseConfig> {
public:
    using Config = UiLoseConfig;
    static constexpr const char* kVideoPlacement = "WatchVideoRevive";
    // Game seconds: the revive window, the wait before the retry fades in, the fade, and the pause
    // between the watched video and the revive.
    static constexpr float kReviveWindow = 10.0f;
    static constexpr float kRetryDelay = 3.0f;
    static constexpr float kRetryFade = 0.5f;
    static constexpr float kReviveDelay = 0.2f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Show(bool _isShown, bool isHideMain = false) override;
    // The reward operation of the revive video.
    void OnReward();

    void OnClickBtnRevive();
    void OnClickBtnRetry();

private:
    engine::Routine CountDown();
    engine::Routine ReviveAfterDelay();

    // The running fill animation of the revive window.
    engine::Tween tween;
    engine::Tween m_retryFade;
    bool m_reviving = false;
};

}  // namespace game
