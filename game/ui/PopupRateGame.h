#pragma once
// The rate-the-game prompt the win screen offers once per install: five stars to choose from,
// then confirm; or no-thanks. Nothing is sent anywhere and no review is requested.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/UICanvas.h"

namespace game {

struct PopupRateGameConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnConfirm;
    engine::SceneRef<engine::Button> btnNoThanks;
    // Star buttons from one star up: the i-th (from 0) chooses i + 1 stars.
    std::vector<engine::SceneRef<engine::Button>> listBtnStar;
    // Sprites of an empty (0) and a full (1) star; "" keeps the image's sprite.
    std::vector<std::string> listSprStar;
    // The five star images, filled up to the chosen count.
    std::vector<engine::SceneRef<engine::Image>> listImgStar;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PopupRateGameConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, btnConfirm, btnNoThanks, listBtnStar,
                                                listSprStar, listImgStar)
};

class PopupRateGame : public UICanvasWith<PopupRateGameConfig> {
public:
    using Config = PopupRateGameConfig;

    static constexpr glm::vec4 kEmptyStar{0.25f, 0.25f, 0.32f, 1.0f};
    static constexpr glm::vec4 kFullStar{1.0f, 0.8f, 0.15f, 1.0f};

    // Stars chosen since the prompt was last shown (0 to 5).
    int star = 0;

    void Awake() override;
    void OnDestroy() override;
    void Show(bool _isShown, bool isHideMain = false) override;
    void Show() { Show(true); }

    // Chooses `index` stars (1 to 5): the confirm button replaces no-thanks.
    void OnClickStar(int index);
    // Closes the prompt; with five stars one frame later (where a review would be asked for).
    void Confirm();
    // Closes the prompt without a rating.
    void Hide();

private:
    void FillStars(int count);
    engine::Routine CloseAfterAFrame();
};

}  // namespace game
