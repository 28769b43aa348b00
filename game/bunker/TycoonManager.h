#pragma once
// The bunker scene's root: when it starts it hands itself to the game manager, which switches the
// game to the TYCOON state and closes the loading screen. The state ticks it every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameServices.h"
#include "game/core/Singleton.h"

namespace game {

class TycoonManager : public SimpleSceneSingleton<TycoonManager>, public ITycoonManager {
public:
    // The bunker's manager while its scene is loaded and running; null otherwise (see Singleton.h).
    static TycoonManager* instance() { return Instance(); }

    void Start() override;
    void OnUpdate() override {}
};

}  // namespace game
