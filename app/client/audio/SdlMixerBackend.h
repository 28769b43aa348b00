#pragma once
// The desktop client's sound: the engine's audio back end on SDL2_mixer. Clips are handed to the
// mixer as they are (16-bit mono 44.1 kHz), converted once per clip when the device opened in
// another format. Each voice takes a mixer channel; when all are busy a new sound is dropped.
#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace client {

class SdlMixerBackend final : public engine::AudioBackend {
public:
    // Number of sounds that can play at once.
    static constexpr int kChannels = 32;

    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the audio device (SDL's audio subsystem must be initialised), asking for the clips'
    // own format unless told otherwise. Returns false with a reason when there is no device; the
    // client then keeps the null back end.
    bool Open(std::string& error, int frequency = 44'100, int channels = 1);

    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip> clip, float volume, bool loop) override;
    void Stop(engine::VoiceId voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void Advance(float seconds) override;

private:
    struct Chunk {
        std::shared_ptr<const engine::AudioClip> clip;
        std::vector<Uint8> converted;  // empty when the device takes the clip's samples directly
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip);
    // The channel a voice plays on, or -1 once the channel went to another voice or fell silent.
    int ChannelOf(engine::VoiceId voice) const;

    bool m_open = false;
    int m_frequency = 0;
    Uint16 m_format = 0;
    int m_deviceChannels = 0;
    std::map<const engine::AudioClip*, Chunk> m_chunks;
    std::vector<engine::VoiceId> m_channelVoice = std::vector<engine::VoiceId>(kChannels, 0);
    engine::VoiceId m_next = 1;
};

}  // namespace client
