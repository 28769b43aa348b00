#pragma once
// The short toast that says what the player lacks ("NOT ENOUGH GEM"): the panel slides in and
// fades in, stays a moment and fades out, then hides. The animation is built on the first toast
// and kept; every toast rewinds it and plays it from the start with its own text.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiController.h"

namespace game {

struct UiNotEnoughConfig : UICanvasConfig {
    engine::SceneRef<engine::Text> txtNotEnough;
    // The panel behind the text; it slides to local height 0.
    engine::SceneRef<engine::Image> imgBg;
    engine::SceneRef<engine::Text> txtDisplay;
    // Where the panel starts its slide (local height).
    float startHeight = -120.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiNotEnoughConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, txtNotEnough, imgBg, txtDisplay,
                                                startHeight)
};

class UiNotEnough final : public UICanvasWith<UiNotEnoughConfig>, public INotEnoughPopup {
public:
    using Config = UiNotEnoughConfig;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kHoldSeconds = 0.75f;
    static constexpr float kBgFadeOutSeconds = 0.75f;
    static constexpr float kTextFadeOutSeconds = 0.5f;

    bool isStarted = false;
    engine::Sequence animSequence;

    void OnDestroy() override;
    void Init(const std::string& text);
    void SetText(const std::string& txtToDisplay) override { Init(txtToDisplay); }

private:
    void Build();
};

}  // namespace game
