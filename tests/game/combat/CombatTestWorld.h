/*
 * Gives each combat test its own engine, running over a temporary directory with one active scene.
 * SetUp must finish before any helper is called, because Make creates objects in that scene and
 * MakeTarget looks up a layer by name. Tests build their objects first, then call Frames or drive
 * components directly.
 */
#pragma once
// A small code-built world for combat tests: a bare engine with the shipped layer names and
// helpers that make stationary targets (an "Enemy" object with a collider, a Health and a
// Damageable).
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/GameModule.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/core/EventManager.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace combat_test {

class CombatWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The event bus is static, so it is cleared before and after each test; a listener left
        // over from one test would otherwise be called in the next.
        game::EventManager::Clear();
        game::RegisterGameComponents();
        // The layers are copied before the engine is created on the same directory; MakeTarget
        // relies on the "Enemy" name being known.
        testing_support::CopyShippedLayers(dir);
        eng = testing_support::CreateBareEngine(dir);
        scene = &eng->scenes().CreateScene("Combat");
        eng->scenes().SetActiveScene(scene);
    }
    void TearDown() override { game::EventManager::Clear(); }

    engine::GameObject* Make(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
        engine::GameObject* object = scene->CreateGameObject(name);
        object->transform().SetPosition(position);
        return object;
    }

    // A stationary target on the "Enemy" layer.
    struct Target {
        engine::GameObject* object;
        game::Health* health;
        game::Damageable* damageable;
    };
    Target MakeTarget(const std::string& name, const glm::vec3& position, float maxHealth = 100,
                      float radius = 0.5f) {
        engine::GameObject* object = Make(name, position);
        object->SetLayer(engine::Layers::NameToLayer("Enemy"));
        object->SetTag("Enemy");
        auto* collider = object->AddComponent<engine::SphereCollider>();
        collider->radius = radius;
        auto* health = object->AddComponent<game::Health>();
        health->maxHealth = maxHealth;
        // Init comes after maxHealth is set, so the target starts at the requested health.
        health->Init();
        auto* damageable = object->AddComponent<game::Damageable>();
        return {object, health, damageable};
    }

    void Frames(int n) { eng->RunFrames(n); }

    // Declared before eng, so it is destroyed after it: the directory outlives the engine that
    // uses it.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
};

}  // namespace combat_test
