/*
 * Builds a small playable scene around the shipped soldier and drives it frame by frame for the
 * tests derived from it. SetUp copies the shipped layers and templates into a temporary assets
 * directory, writes a one-scene project there, loads it, runs a frame and then broadcasts the
 * level events. Step advances the engine and then the soldier, while MakeTarget adds enemies that
 * TargetDeath switches off once their Health reports death. EventManager is static state shared
 * between tests, so it is cleared both before and after each one.
 */
#pragma once
// A level-like world for the soldier: the shipped soldier template on a floor, a joystick, an
// object pool holding the shipped projectile and effect templates, and helpers for stationary
// targets that disappear when they die (as pooled zombies do).
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/physics/Collider.h"
#include "game/GameModule.h"
#include "game/combat/Burnable.h"
#include "game/combat/Conductable.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace combat_test {

// Plays a zombie's death as far as the soldier can see it: the Damageable is disabled at once and
// the object put away.
class TargetDeath : public engine::Component {
public:
    // The sibling Health is looked up here, so it has to be on the object before Start runs;
    // without one there is simply no subscription.
    void Start() override {
        if (auto* h = GetComponent<game::Health>())
            h->OnDie.Add(this, &TargetDeath::Died);
    }
    void Died() {
        // Tests read either flag as the sign of death: the Damageable's enabled state or the
        // object's activeSelf. The object is put away, not destroyed, so its Health can still be
        // read afterwards.
        if (auto* d = GetComponent<game::Damageable>())
            d->SetEnabled(false);
        gameObject().SetActive(false);
    }
};

class SoldierWorld : public ::testing::Test {
protected:
    void SetUp() override {
        game::EventManager::Clear();
        game::RegisterGameComponents();
        engine::ComponentRegistry::Instance().Register<TargetDeath>("TestTargetDeath");
        const std::filesystem::path source(ZD_SOURCE_ASSETS_DIR);
        testing_support::CopyShippedLayers(dir);
        std::filesystem::create_directories(dir.path() / "scenes");
        std::filesystem::copy(source / "templates", dir.path() / "templates",
                              std::filesystem::copy_options::recursive);
        std::ofstream(dir.path() / "build.json") << R"({"scenes":[{"path":"scenes/arena.json"}]})";
        // Joins the pool entries as JSON text, with a comma before every entry but the first:
        // {"prefab":"templates/projectiles/bullet_pistol.json","poolSize":40},{"prefab":... and so
        // on.
        std::string pools;
        for (const char* t :
             {"projectiles/bullet_pistol", "projectiles/bullet_uzi", "projectiles/pellet_shotgun",
              "projectiles/bullet_ak47", "projectiles/bullet_machinegun", "projectiles/rocket_shell",
              "projectiles/tesla_bolt", "effects/impact_spark", "effects/explosion", "effects/electric_burst",
              "effects/damage_popup"}) {
            pools += std::string(pools.empty() ? "" : ",") + R"({"prefab":"templates/)" + t +
                     R"(.json","poolSize":40})";
        }
        // The floor box is 1 high and centred at y = -0.5, so its top lies at y = 0 and the
        // soldier starts 0.05 above it. It reaches 30 from the origin along x and z.
        std::ofstream(dir.path() / "scenes/arena.json") << R"({ "objects": [
            { "name": "Floor", "layer": "Ground", "transform": { "position": [0, -0.5, 0] },
              "components": [ { "type": "BoxCollider", "config": { "size": [60, 1, 60] } } ] },
            { "name": "Joystick", "components": [ { "type": "VirtualJoystick" } ] },
            { "name": "Pool", "components": [ { "type": "PoolManager", "config": { "pool": [)" +
                                                               pools + R"(] } } ] },
            { "template": "templates/soldier.json", "name": "Soldier", "transform": { "position": [0, 0.05, 0] } }
        ] })";
        engine::EngineOptions options;
        options.assetsDir = dir.path();
        eng = engine::CreateEngine(options);
        auto op = eng->scenes().LoadSceneAsync(0);
        ASSERT_TRUE(testing_support::RunUntil(*eng, 10, [&] { return op->isDone(); }));
        ASSERT_FALSE(op->failed()) << op->error();
        eng->Frame(testing_support::kFrameStep);  // pools are built on start
        soldier = game::PlayerStateMachine::Instance();
        ASSERT_NE(soldier, nullptr);
        joystick = eng->scenes().FindObjectOfType<engine::VirtualJoystick>();
        // Init goes out before start, and both follow the frame above, in which the scene's
        // components start.
        game::EventManager::Broadcast(game::Events::InitLevelEvent);
        game::EventManager::Broadcast(game::Events::StartLevelEvent);
    }
    void TearDown() override { game::EventManager::Clear(); }

    // One frame of play, the soldier stepped after it as the level controller does.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng->Frame(testing_support::kFrameStep);
            soldier->OnUpdate();
        }
    }

    struct Target {
        engine::GameObject* object;
        game::Health* health;
        game::Damageable* damageable;
    };
    Target MakeTarget(const std::string& name, const glm::vec3& groundPosition, float maxHealth = 60) {
        engine::GameObject* object = eng->scenes().CreateGameObject(name);
        // Callers pass a point on the ground; with a radius of 0.6 the raised sphere spans heights
        // 0.5 to 1.7 above it.
        object->transform().SetPosition(groundPosition + glm::vec3(0, 1.1f, 0));
        object->SetLayer(engine::Layers::NameToLayer("Enemy"));
        object->SetTag("Enemy");
        object->AddComponent<engine::SphereCollider>()->radius = 0.6f;
        auto* health = object->AddComponent<game::Health>();
        // Set before Init, so that the health starts from this maximum.
        health->maxHealth = maxHealth;
        health->Init();
        auto* damageable = object->AddComponent<game::Damageable>();
        object->AddComponent<game::Burnable>();
        object->AddComponent<game::Conductable>();
        object->AddComponent<TargetDeath>();
        return {object, health, damageable};
    }

    game::PlayerBaseState* Sub() const {
        return soldier->CurrentState() ? soldier->CurrentState()->SubStateObject() : nullptr;
    }

    // Members are destroyed in reverse order, so the engine goes before the directory its assets
    // come from. Keep dir declared above eng.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    game::PlayerStateMachine* soldier = nullptr;
    engine::VirtualJoystick* joystick = nullptr;
};

}  // namespace combat_test
