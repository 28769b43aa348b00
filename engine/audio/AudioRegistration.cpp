// gcc 12 with JSON_DIAGNOSTICS warns falsely (-Warray-bounds) inside nlohmann's string values;
// the warning is placed in the library header, so it is silenced before the includes.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "engine/audio/AudioRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Instance().Register<AudioSource>("AudioSource");
}

}  // namespace engine
