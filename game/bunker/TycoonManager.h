#pragma once
// The bunker scene's root: when it starts it hands itself to the game manager, which switches the
// game to the TYCOON state and closes the loading screen. The state ticks it every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameServices.h"

namespace game {

class TycoonManager : public engine::Component, public ITycoonManager {
public:
    // The bunker's manager while its scene is loaded; null otherwise.
    static TycoonManager* instance() { return s_instance.Get(); }

    void Awake() override;
    void Start() override;
    void OnUpdate() override {}

private:
    static inline engine::Ref<TycoonManager> s_instance;
};

}  // namespace game
