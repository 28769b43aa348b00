#pragma once

namespace engine {

// Registers Animator, ParticleEffect, LineRenderer and Renderer with the component registry
// (called at start-up).
void RegisterAnimComponents();

}  // namespace engine
