/*
 * Checks the placement name of an advertisement request against fixed tables and, when it matches,
 * calls the host method of that name. YSAD accepts the plain table, both ADVideo overloads the
 * video table, and a name from the wrong table is logged as an error and dropped. ADVideo also
 * tells the RewardedVideoGate which video was asked for before the host is called. The reward
 * argument is ignored here, and without a current platform the host call is silently skipped.
 */
#include "game/services/OpenAD.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/services/RewardedVideoGate.h"

namespace game {

namespace {

// Placements requested through ADVideo; the last two pass the requesting object's name.
constexpr std::array<std::string_view, 11> kVideoPlacements{
    "WatchVideoGetGem",        "WatchVideoGetGold",          "WatchVidoRefresh",   "WatchVideoNormalAward",
    "WatchVideoAdvancedAward", "WatchVideoStartRotateWheel", "WatchCastSkill",     "WatchVideoRevive",
    "WatchVideoWinGetGem",     "WatchVideoUpgrade",          "WatchVideoDailyShop"};
// Names here must also be in kVideoPlacements: ADVideo checks only that table, so a name listed
// here alone would be refused.
constexpr std::array<std::string_view, 2> kNamedVideoPlacements{"WatchVideoUpgrade", "WatchVideoDailyShop"};
// Placements requested through YSAD.
constexpr std::array<std::string_view, 3> kPlainPlacements{"HomePage", "OpenPlayScene", "Show30s"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Looked up again for each request, so no pointer to a host is kept after its platform has gone;
// null when there is no platform.
engine::HostBridge* Host() {
    engine::Platform* platform = engine::Platform::Current();
    return platform ? &platform->host() : nullptr;
}

}  // namespace

bool OpenAD::IsPlacement(std::string_view name) {
    return In(kVideoPlacements, name) || In(kPlainPlacements, name);
}

bool OpenAD::IsRewardedVideo(std::string_view name) {
    return In(kVideoPlacements, name);
}

bool OpenAD::PassesObjectName(std::string_view name) {
    return In(kNamedVideoPlacements, name);
}

void OpenAD::YSAD(const std::string& actionName) {
    engine::log::DebugText(actionName + " 播放广告");
    if (!In(kPlainPlacements, actionName)) {
        engine::log::Error("OpenAD: '{}' is not an advertisement placement; the host is not called",
                           actionName);
        return;
    }
    if (engine::HostBridge* host = Host())
        host->Call(actionName);
}

void OpenAD::ADVideo(const std::string& actionName, const Reward& /*action*/) {
    engine::log::DebugText(actionName + " 播放视频广告");
    if (!IsRewardedVideo(actionName)) {
        engine::log::Error("OpenAD: '{}' is not a rewarded-video placement; the host is not called",
                           actionName);
        return;
    }
    // The gate is armed first, so a finish reported from inside the host call already finds the
    // request registered.
    if (engine::Engine::HasCurrent())
        RewardedVideoGate::Current().Requested(actionName);
    if (engine::HostBridge* host = Host())
        host->Call(actionName);
}

void OpenAD::ADVideo(const std::string& actionName, const Reward& /*action*/, const std::string& gameName) {
    engine::log::DebugText(gameName + " " + actionName + " 播放视频广告");
    if (!IsRewardedVideo(actionName)) {
        engine::log::Error("OpenAD: '{}' is not a rewarded-video placement; the host is not called",
                           actionName);
        return;
    }
    if (engine::Engine::HasCurrent())
        RewardedVideoGate::Current().Requested(actionName, gameName);
    if (engine::HostBridge* host = Host())
        host->Call(actionName, gameName);
}

}  // namespace game
