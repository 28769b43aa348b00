/*
 * Builds a small arena purely from JSON and runs it through the real engine: layer names, scene
 * loading, physics, animation and navigation baking. The files must be in place before the engine
 * is created, and the scene must be loaded before physics can step or the mesh can bake. The
 * numbers checked at the end follow from the box sizes and positions in the scene text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineSetup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"

namespace {

// The world components as a level file declares them: the shipped layer names, a floor and an
// obstacle that bake into a navigation mesh, a falling crate with a body, and an animator.
TEST(WorldComponentsFromDataTest, AnArenaDeclaredInDataSimulatesAndBakes) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "data");
    // The scene gives a layer by name, so the shipped layer table has to be in the temporary
    // assets folder too.
    std::filesystem::copy_file(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "data/layers.json",
                               dir.path() / "data/layers.json");
    std::ofstream(dir.path() / "build.json") << R"({"scenes":[{"path":"scenes/arena.json"}]})";
    // The floor is 1 m thick and centred at -0.5, so its top is at y = 0. The pillar spans x 2 to
    // 4 and rises to y = 2. The crate keeps the default collider size and should come to rest with
    // its centre at 0.5.
    std::ofstream(dir.path() / "scenes/arena.json") << R"({ "objects": [
        { "name": "Floor", "layer": "Ground", "transform": { "position": [0, -0.5, 0] },
          "components": [ { "type": "BoxCollider", "config": { "size": [20, 1, 20], "navigationSource": true } } ] },
        { "name": "Pillar", "transform": { "position": [3, 1, 0] },
          "components": [ { "type": "BoxCollider", "config": { "size": [2, 2, 2], "navigationSource": true } } ] },
        { "name": "Crate", "transform": { "position": [-3, 4, 0] },
          "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "config": { "mass": 2 } },
                          { "type": "Animator", "config": { "states": [ { "name": "Idle", "length": 1, "loop": true } ],
                                                            "defaultState": "Idle" } } ] }
    ] })";
    engine::EngineOptions options;
    options.assetsDir = dir.path();
    auto eng = engine::CreateEngine(options);
    // Checked before a scene is loaded: the layer names come in with the engine.
    EXPECT_GE(engine::Layers::NameToLayer("Ground"), 0);
    auto op = eng->scenes().LoadSceneAsync(0);
    eng->Frame(1.0 / 60);
    ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();

    auto* crate = eng->scenes().Find("Crate");
    ASSERT_NE(crate->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(crate->GetComponent<engine::Animator>()->currentStateName(), "Idle");
    testing_support::RunFrames(180);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.1f) << "the crate fell onto the floor";

    auto* physics = eng->GetSubsystem<engine::PhysicsWorld>();
    // Cast straight down over the pillar, well away from the crate at x = -3, so the first hit is
    // the pillar's top.
    auto hit = physics->Raycast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);

    auto* nav = eng->GetSubsystem<engine::NavMesh>();
    ASSERT_TRUE(nav->Bake(*eng->scenes().GetSceneAt(0)));
    EXPECT_TRUE(nav->SamplePosition({-5, 0, -5}, 1.0f).has_value());
    // The pillar's sides are 1 m from this point, so a search radius of 0.5 can't reach the open
    // floor around it.
    auto inside = nav->SamplePosition({3, 0, 0}, 0.5f);
    EXPECT_FALSE(inside.has_value()) << "the pillar's inside is not walkable";
}

}  // namespace
