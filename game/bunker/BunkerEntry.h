#pragma once
// The lobby's way into the bunker: a button that loads the bunker scene over the main scene.
// Leaving is the top bar's quit button, which reloads the current level and so the lobby.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace game {

struct BunkerEntryConfig {
    int bunkerBuildIndex = -1;  // the bunker's build index; -1 = the last scene of the build list
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BunkerEntryConfig, bunkerBuildIndex)
};

// Sits on the lobby button it listens to.
class BunkerEntry : public engine::Component, public BunkerEntryConfig {
public:
    using Config = BunkerEntryConfig;

    void Awake() override;
    void OnEnterBunker();
};

}  // namespace game
