/*
 * Keeps one host object that counts analytics events and offers itself to GameServices while
 * enabled. Start turns on a wait that Update polls each frame until analyticsState leaves 0. The
 * level methods go out through Analytics, whose reports come back to CountEvent on the current
 * host.
 */
#include "game/services/GameService.h"

#include "engine/core/GameObject.h"
#include "game/services/Analytics.h"

namespace game {

GameService* GameService::Instance() {
    if (GameService* host = s_current.Get())
        return host;
    if (!engine::Engine::HasCurrent())
        return nullptr;
    // Covers a host that is already in a scene but has not registered in OnAwake yet, so no second
    // one is made.
    auto found = engine::Scenes().FindObjectsOfType<GameService>();
    if (!found.empty())
        return found.front();
    engine::GameObject* made = engine::Scenes().CreateGameObject("GameService");
    engine::Scenes().DontDestroyOnLoad(made);
    // Waking registers it as the current host.
    return made->AddComponent<GameService>();
}

void GameService::OnAwake() {
    if (isDestroy)
        return;
    s_current = this;
    if (gameObject().transform().parent() == nullptr)
        engine::Scenes().DontDestroyOnLoad(&gameObject());
}

void GameService::OnEnable() {
    if (isDestroy)
        return;
    GameServices::SetAnalytics(this, this);
}

void GameService::Start() {
    InitData();
}

void GameService::OnDisable() {
    // Clears the registration only if it is this object's own, so a duplicate going away does not
    // unregister the active host.
    if (GameServices::Analytics() == this)
        GameServices::SetAnalytics(nullptr, nullptr);
}

void GameService::OnDestroy() {
    SceneSingleton::OnDestroy();
    if (s_current.Get() == this)
        s_current = nullptr;
}

void GameService::InitData() {
    m_waiting = true;
}

void GameService::Update() {
    if (!m_waiting)
        return;
    // State 0 keeps waiting. State 1 marks the service initialised, while another value, such as
    // 2, ends the wait with analyticsInitialised unchanged.
    if (analyticsState != 0 && analyticsState != 1) {
        m_waiting = false;
    } else if (analyticsState == 1) {
        // Where a real service would be initialised.
        analyticsInitialised = true;
        m_waiting = false;
    }
}

void GameService::LogTapToPlay() {
    Analytics::LogTapToPlay();
}
void GameService::LogEndGameWin(int level) {
    Analytics::LogEndGameWin(level);
}
void GameService::LogEndGameLose(int level) {
    Analytics::LogEndGameLose(level);
}

}  // namespace game
