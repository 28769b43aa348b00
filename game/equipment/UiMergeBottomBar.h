#pragma once
// The merge screen's bottom bar with the merge button. It sits above the banner strip at the
// screen's bottom edge, whose height is fixed in screen pixels.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiMergeBottomBarConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnMerge;
    engine::SceneRef<engine::RectTransform> bottomBarRectTransform;
    // The canvas whose scale turns the strip's screen pixels into layout units; the bar's own
    // canvas when empty.
    engine::SceneRef<engine::Canvas> parentCanvas;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiMergeBottomBarConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, btnMerge,
                                                bottomBarRectTransform, parentCanvas)
};

class UiMergeBottomBar final : public UICanvasWith<UiMergeBottomBarConfig> {
public:
    using Config = UiMergeBottomBarConfig;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    // Raises the base a rarity and uses the materials up; refused while a part is missing.
    void OnClickBtnMerge();
};

}  // namespace game
