/*
 * Has the shared navigation mesh baked from the owner's scene at start; a failed bake is logged
 * under the scene's name and Start returns normally.
 */
#include "game/enemies/LevelNavMeshBaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"

namespace game {

void LevelNavMeshBaker::Start() {
    engine::Scene* scene = gameObject().scene();
    if (scene == nullptr)
        return;
    if (!engine::NavMesh::Get().Bake(*scene))
        engine::log::Error("Level '{}' has no walkable ground: zombies and pickups cannot be placed",
                           scene->name());
}

}  // namespace game
