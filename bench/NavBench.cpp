// Navigation bake of a 60 x 60 m arena with obstacles, and nearest-walkable-point queries on it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"

namespace {

struct Level {
    // Members are initialised in declaration order, and the scene reference comes from this
    // engine, so engine has to stay first.
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("arena");
    engine::NavMesh& nav = engine::NavMesh::Get();

    Level() {
        engine::log::SetLevel(engine::LogLevel::Warning);
        // Only the floor goes on layer 11; walls, crates and barriers are added on layer 0.
        engine::Layers::SetName(11, "Ground");
        // Centred at -0.5 and 1 m thick, so its top is y = 0. The obstacles' centres are at half
        // their height, which stands them on it: walls 1.5 of 3, crates 0.75 of 1.5.
        Add("Floor", {0, -0.5f, 0}, {60, 1, 60}, 0, 11);
        // Four walls round the edge, a ring of crates and some rotated barriers.
        Add("WallN", {0, 1.5f, 29.5f}, {60, 3, 1}, 0, 0);
        Add("WallS", {0, 1.5f, -29.5f}, {60, 3, 1}, 0, 0);
        Add("WallE", {29.5f, 1.5f, 0}, {1, 3, 60}, 0, 0);
        Add("WallW", {-29.5f, 1.5f, 0}, {1, 3, 60}, 0, 0);
        for (int i = 0; i < 16; ++i) {
            // 0.3927 rad is a sixteenth of a turn, so 16 crates close the circle of radius 15.
            const float a = static_cast<float>(i) * 0.3927f;
            Add("Crate", {std::cos(a) * 15, 0.75f, std::sin(a) * 15}, {2, 1.5f, 2}, 0, 0);
        }
        for (int i = 0; i < 8; ++i) {
            // Centres run from x = -21 to 21, yaw from 0 to 140 degrees.
            Add("Barrier", {static_cast<float>(i) * 6 - 21, 1, -20}, {4, 2, 0.8f}, static_cast<float>(i) * 20,
                0);
        }
    }
    void Add(const char* name, const glm::vec3& p, const glm::vec3& size, float yaw, int layer) {
        auto* go = scene.CreateGameObject(name);
        go->transform().SetPosition(p);
        go->transform().SetEulerAngles({0, yaw, 0});
        go->SetLayer(layer);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->navigationSource = true;
    }
};

void BM_NavBakeArena60(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        // Each pass bakes the same unchanged scene again; building the level is outside the timed
        // loop.
        if (!level.nav.Bake(level.scene))
            state.SkipWithError("bake failed");
    }
    state.counters["polygons"] = static_cast<double>(level.nav.PolygonCount());
    state.counters["triangles"] = static_cast<double>(level.nav.indices().size() / 3);
}
BENCHMARK(BM_NavBakeArena60)->Unit(benchmark::kMillisecond);

void BM_NavSamplePosition(benchmark::State& state) {
    Level level;
    if (!level.nav.Bake(level.scene)) {
        state.SkipWithError("bake failed");
        return;
    }
    std::vector<glm::vec3> points;
    for (int i = 0; i < 1024; ++i) {
        // Whole-metre steps from -30 to 29 on both axes: i = 1 gives x = 37 - 30 = 7 and z = 31 -
        // 30 = 1. The pattern repeats after 60 points.
        points.push_back(
            {static_cast<float>((i * 37) % 60) - 30, 0.5f, static_cast<float>((i * 91) % 60) - 30});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because 1024 is a power of two.
        benchmark::DoNotOptimize(level.nav.SamplePosition(points[i++ & 1023], 2.0f));
    }
}
BENCHMARK(BM_NavSamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
