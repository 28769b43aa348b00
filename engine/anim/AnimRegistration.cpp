/*
 * Maps the names "Animator", "ParticleEffect", "LineRenderer", "Renderer", "Camera" and
 * "VirtualCamera" to their component types in the shared ComponentRegistry. Renaming a string here
 * changes the name its type is registered under, even if the class keeps its own.
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Camera.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Animator>("Animator");
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<Renderer>("Renderer");
    registry.Register<Camera>("Camera");
    registry.Register<VirtualCamera>("VirtualCamera");
}

}  // namespace engine
