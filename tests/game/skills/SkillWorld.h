/*
 * Provides the fixture on which skill tests run: a real engine started on an assets folder written
 * for each test. Build must be called before the other helpers, since it writes the files, loads
 * the scene and fills in the engine, soldier and skills pointers that they use. Tests then place
 * targets, reach a skill by the name of its child object and move time on in fixed frames. The
 * event bus and the ShowCounter fields are static and outlive a test, so Build resets both and
 * TearDown clears the bus again.
 */
#pragma once
// A small arena for the skills: a floor that is walkable ground (or none, or one far away), an
// object pool holding the shipped skill templates, the soldier's shipped skill set on a stand-in
// soldier with a Health, and helpers for zombie-like targets. Built in a temporary assets folder
// with the shipped templates copied in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameModule.h"
#include "game/combat/Damageable.h"
#include "game/combat/Frozenable.h"
#include "game/combat/Health.h"
#include "game/core/EventManager.h"
#include "game/skills/PlayerSkillController.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace skills_test {

// Counts how often its object was shown (put into a template copied into the test's assets).
class ShowCounter : public engine::Component {
public:
    // Static because the pool creates the copies and a test holds no pointer to each; all of them
    // add to the same totals.
    static inline int shown = 0;
    static inline std::vector<double> shownAt;
    // Runs at each showing, so a pooled copy that is used again counts again. The count and the
    // list of times grow together.
    void OnEnable() override {
        ++shown;
        shownAt.push_back(engine::GameTime().time());
    }
};

enum class Ground { Here, None, FarAway };

// The helpers that check with ASSERT return void, as those macros require, and a failure inside
// Build ends only Build itself.
class SkillWorld : public ::testing::Test {
protected:
    void Build(Ground ground) {
        game::EventManager::Clear();
        // Component types are looked up by name when scenes and templates load, so registration
        // has to come before the engine loads anything. The name on the next line must match the
        // one written into the bolt template below.
        game::RegisterGameComponents();
        engine::ComponentRegistry::Instance().Register<ShowCounter>("TestShowCounter");
        ShowCounter::shown = 0;
        ShowCounter::shownAt.clear();
        const std::filesystem::path source(ZD_SOURCE_ASSETS_DIR);
        testing_support::CopyShippedLayers(dir);
        // Opening a file for writing does not create its folder, so the folder must exist before
        // the scene is written.
        std::filesystem::create_directories(dir.path() / "scenes");
        std::filesystem::copy(source / "templates", dir.path() / "templates",
                              std::filesystem::copy_options::recursive);
        // The shipped bolt, with a counter of its showings.
        {
            std::ifstream in(source / "templates/skills/lightning_bolt.json");
            nlohmann::json bolt = nlohmann::json::parse(in);
            bolt["components"].push_back({{"type", "TestShowCounter"}});
            // Replaces the copy in the temporary folder and leaves the shipped file alone. The
            // unnamed stream closes at the end of the statement, so the text is on disk before the
            // engine reads it.
            std::ofstream(dir.path() / "templates/skills/lightning_bolt.json") << bolt.dump(1);
        }
        std::ofstream(dir.path() / "build.json") << R"({"scenes":[{"path":"scenes/arena.json"}]})";
        // Builds the entries of a JSON array, with a comma before each one but the first. Twenty
        // copies per template are more than the 15 bolts a whole storm shows.
        std::string pools;
        for (const char* t :
             {"skills/rocket", "skills/meteorite", "skills/target_marker", "skills/frost_burst",
              "skills/lightning_bolt", "skills/tornado", "effects/explosion", "effects/damage_popup"}) {
            pools += std::string(pools.empty() ? "" : ",") + R"({"prefab":"templates/)" + t +
                     R"(.json","poolSize":20})";
        }
        // Each variant ends with a comma because it is put directly before the pool object in the
        // scene's list.
        std::string floor;
        if (ground != Ground::None) {
            // The floor is 40 m wide, so it spans x from -20 to 20, or from 380 to 420 when far
            // away. Its centre at y = -0.5 and height of 1 put the top at y = 0.
            const std::string x = ground == Ground::Here ? "0" : "400";
            floor =
                R"({ "name": "Arena", "components": [ { "type": "NavMeshSurface" }, { "type": "LevelNavMeshBaker" } ],
                "children": [ { "name": "Floor", "layer": "Ground", "transform": { "position": [)" +
                x + R"(, -0.5, 0] },
                  "components": [ { "type": "BoxCollider", "config": { "size": [40, 1, 40], "navigationSource": true } } ] } ] },)";
        } else {
            // Solid ground to stand on, but nothing walkable for the navigation mesh.
            floor = R"({ "name": "Floor", "layer": "Ground", "transform": { "position": [0, -0.5, 0] },
                "components": [ { "type": "BoxCollider", "config": { "size": [40, 1, 40] } } ] },)";
        }
        std::ofstream(dir.path() / "scenes/arena.json") << R"({ "objects": [ )" + floor + R"(
            { "name": "Pool", "components": [ { "type": "PoolManager", "config": { "pool": [)" +
                                                               pools + R"(] } } ] },
            { "name": "Soldier", "layer": "Player",
              "components": [ { "type": "Health", "config": { "maxHealth": 200, "canPopUp": true,
                                  "DamagePopupPrefab": "templates/effects/damage_popup.json", "popUpTime": 0.8 } },
                              { "type": "Damageable" } ],
              "children": [ { "template": "templates/skills/player_skills.json", "name": "Skills" } ] }
        ] })";
        engine::EngineOptions options;
        options.assetsDir = dir.path();
        eng = engine::CreateEngine(options);
        // Index 0 is the arena, the one scene listed in build.json.
        auto op = eng->scenes().LoadSceneAsync(0);
        ASSERT_TRUE(testing_support::RunUntil(*eng, 10, [&] { return op->isDone(); }));
        ASSERT_FALSE(op->failed()) << op->error();
        eng->Frame(testing_support::kFrameStep);  // pools and the navigation mesh are built on start
        soldier = eng->scenes().Find("Soldier");
        ASSERT_NE(soldier, nullptr);
        skills = soldier->GetComponentInChildren<game::PlayerSkillController>();
        ASSERT_NE(skills, nullptr);
    }
    // Runs while the engine still exists, so no listener is left on the bus for components that
    // are about to be destroyed.
    void TearDown() override { game::EventManager::Clear(); }

    // Gives null both when the child is missing and when it lacks the component, so callers assert
    // on the result before using it.
    template <class T>
    T* Skill(const std::string& child) const {
        engine::Transform* t = soldier->transform().Find("Skills/" + child);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng->Frame(testing_support::kFrameStep);
    }
    // Rounds to the nearest frame: 0.5 s becomes 30 frames and 0.2 s becomes 12. Zero or negative
    // time steps nothing.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // These pointers own nothing; the objects belong to the scene and are gone once the engine is.
    struct Target {
        engine::GameObject* object;
        game::Health* health;
        game::Damageable* damageable;
        engine::Rigidbody* body;
    };
    // A zombie-like target standing on the floor: body capsule, dynamic body, health, hit receiver
    // and freeze receiver, on the enemy layer.
    Target MakeTarget(const std::string& name, const glm::vec3& groundPosition, float maxHealth = 1000) {
        engine::GameObject* object = eng->scenes().CreateGameObject(name);
        // Starts 5 cm above the given point so that the capsule does not begin inside the floor.
        object->transform().SetPosition(groundPosition + glm::vec3(0, 0.05f, 0));
        object->SetLayer(engine::Layers::NameToLayer("Enemy"));
        auto* capsule = object->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.45f;
        capsule->height = 1.8f;
        // Half the height, which puts the bottom of the capsule at the object's origin.
        capsule->center = glm::vec3(0, 0.9f, 0);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->mass = 70;
        // With x and z locked the body cannot topple when it is pushed or pulled, though it can
        // still turn about y.
        body->freezeRotationX = true;
        body->freezeRotationZ = true;
        auto* health = object->AddComponent<game::Health>();
        health->maxHealth = maxHealth;
        // Called after maxHealth is set, so that the target starts with that amount.
        health->Init();
        auto* damageable = object->AddComponent<game::Damageable>();
        object->AddComponent<engine::Animator>();
        object->AddComponent<game::Frozenable>();
        return {object, health, damageable, body};
    }

    // Declared before the engine because members are destroyed in reverse order: the engine shuts
    // down first, and its assets folder goes after it.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* soldier = nullptr;
    game::PlayerSkillController* skills = nullptr;
};

}  // namespace skills_test
