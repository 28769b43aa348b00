/*
 * Simulates playback without producing sound: voices are entries in a list, and Advance moves
 * their clocks until a clip that does not loop reaches its length. Stopped and finished voices
 * stay in the list as history, which Trim cuts back when a new voice is added. Play counts are
 * kept apart from the list, so they survive trimming.
 */
#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip)
        return 0;
    Entry e;
    e.voice.id = m_next++;
    e.voice.clip = clip->name();
    e.voice.volume = volume;
    e.voice.loop = loop;
    e.voice.playing = true;
    // The move comes after the name has been read from the clip; the entry's share keeps the clip
    // alive for the length checks in Advance.
    e.clip = std::move(clip);
    ++m_playCounts[e.voice.clip];
    m_entries.push_back(std::move(e));
    Trim();
    // The new voice is marked as playing, so Trim can't have removed it and it is still the last
    // entry.
    return m_entries.back().voice.id;
}

void NullAudioBackend::Trim() {
    if (m_entries.size() <= kHistoryLimit)
        return;
    std::size_t excess = m_entries.size() - kHistoryLimit;
    // Removes the oldest entries that no longer play and keeps those that do, so the list can stay
    // above the limit: with 3 too many and only 1 stopped, just that one goes.
    std::erase_if(m_entries, [&](const Entry& e) {
        if (excess == 0 || e.voice.playing)
            return false;
        --excess;
        return true;
    });
}

NullAudioBackend::Entry* NullAudioBackend::FindEntry(VoiceId voice) {
    for (Entry& e : m_entries) {
        if (e.voice.id == voice)
            return &e;
    }
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    for (const Entry& e : m_entries) {
        if (e.voice.id == voice)
            return &e.voice;
    }
    return nullptr;
}

std::vector<NullAudioBackend::Voice> NullAudioBackend::voices() const {
    std::vector<Voice> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.push_back(e.voice);
    return out;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Entry* e = FindEntry(voice))
        e->voice.playing = false;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Entry* e = FindEntry(voice))
        e->voice.volume = volume;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->playing;
}

void NullAudioBackend::Advance(float seconds) {
    for (Entry& e : m_entries) {
        Voice& v = e.voice;
        if (!v.playing)
            continue;
        v.elapsed += seconds;
        // A looping voice never ends here; its elapsed time keeps growing past the clip's length
        // until Stop is called.
        if (!v.loop && v.elapsed >= e.clip->length()) {
            v.elapsed = e.clip->length();
            v.playing = false;
        }
    }
}

std::vector<std::string> NullAudioBackend::Playing() const {
    std::vector<std::string> out;
    for (const Entry& e : m_entries) {
        if (e.voice.playing)
            out.push_back(e.voice.clip);
    }
    return out;
}

int NullAudioBackend::PlayCount(const std::string& clip) const {
    auto it = m_playCounts.find(clip);
    return it == m_playCounts.end() ? 0 : it->second;
}

}  // namespace engine
