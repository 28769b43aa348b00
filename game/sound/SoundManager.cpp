/*
 * Plays music and effects through child audio sources that OnAwake creates. The enum overloads of
 * PlayFxSound choose a clip name and pass it to the one-shot overload or to PlayMusic, while
 * footsteps and the warning restart a channel whose clip is already set. Music volume is driven by
 * a single tween, m_musicFade, which has to be killed before another fade begins. OnEnable
 * registers the manager with GameServices and OnDisable withdraws it. Channels may be null, so
 * they are tested before use.
 */
#include "game/sound/SoundManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSubsystem.h"
#include "game/data/PlayerDataManager.h"
#include "game/services/Analytics.h"

namespace game {

namespace {
// PickRandom returns a reference, so its empty result needs storage that outlives the call.
const std::string kNoClip;
}

std::string SoundManager::NotSupported(long long value) {
    return std::to_string(value) + " is not supported";
}

// With isDestroy set, no channels are made and the channel refs stay unset. The footstep, warning
// and clock channels get their clip here; the music channel gets one from PlayMusic, and the other
// two get one with each one-shot.
void SoundManager::OnAwake() {
    if (isDestroy)
        return;
    LoadClips();
    bgMusic = MakeChannel("BgMusic", "Music", true);
    fxSound = MakeChannel("FxSound", "Sfx", false);
    fxSoundFootStep = MakeChannel("FxSoundFootStep", "Sfx", true, soundData.AudioFootStep);
    warningSound = MakeChannel("WarningSound", "Sfx", false, soundData.AudioWarning);
    coffinSource = MakeChannel("CoffinSource", "Sfx", false);
    clockTickFast = MakeChannel("ClockTickFast", "Sfx", true, soundData.AudioClockTick);
}

engine::AudioSource* SoundManager::MakeChannel(const char* name, const std::string& mixerGroup, bool loop,
                                               const std::string& clip) {
    engine::GameObject* child = engine::Scenes().CreateGameObject(name, &transform());
    auto* source = child->AddComponent<engine::AudioSource>();
    source->mixerGroup = mixerGroup;
    source->loop = loop;
    source->clip = clip;
    return source;
}

void SoundManager::LoadClips() {
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (audio == nullptr)
        return;
    if (!clips.empty() && engine::Assets().Exists(clips))
        audio->library().LoadFile(engine::Assets().Resolve(clips).string());
    else if (!clips.empty())
        engine::log::Warning("SoundManager: no clip file '{}'", clips);
    // Runs after the load, so a misspelled name shows up in the log at wake-up. A bad name only
    // warns; the loop goes on to the rest.
    for (const auto& [field, clip] : soundData.Entries()) {
        if (clip.empty() || !audio->library().Find(clip))
            engine::log::Warning("SoundManager: {} names no clip ('{}')", field, clip);
    }
}

void SoundManager::OnEnable() {
    if (isDestroy)
        return;
    GameServices::SetSound(this, this);
    GameServices::SetUiSound(this, this);
}

void SoundManager::Start() {
    SettingFxSound(PlayerDataManager::GetSoundSetting());
    SettingMusic(PlayerDataManager::GetMusicSetting());
    isPlayFootStep = false;
}

// Each registration is cleared only if it still points here, so a manager being disabled doesn't
// remove another that has taken its place.
void SoundManager::OnDisable() {
    if (GameServices::UiSounds() == this)
        GameServices::SetUiSound(nullptr, nullptr);
    if (GameServices::Sound() == this)
        GameServices::SetSound(nullptr, nullptr);
    m_musicFade.Kill();
}

void SoundManager::OnDestroy() {
    SceneSingleton::OnDestroy();
    if (GameServices::UiSounds() == this)
        GameServices::SetUiSound(nullptr, nullptr);
}

// Sets volume and mute on the shared effect channel and the footstep loop only; the clock channel
// is left alone, like clicks and the warning.
void SoundManager::SettingFxSound(bool isOn) {
    for (engine::AudioSource* channel : {fxSound.Get(), fxSoundFootStep.Get()}) {
        if (channel == nullptr)
            continue;
        channel->SetVolume(isOn ? 1.0f : 0.0f);
        channel->SetMute(!isOn);
    }
}

// bgVol is kept because PlayMusic uses it as the target of its fade: with music off, a new track
// fades from 0 to 0. The current track is silenced, not stopped.
void SoundManager::SettingMusic(bool isOn) {
    bgVol = isOn ? 1.0f : 0.0f;
    if (engine::AudioSource* music = bgMusic.Get()) {
        music->SetVolume(bgVol);
        music->SetMute(!isOn);
    }
}

const std::string& SoundManager::PickRandom(const std::vector<std::string>& list) const {
    if (list.empty())
        return kNoClip;
    // A single clip draws nothing, so the game's random stream is the same with or without sound.
    if (list.size() == 1)
        return list.front();
    return list[static_cast<std::size_t>(engine::GameRandom().Range(0, static_cast<int>(list.size())))];
}

void SoundManager::PlayFxSound(GameSound soundEnum) {
    switch (soundEnum) {
        case GameSound::BGM:
            PlayMusic(PickRandom(soundData.AudioBgs));
            return;
        case GameSound::Footstep:
            // The flag lets callers ask every frame: only the first call of a walk starts the loop
            // and logs to analytics, until StopFootStep clears it.
            if (!isPlayFootStep) {
                isPlayFootStep = true;
                if (fxSoundFootStep)
                    fxSoundFootStep->Play();
                Analytics::LogFirstLogJoystick();
            }
            return;
        case GameSound::Spin:
            PlayFxSound(soundData.AudioSpinWheel);
            return;
        case GameSound::Lobby:
            PlayMusic(PickRandom(soundData.AudiosLobby));
            return;
        case GameSound::ClockTick:
            PlayFxSound(soundData.AudioClockTick);
            return;
        case GameSound::RewardClick:
            PlayFxSound(soundData.AudioRewardClick);
            return;
        case GameSound::Warning:
            break;
    }
    throw std::out_of_range("soundEnum " + std::to_string(static_cast<int>(soundEnum)));
}

void SoundManager::PlayFxSound(LevelResult soundEnum) {
    switch (soundEnum) {
        case LevelResult::Win:
            PlayFxSound(soundData.AudioWin);
            return;
        case LevelResult::Lose:
            PlayFxSound(soundData.AudioLose);
            return;
        case LevelResult::NotDecided:
            break;
    }
    throw std::out_of_range("soundEnum " + std::to_string(static_cast<int>(soundEnum)));
}

// The effect cases of the enum overloads end here, so this one test covers an unset clip name and
// a missing channel.
void SoundManager::PlayFxSound(const std::string& clip) {
    if (!clip.empty() && fxSound)
        fxSound->PlayOneShot(clip);
}

void SoundManager::PlayMusic(const std::string& clip) {
    engine::AudioSource* music = bgMusic.Get();
    if (music == nullptr)
        return;
    music->loop = true;
    music->clip = clip;
    // The fade reads its starting value from the channel, so the volume has to be 0 before the
    // tween is made.
    music->SetVolume(0.0f);
    // A fade-out still running would stop the new track: it ends here.
    m_musicFade.Kill();
    // The tween outlives this call, so its lambdas hold a ref and test it at each step instead of
    // keeping the raw pointer.
    engine::Ref<engine::AudioSource> channel = music;
    m_musicFade = engine::Tweens()
                      .To([channel] { return channel ? channel->volume : 0.0f; },
                          [channel](float v) {
                              if (channel)
                                  channel->SetVolume(v);
                          },
                          bgVol, kMusicFade)
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(true)
                      .SetLink(engine::Ref<engine::Object>(this));
    music->Play();
}

// Starts from the current volume, so a stop during a fade-in doesn't jump: from 0.4 it falls to 0
// over the full kMusicFade. The channel stops only on completion.
void SoundManager::FadeOutMusic() {
    engine::AudioSource* music = bgMusic.Get();
    if (music == nullptr)
        return;
    m_musicFade.Kill();
    engine::Ref<engine::AudioSource> channel = music;
    m_musicFade = engine::Tweens()
                      .To([channel] { return channel ? channel->volume : 0.0f; },
                          [channel](float v) {
                              if (channel)
                                  channel->SetVolume(v);
                          },
                          0.0f, kMusicFade)
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(true)
                      .SetLink(engine::Ref<engine::Object>(this))
                      .OnComplete([channel] {
                          if (channel)
                              channel->Stop();
                      });
}

void SoundManager::StopSound(GameSound soundEnum) {
    switch (soundEnum) {
        case GameSound::BGM:
        case GameSound::Lobby:
            FadeOutMusic();
            return;
        case GameSound::Footstep:
            StopFootStep();
            return;
        case GameSound::Spin:
        case GameSound::ClockTick:
        case GameSound::RewardClick:
            // These sounds share one channel, so stopping one also stops the other effects playing
            // on it.
            if (fxSound)
                fxSound->Stop();
            return;
        case GameSound::Warning:
            break;
    }
    throw std::out_of_range("soundEnum " + std::to_string(static_cast<int>(soundEnum)));
}

// Win and Lose both play on the effect channel, so the argument makes no difference; StopEffect
// simply passes Win.
void SoundManager::StopSound(LevelResult /*soundEnum*/) {
    if (fxSound)
        fxSound->Stop();
}

void SoundManager::StopFootStep() {
    if (fxSoundFootStep)
        fxSoundFootStep->Stop();
    isPlayFootStep = false;
}

// The warning has a channel of its own, so stopping the effects doesn't cut it off.
void SoundManager::PlayWarningSound() {
    engine::AudioSource* warning = warningSound.Get();
    if (warning != nullptr && !warning->isPlaying())
        warning->Play();
}

// Clicks go through coffinSource, out of reach of both fxSound->Stop() and SettingFxSound.
void SoundManager::PlaySoundButton() {
    if (coffinSource && !soundData.AudioClickBtn.empty())
        coffinSource->PlayOneShot(soundData.AudioClickBtn);
}

void SoundManager::PlaySoundReward() {
    PlayFxSound(soundData.AudioReward);
}

void SoundManager::PlaySoundSpin() {
    PlayFxSound(soundData.AudioSpinWheel);
}

void SoundManager::PlayResult(LevelResult result) {
    // PlayFxSound throws for NotDecided, so it is filtered out here.
    if (result == LevelResult::NotDecided)
        return;
    PlayFxSound(result);
}

}  // namespace game
