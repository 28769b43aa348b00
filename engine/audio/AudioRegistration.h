#pragma once
namespace engine {
// Adds the audio components (the audio channel) to the component registry.
void RegisterAudioComponents();
}  // namespace engine
