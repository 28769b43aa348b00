#pragma once
// The wave label ("STAGE 2") and the warning banner of the in-level interface; forwards the
// spawning milestones to the wave progress bar. The banner runs, at every new stage:
//   one frame later  "ZOMBIES ARE COMING!" in white, pulsing;
//   5 s later        the same in red;
//   1 s later        "KILL ALL ZOMBIES" in red, the pulse paused;
//   1 s later        hidden.
// A new stage while the banner runs restarts it from the first step.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/WaveProgressBar.h"

namespace game {

// Banner states, named after their moment; there is no member 3.
enum class WaveUIStateTime { Time_0 = 0, Time0 = 1, Time1 = 2, Time6 = 4 };

struct WaveUISystemConfig {
    engine::SceneRef<engine::Text> waveCount;
    engine::SceneRef<engine::Text> waveMission;
    // The banner text; its object is shown and hidden with the banner.
    engine::SceneRef<engine::Text> waveWarning;
    engine::SceneRef<WaveProgressBar> m_WaveProgressBar;
    // Scale the banner pulses up to (times its size) and seconds of one pulse.
    float pulseScale = 1.15f;
    float pulseDuration = 0.4f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WaveUISystemConfig, waveCount, waveMission, waveWarning,
                                                m_WaveProgressBar, pulseScale, pulseDuration)
};

class WaveUISystem : public engine::Component, public WaveUISystemConfig, public IWaveProgressBar {
public:
    // The in-level interface lays the bar out when the level initialises.
    void OnInitLevel(InitLevelEvent& evt) override {
        if (WaveProgressBar* bar = m_WaveProgressBar.Get())
            bar->OnInitLevel(evt);
    }
    using Config = WaveUISystemConfig;

    // ----- run-time state -----
    engine::Tween waveTween;
    engine::RoutineHandle countdownCoroutine;
    std::string txtWaveWarningBuilder;
    WaveUIStateTime bannerState = WaveUIStateTime::Time_0;

    void OnEnable() override;
    void OnDisable() override;

    // ----- bus handlers -----
    void OnStartNewStage(NewStageStartEvent& evt);
    void OnStartProgressBar(StartLevelEvent& evt);
    void OnSpawningZombies(StartSpawnEnemyEvent& evt);
    void OnZombieDeath(EnemyDeathEvent& evt);
    void UpdateProgressBar(EnemySpawnEvent& evt);

    // ----- setters -----
    void SetWaveCount(const std::string& text);
    void SetWaveWarningText(const std::string& text);
    void ActiveWaveWarningUI(bool on);
    void ActiveWaveWarningUI(bool on, const glm::vec4& colour);
    void PlayWaveTweenAnimation(bool play);

private:
    engine::Routine CountdownCoroutine();
    void SetState(WaveUIStateTime state);
};

}  // namespace game
