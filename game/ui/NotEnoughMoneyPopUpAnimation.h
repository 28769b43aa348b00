#pragma once
// The floating "not enough money" text: moves, fades and scales exactly as a damage number does.
#include "game/ui/DamagePopUpAnimation.h"

namespace game {

class NotEnoughMoneyPopUpAnimation final : public DamagePopUpAnimation {
public:
    using Config = DamagePopUpAnimationConfig;
};

}  // namespace game
