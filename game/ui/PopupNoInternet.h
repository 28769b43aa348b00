#pragma once
// The no-connection panel: checks the network every `interval` seconds of real time (so it works
// while the game is paused); without a connection it shows its panel (its first child), stops
// game time and checks again every second; when the connection is back the panel goes (game time
// stays stopped until a screen starts it again). The whole check is switched by the remote
// setting "config_check_internet", which answers false here, so the panel never shows.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace game {

struct PopupNoInternetConfig {
    float interval = 10;  // seconds between checks while connected
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PopupNoInternetConfig, interval)
};

class PopupNoInternet final : public engine::Component, public PopupNoInternetConfig {
public:
    using Config = PopupNoInternetConfig;

    static constexpr float kOfflineRecheck = 1.0f;  // seconds between checks while offline

    float timeCheckInternet = 0;    // seconds since the last check, real time
    float timeToCheckInternet = 0;  // seconds from the last check to the next

    void OnEnable() override;
    void Update() override;

    void CheckInternet();

private:
    void ShowPanel(bool shown);
};

}  // namespace game
