#pragma once
// All music and sound effects of the game, through a few fixed channels (children of the manager,
// made when it wakes): music, one-shot effects, the footstep loop, the wave warning, button clicks
// and the fast clock tick. Background music changes with a one-second fade. Music and effects are
// switched separately; button clicks and the warning ignore the effects switch. Lives in the main
// scene for the whole run and is the game flow's IGameSound and the screens' IUiSound.
//
// Instance() is the manager that is awake and running now, or null (see Singleton.h): callers in
// the hot paths (footsteps every frame, every shot) ask it without a scene search, and with no
// manager nothing plays.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameServices.h"
#include "game/core/LevelResult.h"
#include "game/core/Singleton.h"
#include "game/sound/SoundData.h"
#include "game/ui/UiSound.h"

namespace game {

struct SoundManagerConfig {
    // The clip recipes, loaded into the engine's audio library when the manager wakes.
    std::string clips = "data/sounds.json";
    SoundData soundData;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SoundManagerConfig, clips, soundData)
};

class SoundManager final : public SceneSingleton<SoundManager>,
                           public SoundManagerConfig,
                           public IGameSound,
                           public IUiSound {
public:
    using Config = SoundManagerConfig;

    enum class GameSound {
        BGM = 0,
        Footstep = 1,
        Spin = 2,
        Lobby = 3,
        ClockTick = 4,
        RewardClick = 5,
        Warning = 6
    };

    // Seconds of every music fade.
    static constexpr float kMusicFade = 1.0f;

    static SoundManager* Instance() { return Current(); }

    engine::Ref<engine::AudioSource> bgMusic;
    engine::Ref<engine::AudioSource> fxSound;
    engine::Ref<engine::AudioSource> fxSoundFootStep;
    engine::Ref<engine::AudioSource> warningSound;
    engine::Ref<engine::AudioSource> coffinSource;  // button clicks
    engine::Ref<engine::AudioSource> clockTickFast;

    float bgVol = 1;  // the music's volume target: 1 or 0
    bool isPlayFootStep = false;

    void OnAwake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SettingFxSound(bool isOn);
    void SettingMusic(bool isOn);

    // Throws std::out_of_range for GameSound::Warning (and values outside the enum).
    void PlayFxSound(GameSound soundEnum);
    // Throws std::out_of_range for LevelResult::NotDecided.
    void PlayFxSound(LevelResult soundEnum);
    // Any other enum is refused with std::invalid_argument "{value} is not supported".
    template <class E>
    requires std::is_enum_v<E>
    void PlayFxSound(E soundEnum) {
        throw std::invalid_argument(NotSupported(static_cast<long long>(soundEnum)));
    }
    // A clip once on the effect channel (weapons, blasts, skills); "" plays nothing.
    void PlayFxSound(const std::string& clip);

    void StopSound(GameSound soundEnum);
    void StopSound(LevelResult soundEnum);
    template <class E>
    requires std::is_enum_v<E>
    void StopSound(E soundEnum) {
        throw std::invalid_argument(NotSupported(static_cast<long long>(soundEnum)));
    }
    void StopFootStep();

    // The warning clip once, unless it is still sounding.
    void PlayWarningSound();
    void PlaySoundButton();
    void PlaySoundReward();
    void PlaySoundSpin();

    // Whether a music fade (in or out) is running.
    bool IsMusicFading() const { return m_musicFade.IsActive(); }

    // ----- IGameSound -----
    void PlayLobbyMusic() override { PlayFxSound(GameSound::Lobby); }
    void StopBackgroundMusic() override { StopSound(GameSound::BGM); }
    void StopFootstep() override { StopFootStep(); }
    void PlayResult(LevelResult result) override;
    void StopEffect() override { StopSound(LevelResult::Win); }

    // ----- IUiSound -----
    void PlayClick() override { PlaySoundButton(); }
    void PlayRewardClick() override { PlayFxSound(GameSound::RewardClick); }
    void PlayReward() override { PlaySoundReward(); }
    void PlaySpin() override { PlaySoundSpin(); }

private:
    static std::string NotSupported(long long value);
    // A child channel of the manager in `mixerGroup`, looping or not, with `clip` set (none by default).
    engine::AudioSource* MakeChannel(const char* name, const std::string& mixerGroup, bool loop,
                                     const std::string& clip = {});
    void LoadClips();
    void PlayMusic(const std::string& clip);
    void FadeOutMusic();
    const std::string& PickRandom(const std::vector<std::string>& clips) const;

    engine::Tween m_musicFade;
};

}  // namespace game
