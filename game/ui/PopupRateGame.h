#pragma once
// The rate-the-game prompt the win screen offers once per install. A plain pop-up for now: one
// button per star count and a no-thanks button; any choice closes it. Nothing is sent anywhere.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "game/ui/UICanvas.h"

namespace game {

struct PopupRateGameConfig : UICanvasConfig {
    // Star buttons from one star up: the i-th (from 0) rates i + 1 stars.
    std::vector<engine::SceneRef<engine::Button>> listBtnStar;
    engine::SceneRef<engine::Button> btnNoThanks;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PopupRateGameConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, listBtnStar, btnNoThanks)
};

class PopupRateGame : public UICanvasWith<PopupRateGameConfig> {
public:
    using Config = PopupRateGameConfig;

    // The stars chosen this time the prompt was shown (0 until a star is pressed).
    int star = 0;

    void Awake() override;
    void OnDestroy() override;
    void Show(bool _isShown, bool isHideMain = false) override;

    // Rates `index` stars (1 to 5) and closes the prompt.
    void OnClickStar(int index);
    // Closes the prompt without a rating.
    void Hide();
};

}  // namespace game
