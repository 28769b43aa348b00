/*
 * Plays clips on a fixed set of mixer channels and hands out voice numbers that outlive the
 * channels they name. Play gets a cached or newly converted chunk from ChunkFor, starts it on a
 * free channel and records the voice there; Stop, SetVolume and IsPlaying go back through
 * ChannelOf, so a stale voice does nothing. Open must succeed before Play makes any sound.
 */
#include "app/client/audio/SdlMixerBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace client {

namespace {
// Adding 0.5 rounds to the nearest step: 0.7 gives 89.6, then 90.1, cut to 90 of 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

SdlMixerBackend::~SdlMixerBackend() {
    if (!m_open)
        return;
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : m_chunks)
        Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
}

bool SdlMixerBackend::Open(std::string& error, int frequency, int channels) {
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, channels, 1024) != 0) {
        error = Mix_GetError();
        return false;
    }
    // The device's actual format is read back, since ChunkFor decides from it whether clips need
    // converting.
    Mix_QuerySpec(&m_frequency, &m_format, &m_deviceChannels);
    Mix_AllocateChannels(kChannels);
    m_open = true;
    return true;
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    auto it = m_chunks.find(clip.get());
    if (it != m_chunks.end())
        return it->second.chunk;

    Chunk c;
    // Holding the clip also keeps its address, the map's key, from being reused by another clip.
    c.clip = clip;
    const auto* samples = reinterpret_cast<const Uint8*>(clip->samples().data());
    const auto bytes = static_cast<Uint32>(clip->samples().size() * sizeof(std::int16_t));
    const bool native =
        m_frequency == engine::AudioClip::kSampleRate && m_format == AUDIO_S16SYS && m_deviceChannels == 1;
    if (native) {
        // The mixer reads the clip's own buffer, which the shared pointer above keeps alive.
        c.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(samples), bytes);
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, engine::AudioClip::kSampleRate, m_format,
                              static_cast<Uint8>(m_deviceChannels), m_frequency) < 0) {
            engine::log::Error("audio: cannot convert clip '{}' for the device: {}", clip->name(),
                               SDL_GetError());
            return nullptr;
        }
        // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult
        // times the input.
        c.converted.resize(static_cast<std::size_t>(bytes) *
                           static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(c.converted.data(), samples, bytes);
        cvt.buf = c.converted.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            engine::log::Error("audio: cannot convert clip '{}' for the device: {}", clip->name(),
                               SDL_GetError());
            return nullptr;
        }
        // Trimmed to the real output: 2000 mono bytes become 4000 on a stereo device that
        // otherwise matches.
        c.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
        c.chunk = Mix_QuickLoad_RAW(c.converted.data(), static_cast<Uint32>(c.converted.size()));
    }
    if (c.chunk == nullptr) {
        engine::log::Error("audio: the mixer refused clip '{}': {}", clip->name(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    // Moving the vector keeps its heap buffer, so the chunk's pointer into it stays valid.
    m_chunks.emplace(clip.get(), std::move(c));
    return chunk;
}

engine::VoiceId SdlMixerBackend::Play(std::shared_ptr<const engine::AudioClip> clip, float volume,
                                      bool loop) {
    if (!m_open || !clip)
        return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr)
        return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return 0;  // every channel busy: the sound is dropped
    // A channel keeps its last volume, so each new sound sets its own.
    Mix_Volume(channel, MixerVolume(volume));
    const engine::VoiceId voice = m_next++;
    m_channelVoice[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlMixerBackend::ChannelOf(engine::VoiceId voice) const {
    // Zero marks a free slot as well as a failed Play, so it must not match one.
    if (voice == 0)
        return -1;
    for (int c = 0; c < kChannels; ++c) {
        if (m_channelVoice[static_cast<std::size_t>(c)] == voice)
            return Mix_Playing(c) ? c : -1;
    }
    return -1;
}

void SdlMixerBackend::Stop(engine::VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        m_channelVoice[static_cast<std::size_t>(channel)] = 0;
    }
}

void SdlMixerBackend::SetVolume(engine::VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_Volume(channel, MixerVolume(volume));
}

bool SdlMixerBackend::IsPlaying(engine::VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

void SdlMixerBackend::Advance(float /*seconds*/) {
    // The device plays in real time on its own thread; nothing to step here.
}

}  // namespace client
