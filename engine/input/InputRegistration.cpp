/*
 * Makes VirtualJoystick known to the shared component registry under its own class name.
 */
#include "engine/input/InputRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/VirtualJoystick.h"

namespace engine {

void RegisterInputComponents() {
    ComponentRegistry::Instance().Register<VirtualJoystick>("VirtualJoystick");
}

}  // namespace engine
