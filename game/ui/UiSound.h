#pragma once
// The interface sounds the screens ask for. The sound part registers its implementation in
// GameServices (SetUiSound) while it is active; with nothing registered the calls do nothing.
#include "game/core/GameServices.h"

namespace game {

class IUiSound {
public:
    virtual ~IUiSound() = default;
    virtual void PlayClick() = 0;
    // The collect button of a reward.
    virtual void PlayRewardClick() = 0;
    // A reward has been paid.
    virtual void PlayReward() = 0;
    // The lucky wheel starts turning.
    virtual void PlaySpin() {}
};

struct UiSound {
    static void Click() {
        if (IUiSound* sound = GameServices::UiSounds())
            sound->PlayClick();
    }
    static void RewardClick() {
        if (IUiSound* sound = GameServices::UiSounds())
            sound->PlayRewardClick();
    }
    static void Reward() {
        if (IUiSound* sound = GameServices::UiSounds())
            sound->PlayReward();
    }
    static void Spin() {
        if (IUiSound* sound = GameServices::UiSounds())
            sound->PlaySpin();
    }
};

}  // namespace game
