#pragma once
// The in-level interface of a level scene: shows and hides the in-level group and the joystick
// as the level starts, ends and resumes, writes the level's texts into the lobby and hands the
// level's events to the wave bar and the stage interstitial.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/Button.h"
#include "game/core/GameEvents.h"
#include "game/core/Singleton.h"
#include "game/ui/PopUpInterStartStage.h"

namespace game {

// The wave progress bar takes the level's wave count from the initialisation event.
class IWaveProgressBar {
public:
    virtual ~IWaveProgressBar() = default;
    virtual void OnInitLevel(InitLevelEvent& evt) = 0;
};

struct UIManagerConfig {
    // The wave progress bar (a component implementing IWaveProgressBar); empty when absent.
    engine::SceneRef<engine::Component> m_WaveUiSystem;
    engine::SceneRef<PopUpInterStartStage> m_StageInter;
    engine::SceneRef<engine::GameObject> parentUiInLevel;
    engine::SceneRef<engine::GameObject> tutHand;
    // In-level controls: pause, and the quit question.
    engine::SceneRef<engine::Button> btnPause;
    engine::SceneRef<engine::Button> btnQuit;
    std::string levelDescription = "KILL ALL ZOMBIES";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UIManagerConfig, m_WaveUiSystem, m_StageInter,
                                                parentUiInLevel, tutHand, btnPause, btnQuit, levelDescription)
};

class UIManager final : public SimpleSceneSingleton<UIManager>, public UIManagerConfig {
public:
    using Config = UIManagerConfig;
    // Null while none is running (see Singleton.h).
    using SimpleSceneSingleton<UIManager>::Instance;

    // Gems paid by the mid-game interstitial's callback.
    static constexpr int kInterMidGameGems = 50;

    // The build index of the level scene minus 1.
    int level = 0;

    void OnEnable() override;
    void OnDisable() override;

    void ActiveJoystick(bool value);
    void ResetJoystick();
    void LevelInfo(int level_);
    void ActiveWaveUISystem(bool value);
    // The wave display on the object m_WaveUiSystem names; null when it has none.
    IWaveProgressBar* WaveDisplay() const;
    engine::VirtualJoystick* Joystick() const { return joystick.Get(); }

    void OnInitLevel(InitLevelEvent& evt);
    void OnStartLevel(StartLevelEvent& evt);
    void OnPlayerDeath(PlayerDeathEvent& evt);
    void OnLevelWin(LevelWinEvent& evt);
    void OnPlayerRevive(PlayerReviveEvent& evt);
    void OnShowInterMidGame(ShowInterMidGameEvent& evt);

private:
    void ActiveInLevel(bool value);
    void OnPausePressed();
    void OnQuitPressed();

    engine::Ref<engine::VirtualJoystick> joystick;
};

}  // namespace game
