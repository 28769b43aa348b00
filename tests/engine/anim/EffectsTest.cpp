// Particle effect play state over time, and line positions in world space.
#include <gtest/gtest.h>

#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"

namespace {

class EffectsTest : public ::testing::Test {
protected:
    void Steps(int n) { engine.RunFrames(n, 0.1); }
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("fx");
};

TEST_F(EffectsTest, BurstPlaysForItsDurationThenFinishesWhenTheLastParticleDies) {
    auto* go = scene.CreateGameObject("Burst");
    go->SetActive(false);
    auto* fx = go->AddComponent<engine::ParticleEffect>();
    fx->duration = 0.5f;
    fx->startLifetime = 0.3f;
    go->SetActive(true);  // plays on awake
    struct Expect {
        int steps;  // of 0.1 s
        bool emitting, playing, stopped;
    };
    const std::vector<Expect> timeline = {
        {0, true, true, false},   // just started
        {4, true, true, false},   // 0.4 s
        {1, false, true, false},  // 0.5 s: emission over, particles alive until 0.8 s
        {2, false, true, false},  // 0.7 s
        {2, false, false, true},  // 0.9 s: all gone
    };
    int t = 0;
    for (const auto& e : timeline) {
        Steps(e.steps);
        t += e.steps;
        SCOPED_TRACE(t);
        EXPECT_EQ(fx->isEmitting(), e.emitting);
        EXPECT_EQ(fx->isPlaying(), e.playing);
        EXPECT_EQ(fx->isStopped(), e.stopped);
    }
    fx->Play();  // plays again from the start
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(fx->time(), 0.0f);
}

TEST_F(EffectsTest, LoopEmitsUntilStoppedAndClearRemovesLiveParticles) {
    auto* fx = scene.CreateGameObject("Flame")->AddComponent<engine::ParticleEffect>();
    fx->loop = true;
    fx->duration = 0.5f;
    fx->startLifetime = 1.0f;
    fx->Play();
    Steps(30);
    EXPECT_TRUE(fx->isEmitting());
    EXPECT_NEAR(fx->time(), 0.0f, 1e-3f);  // 3 s is a whole number of cycles
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(fx->isStopped());  // particles still alive
    Steps(5);
    EXPECT_FALSE(fx->isStopped());
    fx->Clear();
    EXPECT_TRUE(fx->isStopped());

    auto* quiet = scene.CreateGameObject("Quiet");
    quiet->SetActive(false);
    auto* idle = quiet->AddComponent<engine::ParticleEffect>();
    idle->playOnAwake = false;
    quiet->SetActive(true);
    Steps(2);
    EXPECT_TRUE(idle->isStopped());
    EXPECT_FALSE(idle->isPlaying());
}

TEST_F(EffectsTest, LineInLocalSpaceFollowsItsObject) {
    auto* go = scene.CreateGameObject("Laser");
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetEulerAngles({0, 90, 0});
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, 10}});
    EXPECT_EQ(line->WorldPositions()[1], glm::vec3(0, 0, 10));  // world space by default
    line->useWorldSpace = false;
    const auto world = line->WorldPositions();
    EXPECT_NEAR(world[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(world[1].x, 11.0f, 1e-4f);  // forward turned to +x
    EXPECT_NEAR(world[1].z, 3.0f, 1e-4f);
    line->SetPosition(5, {9, 9, 9});  // out of range: ignored
    EXPECT_EQ(line->positionCount(), 2);
}

}  // namespace
