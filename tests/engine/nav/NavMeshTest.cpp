// Baking a navigation mesh from a level's flagged colliders and asking it for walkable points.
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace {

constexpr int kGround = 11;

class NavMeshTest : public ::testing::Test {
protected:
    NavMeshTest() { engine::Layers::SetName(kGround, "Ground"); }
    ~NavMeshTest() override { engine::Layers::ResetToDefaults(); }

    engine::BoxCollider* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                             int layer) {
        auto* go = scene.CreateGameObject(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->navigationSource = true;
        return box;
    }
    // A 20 x 20 m floor with its top at y = 0 and a 4 x 2 x 4 m block in the middle.
    void Arena() {
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kGround);
        Box("Block", {0, 1, 0}, {4, 2, 4}, 0);
    }

    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("level");
    engine::NavMesh& nav = engine::NavMesh::Get();
};

TEST_F(NavMeshTest, ObstacleInsidesAndTopsAreNotWalkable) {
    Arena();
    ASSERT_TRUE(nav.Bake(scene));
    ASSERT_FALSE(nav.indices().empty());
    ASSERT_EQ(nav.indices().size() % 3, 0u);
    const float radius = nav.settings.agentRadius;
    const float cell = nav.settings.cellSize;
    for (std::size_t t = 0; t < nav.indices().size(); t += 3) {
        glm::vec3 c(0.0f);
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(nav.indices()[t + k], nav.vertices().size());
            c += nav.vertices()[nav.indices()[t + k]] / 3.0f;
        }
        // Every triangle lies on the floor, outside the block grown by the agent radius, and inside
        // the arena shrunk by it (a cell of slack for the voxel grid).
        EXPECT_NEAR(c.y, 0.0f, 0.25f);
        const bool inBlock = std::abs(c.x) < 2 + radius - cell && std::abs(c.z) < 2 + radius - cell;
        EXPECT_FALSE(inBlock) << "triangle centre " << c.x << ", " << c.z;
        EXPECT_LE(std::abs(c.x), 10 - radius + cell);
        EXPECT_LE(std::abs(c.z), 10 - radius + cell);
    }
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1.0f).has_value());  // centre of the block
    EXPECT_FALSE(nav.SamplePosition({0, 2, 0}, 0.5f).has_value());  // its top
}

TEST_F(NavMeshTest, ObstacleOnTheGroundLayerWouldBeWalkableOnTop) {
    // The same block declared as floor: its top becomes walkable, which is why obstacles are cut out.
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kGround);
    Box("Stage", {0, 1, 0}, {6, 2, 6}, kGround);
    ASSERT_TRUE(nav.Bake(scene));
    auto top = nav.SamplePosition({0, 2, 0}, 0.5f);
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->y, 2.0f, 0.25f);
}

struct SampleCase {
    glm::vec3 point;
    float maxDistance;
    bool found;
    glm::vec3 expected;  // checked when found
    float tolerance;
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePointWithinReach) {
    Arena();
    ASSERT_TRUE(nav.Bake(scene));
    const float edge = 2 + nav.settings.agentRadius;  // the block's face pulled out by the radius
    const std::vector<SampleCase> cases = {
        {{5, 0.5f, 5}, 1.0f, true, {5, 0, 5}, 0.25f},       // above open floor: straight down
        {{2.2f, 0, 0}, 1.0f, true, {edge, 0, 0}, 0.3f},     // against the block: pushed out of it
        {{0, 0, 0}, 1.0f, false, {}, 0},                    // deep inside the block: out of reach
        {{0, 0, 0.5f}, 3.0f, true, {0, 0, edge}, 0.3f},     // ... in reach with a longer arm
        {{15, 0, 0}, 1.0f, false, {}, 0},                   // far outside the arena
        {{15, 0, 0}, 6.0f, true, {10 - 0.5f, 0, 0}, 0.3f},  // nearest is the arena's pulled-in edge
        {{5, 5, 5}, 1.0f, false, {}, 0},                    // high above: too far
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.point.x << "," << c.point.y << "," << c.point.z << " within " << c.maxDistance);
        auto hit = nav.SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit)
            continue;
        EXPECT_LE(glm::distance(*hit, c.point), c.maxDistance + 1e-4f);
        EXPECT_NEAR(hit->x, c.expected.x, c.tolerance);
        EXPECT_NEAR(hit->y, c.expected.y, 0.25f);
        EXPECT_NEAR(hit->z, c.expected.z, c.tolerance);
        const bool inBlock = std::abs(hit->x) < edge - 0.3f && std::abs(hit->z) < edge - 0.3f;
        EXPECT_FALSE(inBlock);
    }
}

TEST_F(NavMeshTest, DeclaredSettingsAreUsedAndInactiveSourcesAreLeftOut) {
    Arena();
    auto* settings = scene.CreateGameObject("Navigation")->AddComponent<engine::NavMeshSurface>();
    settings->agentRadius = 1.5f;
    auto* hidden = Box("Hidden", {6, 1, 6}, {2, 2, 2}, 0);
    hidden->gameObject().SetActive(false);
    ASSERT_TRUE(nav.Bake(scene));
    // 2.9 m from the block's face: walkable with a 1.5 m radius only 1 m further out.
    EXPECT_FALSE(nav.SamplePosition({3.2f, 0, 0}, 0.2f).has_value());
    EXPECT_TRUE(nav.SamplePosition({3.7f, 0, 0}, 0.2f).has_value());
    EXPECT_TRUE(nav.SamplePosition({6, 0, 6}, 0.3f).has_value());  // the inactive box cuts nothing
}

TEST_F(NavMeshTest, UnusableInputIsLoggedAndLeavesNoMesh) {
    engine::LogCapture capture;
    EXPECT_FALSE(nav.Bake(scene));  // nothing flagged
    EXPECT_TRUE(capture.ContainsSubstring("no navigation source on a ground layer"));
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 100.0f).has_value());

    Arena();
    engine::NavMeshSettings bad;
    bad.cellSize = 0;
    EXPECT_FALSE(nav.Bake(scene, bad));
    EXPECT_TRUE(capture.ContainsSubstring("cellSize"));
    EXPECT_FALSE(nav.IsBaked());

    ASSERT_TRUE(nav.Bake(scene));
    EXPECT_TRUE(nav.IsBaked());
    nav.Clear();
    EXPECT_FALSE(nav.SamplePosition({5, 0, 5}, 1.0f).has_value());
}

}  // namespace
