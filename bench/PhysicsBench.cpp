// One physics step at peak load: 70 dynamic zombie capsules walking on a floor, 300 fast kinematic
// projectiles swept each step, and 80 static triggers (pickups and zones).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

struct Arena {
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("bench");
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    std::vector<engine::Rigidbody*> zombies;
    std::vector<engine::Transform*> projectiles;

    explicit Arena(bool sweepProjectiles = true) {
        auto* floor = scene.CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        for (int i = 0; i < 70; ++i) {
            auto* z = scene.CreateGameObject("Zombie");
            z->SetLayer(9);
            z->transform().SetPosition(
                {static_cast<float>(i % 10) * 3 - 15, 1.0f, static_cast<float>(i / 10) * 3 - 10});
            auto* capsule = z->AddComponent<engine::CapsuleCollider>();
            capsule->radius = 0.4f;
            capsule->height = 1.8f;
            auto* rb = z->AddComponent<engine::Rigidbody>();
            rb->mass = 70;
            rb->FreezeRotation(true);
            zombies.push_back(rb);
        }
        for (int i = 0; i < 300; ++i) {
            auto* p = scene.CreateGameObject("Bullet");
            p->SetLayer(12);
            p->transform().SetPosition(
                {-30.0f + static_cast<float>(i % 60), 1.0f, static_cast<float>(i / 60) * 4 - 10});
            auto* s = p->AddComponent<engine::SphereCollider>();
            s->radius = 0.1f;
            s->isTrigger = true;
            s->continuous = sweepProjectiles;
            p->AddComponent<engine::Rigidbody>()->isKinematic = true;
            projectiles.push_back(&p->transform());
        }
        for (int i = 0; i < 80; ++i) {
            auto* t = scene.CreateGameObject("Pickup");
            t->SetLayer(13);
            t->transform().SetPosition(
                {static_cast<float>(i % 10) * 5 - 25, 0.5f, static_cast<float>(i / 10) * 5 - 20});
            auto* s = t->AddComponent<engine::SphereCollider>();
            s->radius = 0.5f;
            s->isTrigger = true;
        }
        world.IgnoreLayerCollision(12, 12);
        world.IgnoreLayerCollision(12, 13);
        world.IgnoreLayerCollision(13, 13);
        world.IgnoreLayerCollision(9, 13);
        world.FixedStep(0.02f);
    }

    void Step() {
        // Projectiles fly at 25 m/s (half a metre per step) and wrap around the arena; they are
        // root objects, so their local position is their world position.
        for (auto* p : projectiles) {
            glm::vec3 pos = p->localPosition();
            pos.x += 0.5f;
            if (pos.x > 30)
                pos.x -= 60;
            p->SetLocalPosition(pos);
        }
        // Zombies turn about the arena's centre at 0.1 rad/s (up to 2 m/s): a rigid turn keeps
        // their spacing and keeps them on the floor however many steps the benchmark runs, so
        // every step carries the same load.
        for (auto* z : zombies) {
            const glm::vec3 v = z->velocity();
            const glm::vec3 p = z->transform().localPosition();
            z->SetVelocity({-p.z * 0.1f, v.y, p.x * 0.1f});
        }
        world.FixedStep(0.02f);
    }
};

// Argument 1: projectiles sweep their path each step (the game's setting); 0: discrete only, to
// show what the sweeps cost.
void BM_PhysicsStepPeakLoad(benchmark::State& state) {
    Arena arena(state.range(0) != 0);
    for (auto _ : state)
        arena.Step();
    state.counters["pairs"] = static_cast<double>(arena.world.PairCount());
    state.counters["colliders"] = static_cast<double>(arena.world.ColliderCount());
}
BENCHMARK(BM_PhysicsStepPeakLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RaycastAmongPeakLoad(benchmark::State& state) {
    Arena arena;
    float angle = 0;
    for (auto _ : state) {
        angle += 0.37f;
        benchmark::DoNotOptimize(
            arena.world.Raycast({0, 1, -25}, {std::sin(angle), 0, std::cos(angle)}, 60.0f, 1u << 9));
    }
}
BENCHMARK(BM_RaycastAmongPeakLoad)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereAmongPeakLoad(benchmark::State& state) {
    Arena arena;
    float x = -20;
    for (auto _ : state) {
        x = x > 20 ? -20 : x + 0.7f;
        benchmark::DoNotOptimize(arena.world.OverlapSphere({x, 1, 0}, 3.0f, 1u << 9));
    }
}
BENCHMARK(BM_OverlapSphereAmongPeakLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
