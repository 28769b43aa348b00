#pragma once
// Where sound actually goes. The null back end (headless runs and tests) plays nothing but keeps
// every voice's state and time, so a test can see what plays and for how long; the desktop
// client installs an SDL2_mixer back end.
#include <cstdint>
#include <map>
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
    // Finished voices kept for inspection; older finished ones are forgotten so long headless
    // runs stay small. Voices still playing are always kept.
    static constexpr std::size_t kHistoryLimit = 1024;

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

    // The voices started so far (within the history limit), oldest first, with their state now.
    std::vector<Voice> voices() const;
    const Voice* Find(VoiceId voice) const;
    // Names of the clips playing now, in the order they started.
    std::vector<std::string> Playing() const;
    // How many times a clip was started, over the whole run.
    int PlayCount(const std::string& clip) const;

private:
    struct Entry {
        Voice voice;
        std::shared_ptr<const AudioClip> clip;
    };
    Entry* FindEntry(VoiceId voice);
    void Trim();

    std::vector<Entry> m_entries;
    std::map<std::string, int, std::less<>> m_playCounts;
    VoiceId m_next = 1;
};

}  // namespace engine
