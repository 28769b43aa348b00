/*
 * Registers VideoPlayer under the name "VideoPlayer", so the registry knows the type by that
 * string.
 */
#include "engine/platform/PlatformRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/VideoPlayer.h"

namespace engine {

void RegisterPlatformComponents() {
    ComponentRegistry::Instance().Register<VideoPlayer>("VideoPlayer");
}

}  // namespace engine
