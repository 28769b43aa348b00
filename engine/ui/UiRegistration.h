#pragma once
namespace engine {
// Adds the interface components to the component registry under their class names.
void RegisterUiComponents();
}  // namespace engine
