#pragma once
// The interface sounds the screens ask for. The sound part registers its implementation while
// it is active; with nothing registered the calls do nothing.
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
    static inline IUiSound* current = nullptr;

    static void Click() {
        if (current)
            current->PlayClick();
    }
    static void RewardClick() {
        if (current)
            current->PlayRewardClick();
    }
    static void Reward() {
        if (current)
            current->PlayReward();
    }
    static void Spin() {
        if (current)
            current->PlaySpin();
    }
};

}  // namespace game
