#pragma once
// The stage interstitial popup of a level scene. It records the placement it is handed and shows
// nothing; the callback is not run.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace game {

struct PopUpInterStartStageConfig {
    // Seconds of the popup's countdown before the interstitial.
    float interShowCDDuration = 3.0f;
    engine::SceneRef<engine::GameObject> panel;
    std::string placement;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PopUpInterStartStageConfig, interShowCDDuration, panel,
                                                placement)
};

class PopUpInterStartStage final : public engine::Component, public PopUpInterStartStageConfig {
public:
    using Config = PopUpInterStartStageConfig;

    void TogglePanel(const std::string& placement_, const std::function<void()>& /*callback*/) {
        placement = placement_;
    }
    void Toggle(const std::function<void()>& /*callback*/) {}
};

}  // namespace game
