#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip)
        return 0;
    Voice v;
    v.id = m_next++;
    v.clip = clip->name();
    v.volume = volume;
    v.loop = loop;
    v.playing = true;
    m_voices.push_back(v);
    m_clips.push_back({std::move(clip)});
    return v.id;
}

NullAudioBackend::Voice* NullAudioBackend::FindMutable(VoiceId voice) {
    for (Voice& v : m_voices) {
        if (v.id == voice)
            return &v;
    }
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    for (const Voice& v : m_voices) {
        if (v.id == voice)
            return &v;
    }
    return nullptr;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = FindMutable(voice))
        v->playing = false;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = FindMutable(voice))
        v->volume = volume;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->playing;
}

void NullAudioBackend::Advance(float seconds) {
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        Voice& v = m_voices[i];
        if (!v.playing)
            continue;
        v.elapsed += seconds;
        if (!v.loop && v.elapsed >= m_clips[i].clip->length()) {
            v.elapsed = m_clips[i].clip->length();
            v.playing = false;
        }
    }
}

std::vector<std::string> NullAudioBackend::Playing() const {
    std::vector<std::string> out;
    for (const Voice& v : m_voices) {
        if (v.playing)
            out.push_back(v.clip);
    }
    return out;
}

int NullAudioBackend::PlayCount(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.clip == clip; }));
}

}  // namespace engine
