/*
 * Plays named clips through the current engine's audio system and keeps the voice ids it gets
 * back: one main voice and a list of one-shots. Id 0 stands for no voice. Update drops finished
 * one-shots and passes volume changes on to the voices still held; without an audio system nothing
 * is started.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

float AudioSource::EffectiveVolume(float scale) const {
    if (mute)
        return 0.0f;
    const AudioSystem* audio = AudioSystem::Current();
    const float group = audio != nullptr ? audio->mixer().GroupGain(mixerGroup) : 1.0f;
    // The clamp covers volume and scale before the group gain is applied: volume 0.8 with scale 2
    // is cut to 1, and a group gain of 0.5 then gives 0.5, not 0.8.
    return std::clamp(volume * scale, 0.0f, 1.0f) * group;
}

VoiceId AudioSource::Start(const std::string& clipName, float scale, bool looping) {
    AudioSystem* audio = AudioSystem::Current();
    if (audio == nullptr)
        return 0;
    auto clip = audio->library().Find(clipName);
    if (!clip) {
        log::Warning("AudioSource on '{}': no clip named '{}'", gameObject().Name(), clipName);
        return 0;
    }
    return audio->backend().Play(std::move(clip), EffectiveVolume(scale), looping);
}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::Current();
    // The old voice must be stopped before its id is overwritten, or a looping clip would go on
    // with nothing left to stop it by.
    if (audio != nullptr && m_main != 0)
        audio->backend().Stop(m_main);
    m_main = clip.empty() ? 0 : Start(clip, 1.0f, loop);
    // Start has just used this volume, so recording it keeps the next Update from sending it
    // again.
    m_appliedVolume = EffectiveVolume(1.0f);
}

void AudioSource::Stop() {
    AudioSystem* audio = AudioSystem::Current();
    if (audio != nullptr) {
        if (m_main != 0)
            audio->backend().Stop(m_main);
        for (const OneShot& s : m_oneShots)
            audio->backend().Stop(s.voice);
    }
    m_main = 0;
    m_oneShots.clear();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (const VoiceId voice = Start(clipName, volumeScale, false); voice != 0) {
        m_oneShots.push_back({voice, volumeScale});
    }
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = AudioSystem::Current();
    if (audio == nullptr)
        return false;
    const AudioBackend& backend = audio->backend();
    if (m_main != 0 && backend.IsPlaying(m_main))
        return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [&](const OneShot& s) { return backend.IsPlaying(s.voice); });
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::Update() {
    AudioSystem* audio = AudioSystem::Current();
    if (audio == nullptr)
        return;
    AudioBackend& backend = audio->backend();
    std::erase_if(m_oneShots, [&](const OneShot& s) { return !backend.IsPlaying(s.voice); });
    // Volume, mute and the mixer may change at any time; pass them on to what is playing.
    const float now = EffectiveVolume(1.0f);
    if (now == m_appliedVolume)
        return;
    // The change is detected at scale 1, but each one-shot below gets its own volume, worked out
    // with the scale it was started with.
    m_appliedVolume = now;
    if (m_main != 0)
        backend.SetVolume(m_main, now);
    for (const OneShot& s : m_oneShots)
        backend.SetVolume(s.voice, EffectiveVolume(s.scale));
}

}  // namespace engine
