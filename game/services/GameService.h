#pragma once
// The services host: made on first use (an object of its own that survives scene loads) and kept
// for the whole run. It stands where an analytics service would be initialised; here it waits for
// a readiness that nothing sets, and counts the analytics events of the run by name. It is also
// the game flow's IGameAnalytics.
#include <map>
#include <string>

#include "game/core/GameServices.h"
#include "game/core/Singleton.h"

namespace game {

class GameService final : public SceneSingleton<GameService>, public IGameAnalytics {
public:
    // The host, made (and kept across loads) when there is none; null only without scenes.
    static GameService* Instance();

    // Readiness of the analytics service: 0 not yet, 1 ready.
    int analyticsState = 0;
    bool analyticsInitialised = false;
    bool IsLoadRemoteConfigSucces = false;

    void OnAwake() override;
    void OnEnable() override;
    void Start() override;
    // Polls the analytics service's readiness while InitData's wait is on.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitData();

    void CountEvent(const std::string& event) { ++m_eventCounts[event]; }
    // Analytics events reported so far, by name.
    const std::map<std::string, int>& EventCounts() const { return m_eventCounts; }

    // ----- IGameAnalytics -----
    void LogTapToPlay() override;
    void LogEndGameWin(int level) override;
    void LogEndGameLose(int level) override;

private:
    std::map<std::string, int> m_eventCounts;
    // A frame-by-frame wait (not a routine, so it does not count among the scene's routines).
    bool m_waiting = false;
    static inline engine::Ref<GameService> s_current;
};

}  // namespace game
