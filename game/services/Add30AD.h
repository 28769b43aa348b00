#pragma once
// Sends the periodic "Show30s" request: a little over every 35 s of game time (it stands still
// while the game is paused).
#include "engine/core/Component.h"

namespace game {

class Add30AD final : public engine::Component {
public:
    static constexpr float kPeriod = 35.0f;
    // Game seconds since the last request.
    float addAD = 0;
    void OnEnable() override { addAD = 0; }
    void Update() override;
};

}  // namespace game
