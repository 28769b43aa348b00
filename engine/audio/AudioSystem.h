#pragma once
// The engine's audio: the clip library, the mixer and the back end, advanced once per frame in
// real time (sounds go on while the game is paused with a time scale of 0).
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSystem final : public Subsystem {
public:
    AudioSystem();

    AudioLibrary& library() { return m_library; }
    AudioMixer& mixer() { return m_mixer; }
    const AudioMixer& mixer() const { return m_mixer; }
    AudioBackend& backend() { return *m_backend; }
    const AudioBackend& backend() const { return *m_backend; }
    // Takes the back end (null puts a null back end back).
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    void AfterUpdate(float scaledDelta, float unscaledDelta) override;

    // The audio of the current engine, or null when it has none.
    static AudioSystem* Current();

private:
    AudioLibrary m_library;
    AudioMixer m_mixer;
    std::unique_ptr<AudioBackend> m_backend;
};

}  // namespace engine
