#pragma once
// Shows its element only from a given level on: when the loaded level scene's build index is
// above `targetSceneIndex`.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace game {

struct ShowImageAtLevelConfig {
    // Build index; 3 shows the element from level 3 on.
    int targetSceneIndex = 3;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ShowImageAtLevelConfig, targetSceneIndex)
};

class ShowImageAtLevel final : public engine::Component, public ShowImageAtLevelConfig {
public:
    using Config = ShowImageAtLevelConfig;
    void Start() override;
};

}  // namespace game
