#pragma once
// One stage button of the stage screen: shows whether its level is unlocked, locked or the one
// loaded now, and loads an unlocked level when pressed.
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

struct StageSelectionConfig {
    int levelIndex = 1;
    engine::SceneRef<engine::Button> btnStage;
    engine::SceneRef<engine::Image> imgBg;
    // Background sprites: 0 unlocked, 1 locked, 2 currently loaded.
    std::vector<std::string> listSprBg;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(StageSelectionConfig, levelIndex, btnStage, imgBg, listSprBg)
};

class StageSelection : public engine::Component, public StageSelectionConfig {
public:
    using Config = StageSelectionConfig;

    void OnEnable() override;
    void OnDisable() override;
    void StageSelect();

private:
    void ShowBackground(std::size_t index);
};

}  // namespace game
