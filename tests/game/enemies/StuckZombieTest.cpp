#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/enemies/ZombieAI.h"
#include "tests/game/enemies/WaveFixture.h"

namespace {

class SoldierProbe : public engine::Component, public game::ILevelPlayer {
public:
    void OnUpdate() override {}
};

// The wave level walled in, with a block that closes a corner pocket on its soldier's side: a
// poison zombie placed in that corner walks straight at the soldier and meets the block head on.
class StuckZombieTest : public wave_test::WaveFixture {
protected:
    void SetUp() override {
        WaveFixture::SetUp();
        std::ofstream(dir.path() / "templates/poison.json") << R"({ "name": "Poison", "layer": "Enemy",
            "components": [
              { "type": "CapsuleCollider", "config": { "radius": 0.5, "height": 1.8, "center": [0, 0.9, 0] } },
              { "type": "Rigidbody", "config": { "mass": 80, "freezeRotationX": true, "freezeRotationZ": true } },
              { "type": "Animator", "config": { "applyRootMotion": true,
                  "states": [ { "name": "Walk", "length": 1.0, "rootMotionSpeed": 1.4 } ] } },
              { "type": "Health", "config": { "maxHealth": 45 } },
              { "type": "AIPoisonZombie", "config": { "range": 1, "damage": 1 } } ] })";
    }
    void Box(const char* name, glm::vec3 at, glm::vec3 size) {
        auto* o = scene->CreateGameObject(name);
        o->SetLayer(engine::Layers::NameToLayer("Obstacle"));
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->navigationSource = true;
    }
    // The soldier stands on the north side; the pocket is the north-east corner, closed to the
    // west by a block from the north wall down to z = 23.
    void BuildPocket() {
        Box("WallNorth", {0, 1.5f, 30.5f}, {62, 3, 1});
        Box("WallSouth", {0, 1.5f, -30.5f}, {62, 3, 1});
        Box("WallEast", {30.5f, 1.5f, 0}, {1, 3, 60});
        Box("WallWest", {-30.5f, 1.5f, 0}, {1, 3, 60});
        Box("Block", {25, 1.25f, 26.5f}, {2, 2.5f, 7});
        Build({});
        soldier = scene->CreateGameObject("Soldier");
        soldier->AddComponent<SoldierProbe>();
        soldier->transform().SetPosition({-5, 0, 28});
        pool->CreatePool(engine::TemplateRef("templates/poison.json"), 2);
        Frames(1);
    }
    engine::GameObject* SpawnInCorner() {
        auto* z = pool->ReuseObject(engine::TemplateRef("templates/poison.json"), {28.5f, 0.05f, 28.5f},
                                    glm::quat(1, 0, 0, 0));
        z->SetActive(true);
        return z;
    }
    void Frames(int n) { eng->RunFrames(n); }
    float DistanceToSoldier(engine::GameObject* z) const {
        glm::vec3 d = z->transform().position() - soldier->transform().position();
        d.y = 0;
        return glm::length(d);
    }
    engine::GameObject* soldier = nullptr;
};

TEST_F(StuckZombieTest, AZombieWalkingIntoTheBlockOfItsCornerIsMovedAndThenReachesTheSoldier) {
    BuildPocket();
    engine::GameObject* zombie = SpawnInCorner();
    auto* ai = zombie->GetComponent<game::ZombieAI>();
    ASSERT_NE(ai, nullptr);
    const float start = DistanceToSoldier(zombie);
    // Within its first windows it is up against the block, short of the soldier.
    Frames(60 * 4);
    EXPECT_GT(DistanceToSoldier(zombie), start - 6.0f) << "the block is in its way";
    EXPECT_EQ(ai->stuckRespawns, 0) << "one window without way is not enough";
    // Two windows in a row without way: it is moved away from the pocket, and walks in.
    ASSERT_TRUE(testing_support::RunUntil(*eng, 60 * 8, [&] { return ai->stuckRespawns > 0; }));
    const glm::vec3 moved = zombie->transform().position();
    EXPECT_FALSE(moved.x > 24 && moved.z > 23) << "it left the pocket";
    EXPECT_TRUE(testing_support::RunUntil(*eng, 60 * 60, [&] { return DistanceToSoldier(zombie) < 3.0f; }))
        << "it reaches the soldier, now at " << DistanceToSoldier(zombie) << " m";
}

TEST_F(StuckZombieTest, AZombieAtTheSoldierOrWithAClearWayIsLeftWhereItIs) {
    BuildPocket();
    // A clear line: it closes in and is never moved.
    auto* walker = pool->ReuseObject(engine::TemplateRef("templates/poison.json"), {-5, 0.05f, 5},
                                     glm::quat(1, 0, 0, 0));
    walker->SetActive(true);
    // Pressed against the soldier, it covers no ground, and that is a fight, not a stuck walk.
    auto* fighter = pool->ReuseObject(engine::TemplateRef("templates/poison.json"), {-5, 0.05f, 26.5f},
                                      glm::quat(1, 0, 0, 0));
    fighter->SetActive(true);
    Frames(60 * 20);
    EXPECT_LT(DistanceToSoldier(walker), 3.0f);
    EXPECT_EQ(walker->GetComponent<game::ZombieAI>()->stuckRespawns, 0);
    EXPECT_EQ(fighter->GetComponent<game::ZombieAI>()->stuckRespawns, 0);
}

// Spawn points are drawn inside the navigation mesh's triangles, so in every shipped arena they
// lie on the floor, outside every obstacle and wall (a zombie is never placed where it cannot walk).
TEST(ShippedArenaSpawns, EveryDrawnSpawnPointIsOnTheFloorAndOutsideTheObstacles) {
    game::RegisterGameComponents();
    for (int level = 1; level <= 10; ++level) {
        engine::EngineOptions options;
        options.assetsDir = ZD_SOURCE_ASSETS_DIR;
        auto eng = engine::CreateEngine(options);
        engine::Scene& scene = eng->scenes().CreateScene("Arena");
        const std::string path =
            "templates/arenas/arena_" + std::string(level < 10 ? "0" : "") + std::to_string(level) + ".json";
        auto tmpl = engine::Assets().LoadTemplate(path);
        ASSERT_TRUE(tmpl) << path;
        engine::Assets().Instantiate(*tmpl, scene);
        ASSERT_TRUE(engine::NavMesh::Get().Bake(scene)) << path;
        auto* spawner = scene.CreateGameObject("Spawner")->AddComponent<game::WaveSpawnerManager>();
        std::vector<const engine::BoxCollider*> solids;
        for (const engine::BoxCollider* box : eng->scenes().FindObjectsOfType<engine::BoxCollider>()) {
            if (box->gameObject().layer() != engine::Layers::NameToLayer("Ground"))
                solids.push_back(box);
        }
        ASSERT_FALSE(solids.empty()) << path;
        for (int i = 0; i < 300; ++i) {
            const auto p = spawner->GetRandomPointOnNavMesh();
            ASSERT_TRUE(p) << path;
            EXPECT_LT(std::abs(p->y), 0.3f) << path << ": a spawn point off the floor";
            for (const engine::BoxCollider* box : solids) {
                const glm::vec3 c = box->transform().position() + box->center;
                const glm::vec3 h = box->size * 0.5f;
                EXPECT_FALSE(std::abs(p->x - c.x) < h.x && std::abs(p->z - c.z) < h.z)
                    << path << ": a spawn point inside " << box->gameObject().Name() << " at (" << p->x
                    << ", " << p->z << ")";
            }
        }
    }
}

}  // namespace
