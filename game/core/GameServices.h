#pragma once
// What the game flow asks of the parts that sit around it: the screens, the sound, analytics and
// the bunker scene (and the interface sounds and remote settings the screens read). Each part registers its implementation while it is active; with nothing
// registered a call does nothing, so the flow runs headless and in tests without them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/LevelResult.h"

namespace game {

class IUiSound;         // game/ui/UiSound.h
class IRemoteSettings;  // game/services/RemoteSettings.h

class IGameScreens {
public:
    virtual ~IGameScreens() = default;
    virtual void Init() = 0;
    virtual void ShowUiMainLobby(bool shown, bool hideMain) = 0;
    virtual void OpenUiMainLobby() = 0;
    virtual void OpenLoading(bool show) = 0;
    virtual void OpenUiWin(int baseReward) = 0;
    virtual void OpenUiLose() = 0;
    // Only the quit button shows in the top bar (the bunker).
    virtual void ActiveQuitButton() = 0;
};

class IGameSound {
public:
    virtual ~IGameSound() = default;
    // A random lobby clip becomes the looping background music, faded in over 1 s.
    virtual void PlayLobbyMusic() = 0;
    // Fade the background music out over 1 s, then stop it.
    virtual void StopBackgroundMusic() = 0;
    virtual void StopFootstep() = 0;
    virtual void PlayResult(LevelResult result) = 0;
    virtual void StopEffect() = 0;
};

class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    virtual void LogTapToPlay() = 0;
    virtual void LogEndGameWin(int level) = 0;
    virtual void LogEndGameLose(int level) = 0;
};

// The bunker scene's manager, ticked by the TYCOON state.
class ITycoonManager {
public:
    virtual ~ITycoonManager() = default;
    virtual void OnUpdate() = 0;
};

// The registered implementations. Each is a component that registers itself when it becomes
// active; the registry holds it through a Ref, so a destroyed part reads as absent (null) even if
// it never unregistered.
template <class T>
struct ServiceSlot {
    T* service = nullptr;
    engine::Ref<engine::Component> owner;
};

class GameServices {
public:
    static IGameScreens* Screens() { return Live(s_screens); }
    static IGameSound* Sound() { return Live(s_sound); }
    static IGameAnalytics* Analytics() { return Live(s_analytics); }
    // Read through UiSound and RemoteSettings, which fall back to silence and to the defaults.
    static IUiSound* UiSounds() { return Live(s_uiSound); }
    static IRemoteSettings* Settings() { return Live(s_remoteSettings); }

    // `owner` is the component behind the implementation (null clears the slot).
    static void SetScreens(IGameScreens* screens, engine::Component* owner) { s_screens = {screens, owner}; }
    static void SetSound(IGameSound* sound, engine::Component* owner) { s_sound = {sound, owner}; }
    static void SetAnalytics(IGameAnalytics* analytics, engine::Component* owner) {
        s_analytics = {analytics, owner};
    }
    static void SetUiSound(IUiSound* sound, engine::Component* owner) { s_uiSound = {sound, owner}; }
    static void SetRemoteSettings(IRemoteSettings* settings, engine::Component* owner) {
        s_remoteSettings = {settings, owner};
    }

private:
    template <class T>
    using Slot = ServiceSlot<T>;
    template <class T>
    static T* Live(const Slot<T>& slot) {
        return slot.owner ? slot.service : nullptr;
    }
    static inline Slot<IGameScreens> s_screens;
    static inline Slot<IGameSound> s_sound;
    static inline Slot<IGameAnalytics> s_analytics;
    static inline Slot<IUiSound> s_uiSound;
    static inline Slot<IRemoteSettings> s_remoteSettings;
};

}  // namespace game
