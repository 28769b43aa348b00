/*
 * Polls the network on a real-time timer and shows or hides the panel; each completed check picks
 * the wait before the next one.
 */
#include "game/ui/PopupNoInternet.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "game/services/RemoteSettings.h"

namespace game {

void PopupNoInternet::OnEnable() {
    // With the wait at zero, the first Update after enabling checks at once.
    timeCheckInternet = interval;
    timeToCheckInternet = 0;
}

void PopupNoInternet::Update() {
    // Unscaled time keeps the checks running after CheckInternet has set the time scale to 0.
    timeCheckInternet += engine::GameTime().unscaledDeltaTime();
    if (timeCheckInternet < timeToCheckInternet)
        return;
    timeCheckInternet = 0;
    CheckInternet();
}

void PopupNoInternet::CheckInternet() {
    if (!RemoteSettings::GetBool("config_check_internet", true))
        return;
    engine::HttpClient* http = engine::HttpClient::Current();
    // A missing HTTP client counts as offline.
    const bool connected = http != nullptr && http->reachability().IsReachable();
    if (connected) {
        timeToCheckInternet = interval;
        ShowPanel(false);
    } else {
        timeToCheckInternet = kOfflineRecheck;
        ShowPanel(true);
        engine::GameTime().SetTimeScale(0);
    }
}

void PopupNoInternet::ShowPanel(bool shown) {
    if (transform().childCount() > 0)
        transform().GetChild(0)->gameObject().SetActive(shown);
}

}  // namespace game
