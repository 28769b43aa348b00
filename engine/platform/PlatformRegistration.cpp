// gcc 12 with JSON_DIAGNOSTICS warns falsely (-Warray-bounds) inside nlohmann's string values;
// the warning is placed in the library header, so it is silenced before the includes.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "engine/platform/PlatformRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/VideoPlayer.h"

namespace engine {

void RegisterPlatformComponents() {
    ComponentRegistry::Instance().Register<VideoPlayer>("VideoPlayer");
}

}  // namespace engine
