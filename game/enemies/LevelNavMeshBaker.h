#pragma once
// Bakes the navigation mesh of its own scene when the scene starts, from the colliders flagged as
// navigation sources and the scene's NavMeshSurface settings. Part of every arena, so a level
// brings its walkable ground with it and replaces the previous level's.
#include "engine/core/Component.h"

namespace game {

class LevelNavMeshBaker : public engine::Component {
public:
    // Start, not Awake: every collider of the scene is in place by then.
    void Start() override;
};

}  // namespace game
