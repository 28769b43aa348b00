#pragma once
// The loot of a finished level, shown inside the win and the lose screens: a gold cell and a
// blueprint cell, larger after a win. Filling the cells grants their loot, once per showing of
// the end screen. The end screens' own buttons lead on; this view's close, rematch and home
// buttons are optional and the last two do nothing.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/ItemLootEndgame.h"
#include "game/ui/UICanvas.h"

namespace game {

class UiTop;

struct UiLootEndgameConfig : UICanvasConfig {
    // Shown after a win / after a loss.
    engine::SceneRef<engine::GameObject> winBtnGroup;
    engine::SceneRef<engine::GameObject> lostBtnGroup;
    engine::SceneRef<engine::Button> btnClose;
    engine::SceneRef<engine::Button> btnRematch;
    engine::SceneRef<engine::Button> btnHome;
    // Gold and blueprints of a loss and of a win (0 or more; a cell of 0 is hidden).
    int loseGold = 30;
    int winBaseGold = 100;
    int loseDesignQuantity = 1;
    int winDesignQuantity = 2;
    // The cells: the first holds the gold, the second the blueprints; any further ones stay hidden.
    std::vector<engine::SceneRef<ItemLootEndgame>> arrItemLoot;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiLootEndgameConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, winBtnGroup, lostBtnGroup, btnClose,
                                                btnRematch, btnHome, loseGold, winBaseGold,
                                                loseDesignQuantity, winDesignQuantity, arrItemLoot)
};

class UiLootEndgame final : public UICanvasWith<UiLootEndgameConfig> {
public:
    using Config = UiLootEndgameConfig;

    void Awake() override;
    void OnDestroy() override;

    // Lays the view out for a win or a loss and fills (and grants) its cells. `top` is the bar
    // that shows the balances; it follows the currency notifications by itself.
    void Init(UiTop* top, bool isWin);

    void OnClickBtnClose();
    void OnClickBtnRematch() {}
    void OnClickBtnHome() {}
};

}  // namespace game
