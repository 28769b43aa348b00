#pragma once
// A sound channel on an object: one clip played (once or looping) with Play / Stop, plus any
// number of overlapping one-shots. Volume and mute apply to everything the channel plays, as do
// the mixer group's gain; changes reach sounds already playing. Disabling or destroying the
// channel stops its sounds. Clips are named; a name missing from the library is logged and
// nothing plays.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

struct AudioSourceConfig {
    std::string clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1
    bool mute = false;
    bool playOnAwake = false;
    // Mixer group ("Music", "Sfx"); "" plays at full level.
    std::string mixerGroup;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AudioSourceConfig, clip, loop, volume, mute, playOnAwake,
                                                mixerGroup)
};

class AudioSource final : public Component, public AudioSourceConfig {
public:
    using Config = AudioSourceConfig;

    // Starts `clip` from the beginning (stopping the previous one; one-shots go on).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip over whatever is playing, at volume * volumeScale.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    // Whether the clip or any one-shot is still sounding.
    bool isPlaying() const;

    void SetVolume(float v);
    void SetMute(bool m) { mute = m; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float EffectiveVolume(float scale) const;
    VoiceId Start(const std::string& clipName, float scale, bool looping);

    VoiceId m_main = 0;
    std::vector<OneShot> m_oneShots;
    float m_appliedVolume = -1;
};

}  // namespace engine
