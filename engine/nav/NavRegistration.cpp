// g++ 12 at -O2 reports a false -Warray-bounds inside nlohmann's object map (stl_tree.h) when the
// registry's configuration reader for a struct with a string list is inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavMesh.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Instance().Register<NavMeshSurface>("NavMeshSurface");
}

}  // namespace engine
