/*
 * Gives each test a fresh engine in its own temporary directory, with one active scene that the
 * test fills through Make. Event subscriptions and the time scale are global, so they are reset
 * around each test to keep one from leaking into the next.
 */
#pragma once
// A bare engine with the shipped layer names and one scene built in code, for the small interface
// pieces that need no real level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameModule.h"
#include "game/core/EventManager.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace ui_testing {

class UiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        game::EventManager::Clear();
        game::RegisterGameComponents();
        // The layer file has to be in the directory before the engine is created from it.
        testing_support::CopyShippedLayers(dir);
        eng = testing_support::CreateBareEngine(dir);
        scene = &eng->scenes().CreateScene("Ui");
        eng->scenes().SetActiveScene(scene);
    }
    void TearDown() override {
        // A test may leave the game paused or slowed, and the scale would outlive its engine.
        engine::GameTime().SetTimeScale(1);
        game::EventManager::Clear();
    }

    engine::GameObject* Make(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
        engine::GameObject* object = scene->CreateGameObject(name);
        object->transform().SetPosition(position);
        return object;
    }
    void Frames(int n) { eng->RunFrames(n); }

    // Members are destroyed in reverse order, so the directory, declared first, outlasts the
    // engine that uses it.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
};

}  // namespace ui_testing
