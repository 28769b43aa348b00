/*
 * Holds a back end that is never null: a null back end serves from construction and whenever none
 * is supplied, so backend() can dereference it without a check.
 */
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSystem::AudioSystem() : m_backend(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::AfterUpdate(float /*scaledDelta*/, float unscaledDelta) {
    m_backend->Advance(unscaledDelta);
}

AudioSystem* AudioSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<AudioSystem>() : nullptr;
}

}  // namespace engine
