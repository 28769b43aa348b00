#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/enemies/WaveSpawnerManager.h"
#include "support/GameFixture.h"

namespace {

std::string Numbered(const char* pattern, int level) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, level);
    return buf;
}

// The shipped arenas and wave data, loaded from assets/ as a level would load them.
class LevelContentTest : public testing_support::GameFixture {
protected:
    engine::GameObject* Place(const std::string& path) {
        scene = &eng->scenes().CreateScene("Content");
        auto tmpl = engine::Assets().LoadTemplate(path);
        return engine::Assets().Instantiate(*tmpl, *scene);
    }
    engine::Scene* scene = nullptr;
};

TEST_F(LevelContentTest, EveryArenaBakesAWalledFloorAroundItsObstaclesAndGrowsWithTheLevel) {
    float previousArea = 0;
    std::size_t previousObstacles = 0;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("arena " + std::to_string(level));
        engine::GameObject* arena = Place(Numbered("templates/arenas/arena_%02d.json", level));
        eng->Frame(testing_support::kFrameStep);  // the baker runs when the scene starts
        const auto& nav = engine::NavMesh::Get();
        ASSERT_TRUE(nav.IsBaked());

        engine::BoxCollider* floor =
            arena->transform().Find("Floor")->gameObject().GetComponent<engine::BoxCollider>();
        const float half = floor->size.x / 2;
        EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.5f).has_value()) << "the soldier's start is walkable";
        EXPECT_FALSE(nav.SamplePosition({half + 4, 0, 0}, 2.0f).has_value()) << "nothing outside the walls";

        std::size_t obstacles = 0;
        for (engine::Transform* child : arena->transform().children()) {
            if (child->gameObject().Name().rfind("Obstacle", 0) != 0)
                continue;
            ++obstacles;
            auto inside = nav.SamplePosition(child->position() * glm::vec3(1, 0, 1), 0.4f);
            EXPECT_FALSE(inside.has_value()) << child->gameObject().Name() << " is cut out of the floor";
        }
        const float area = floor->size.x * floor->size.z;
        EXPECT_GT(area, previousArea);
        EXPECT_GT(obstacles, previousObstacles);
        previousArea = area;
        previousObstacles = obstacles;
        eng->scenes().DestroyImmediate(arena);
    }
}

TEST_F(LevelContentTest, EveryLevelHasTwoToSixWavesOfRisingBudgetsAndAllKindsAppearByLevelSix) {
    std::set<std::string> kindsSoFar;
    int previousFirstBudget = 0;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::GameObject* root = Place(Numbered("templates/levels/level_%02d_waves.json", level));
        auto* spawner = root->GetComponentInChildren<game::WaveSpawnerManager>();
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(root->GetComponentInChildren<game::AIManager>(), nullptr);
        const auto& waves = spawner->waves;
        EXPECT_GE(waves.size(), 2u);
        EXPECT_LE(waves.size(), 6u);
        int previous = 0;
        for (const game::Wave& w : waves) {
            EXPECT_GT(w.waveValue, previous) << "budgets rise within the level";
            EXPECT_GT(w.waveRate, 0);
            ASSERT_FALSE(w.enemies.empty());
            for (const game::EnemyData& e : w.enemies) {
                EXPECT_GT(e.cost, 0);
                EXPECT_TRUE(e.enemyPrefab.Get()) << e.enemyPrefab.path;
                kindsSoFar.insert(e.enemyPrefab.path);
                if (level <= 2) {
                    EXPECT_LE(e.cost, 2) << "the first levels only send the cheap kinds";
                }
            }
            previous = w.waveValue;
        }
        EXPECT_GT(waves.front().waveValue, previousFirstBudget) << "levels get harder";
        previousFirstBudget = waves.front().waveValue;
        if (level == 6) {
            EXPECT_EQ(kindsSoFar.size(), 6u);
        }
        eng->scenes().DestroyImmediate(root);
    }
}

}  // namespace
