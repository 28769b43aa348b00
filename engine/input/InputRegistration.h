#pragma once
namespace engine {
// Adds the input components (the virtual joystick) to the component registry.
void RegisterInputComponents();
}  // namespace engine
