#pragma once
namespace engine {
// Adds the platform components (the video player) to the component registry.
void RegisterPlatformComponents();
}  // namespace engine
