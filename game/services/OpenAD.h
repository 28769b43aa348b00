#pragma once
// The bridge to the host application for advertisements: every request is a call of the host
// method named after its placement. It keeps no reward operation; features bind theirs with the
// RewardedVideoGate, which this bridge arms when it asks for a video.
// Only placements of the game's placement table reach the host; any other name is refused.
#include <functional>
#include <string>
#include <string_view>

#include "game/core/Singleton.h"

namespace game {

class OpenAD final : public Singleton<OpenAD> {
public:
    using Reward = std::function<void()>;

    // A plain advertisement request (screen changes, the periodic one).
    void YSAD(const std::string& actionName);
    // A rewarded-video request. `action` names the reward operation for the reader; the feature
    // binds it with the gate, the bridge neither stores nor runs it.
    void ADVideo(const std::string& actionName, const Reward& action);
    // The same, passing the requesting object's name to the host as the method's argument.
    void ADVideo(const std::string& actionName, const Reward& action, const std::string& gameName);

    // Whether `name` is in the placement table (any request kind).
    static bool IsPlacement(std::string_view name);
    // Whether `name` is a placement asked for with ADVideo (its finish can be reported back).
    static bool IsRewardedVideo(std::string_view name);
    // Whether the rewarded-video placement passes the requesting object's name.
    static bool PassesObjectName(std::string_view name);

private:
    friend class Singleton<OpenAD>;
    OpenAD() = default;
};

}  // namespace game
