/*
 * Puts NavMeshSurface into the shared component registry under its own class name.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavMesh.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Instance().Register<NavMeshSurface>("NavMeshSurface");
}

}  // namespace engine
