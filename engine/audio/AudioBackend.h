#pragma once
// Where sound actually goes. The null back end (headless runs and tests) plays nothing but keeps
// every voice's state and time, so a test can see what plays and for how long; the desktop
// client installs an SDL2_mixer back end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

using VoiceId = std::uint64_t;  // 0 = no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a voice at `volume` (0..1, everything applied); 0 when it cannot play.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Real seconds since the last call (once per frame).
    virtual void Advance(float seconds) = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float volume = 0;
        bool loop = false;
        bool playing = false;
        float elapsed = 0;  // seconds played so far
    };

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(float seconds) override;

    // Every voice started so far, in order, with its current state.
    const std::vector<Voice>& voices() const { return m_voices; }
    const Voice* Find(VoiceId voice) const;
    // Names of the clips playing now.
    std::vector<std::string> Playing() const;
    // How many times a clip was started.
    int PlayCount(const std::string& clip) const;

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
    };
    Voice* FindMutable(VoiceId voice);
    std::vector<Voice> m_voices;
    std::vector<Entry> m_clips;  // parallel to m_voices
    VoiceId m_next = 1;
};

}  // namespace engine
