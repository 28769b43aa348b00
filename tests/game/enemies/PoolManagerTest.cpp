/*
 * Checks how the pool manager fills its pools, hands out and recycles copies, and reports bad
 * requests and configurations. It runs a real engine on assets written to a temporary directory.
 * SetUp writes the scene list and the templates; each test then passes its own pool configuration
 * to LoadPool, which writes the level, starts the engine and returns the manager once its pools
 * are built. A probe component on the zombie template records activations in file-wide state,
 * which shows whether a copy really went through them. That state outlives a test, so SetUp resets
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/GameModule.h"
#include "game/enemies/PoolManager.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace {

using game::PoolManager;

// Stands in for a pooled zombie: it joins a registry when it becomes active and leaves it when it
// becomes inactive, as pooled components must.
std::set<const engine::Component*> g_registered;
// These totals only grow within a test, while the registry shows who is active now. A copy
// switched off and on again leaves the registry as it was but raises both totals.
int g_enables = 0;
int g_disables = 0;

class PooledProbe : public engine::Component {
public:
    void OnEnable() override {
        g_registered.insert(this);
        ++g_enables;
    }
    void OnDisable() override {
        g_registered.erase(this);
        ++g_disables;
    }
};

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_registered.clear();
        g_enables = 0;
        g_disables = 0;
        game::RegisterGameComponents();
        // The zombie template refers to the probe by this name, so it must be registered before a
        // scene loads that template.
        engine::ComponentRegistry::Instance().Register<PooledProbe>("TestPooledProbe");
        Write("build.json", R"({"scenes":[{"name":"Level","path":"scenes/level.json"}]})");
        Write("templates/zombie.json",
              R"({"name":"Zombie","transform":{"scale":[2,2,2]},"components":[{"type":"TestPooledProbe"}]})");
        Write("templates/coin.json", R"({"name":"Coin"})");
        // Ghost is in no valid pool configuration, which makes it the template to request when
        // there should be no pool.
        Write("templates/ghost.json", R"({"name":"Ghost"})");
    }
    // Creates missing folders and replaces an existing file, so LoadPool can be called again with
    // another level. The temporary stream is closed at the end of its statement, so the text is on
    // disk before the engine reads it.
    void Write(const std::string& rel, const std::string& text) {
        auto path = dir.path() / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Loads a level whose pool object has the given configuration and runs until it started.
    PoolManager* LoadPool(const std::string& poolConfig) {
        // Pools is object 0, a possible parent for the holders, and PoolManager is object 1. The
        // failing-load test relies on this order when it expects /objects/1 in the message.
        Write("scenes/level.json", R"({"objects":[{"name":"Pools"},{"name":"PoolManager","components":[)"
                                   R"({"type":"PoolManager","config":)" +
                                       poolConfig + "}]}]}");
        engine::EngineOptions options;
        options.assetsDir = dir.path();
        eng = engine::CreateEngine(options);
        auto op = eng->scenes().LoadSceneAsync(0);
        // EXPECT is used because gtest's ASSERT macros cannot be used in a function that returns a
        // value. The result is null when the pool object was skipped, so callers check it.
        EXPECT_TRUE(testing_support::RunUntil(*eng, 10, [&] { return op->isDone(); }));
        EXPECT_FALSE(op->failed()) << op->error();
        eng->Frame(testing_support::kFrameStep);  // Start builds the pools
        return PoolManager::instance();
    }
    std::shared_ptr<const engine::Template> Tmpl(const std::string& path) {
        return engine::Assets().LoadTemplate(path);
    }

    // Declared before the engine and therefore destroyed after it, so the asset folder exists for
    // as long as the engine does.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(PoolManagerTest, StartMakesInactiveCopiesUnderANamedHolder) {
    auto* pool = LoadPool(
        R"({"objectPoolTransform":"Pools","pool":[{"prefab":"templates/zombie.json","poolSize":3}]})");
    ASSERT_NE(pool, nullptr);
    // The holder's name is the template's name plus Anchor, and it sits under the object named by
    // objectPoolTransform.
    auto* holder = eng->scenes().Find("Pools/ZombieAnchor");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().childCount(), 3);
    auto copies = pool->Copies(*Tmpl("templates/zombie.json"));
    ASSERT_EQ(copies.size(), 3u);
    for (auto* copy : copies) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &holder->transform());
    }
    EXPECT_EQ(g_enables, 0) << "filling the pool runs no activation steps";
    EXPECT_EQ(g_disables, 0);
    EXPECT_TRUE(g_registered.empty());
}

TEST_F(PoolManagerTest, CopiesAreHandedOutInTurnAndTheFourthRequestRecyclesTheFirst) {
    auto* pool = LoadPool(R"({"pool":[{"prefab":"templates/zombie.json","poolSize":3}]})");
    ASSERT_NE(pool, nullptr);
    auto zombie = Tmpl("templates/zombie.json");
    // A snapshot of the ring before anything is handed out; the later checks refer to this
    // original order.
    const auto copies = pool->Copies(*zombie);

    std::vector<engine::GameObject*> handed;
    for (int i = 0; i < 3; ++i) {
        auto* copy = pool->ReuseObject(*zombie, {float(i), 0, 0}, engine::math::kIdentity);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->activeSelf()) << "the caller activates it";
        copy->SetActive(true);  // in play
        handed.push_back(copy);
    }
    EXPECT_EQ(handed, copies);
    EXPECT_EQ(g_registered.size(), 3u);
    // The first copy is still in play, so recycling it must add exactly one deactivation to this
    // number.
    const int disablesBefore = g_disables;

    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Three requests have moved each copy to the tail once, so the ring is back in its first order
    // and copy 0 is next.
    auto* fourth = pool->ReuseObject(*zombie, {9, 0, 4}, turned);
    EXPECT_EQ(fourth, copies[0]);
    EXPECT_FALSE(fourth->activeSelf());
    EXPECT_EQ(g_disables, disablesBefore + 1) << "the copy in play went through its deactivation";
    EXPECT_FALSE(g_registered.contains(fourth->GetComponent<PooledProbe>()));
    EXPECT_EQ(g_registered.size(), 2u);
    EXPECT_NEAR(fourth->transform().position().x, 9.0f, 1e-5f);
    EXPECT_NEAR(fourth->transform().position().z, 4.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(fourth->transform().rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_EQ(pool->Copies(*zombie).back(), copies[0]) << "the handed-out copy goes to the tail";
}

TEST_F(PoolManagerTest, HandedOutCopyTakesTheTemplateScale) {
    auto* pool = LoadPool(R"({"pool":[{"prefab":"templates/zombie.json","poolSize":1}]})");
    ASSERT_NE(pool, nullptr);
    auto zombie = Tmpl("templates/zombie.json");
    auto* copy = pool->ReuseObject(*zombie, {}, engine::math::kIdentity);
    copy->transform().SetLocalScale({0.1f, 0.1f, 0.1f});  // shrunk by an effect while in play
    // The pool has one copy, so this returns the shrunken one, which must be back at the
    // template's scale of 2.
    copy = pool->ReuseObject(*zombie, {}, engine::math::kIdentity);
    EXPECT_EQ(copy->transform().localScale(), glm::vec3(2.0f));
}

TEST_F(PoolManagerTest, TemplateListedTwiceGetsOneRingOfTheFirstSizeAndTwoHolders) {
    auto* pool = LoadPool(R"({"pool":[{"prefab":"templates/coin.json","poolSize":2},)"
                          R"({"prefab":"templates/coin.json","poolSize":5}]})");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Copies(*Tmpl("templates/coin.json")).size(), 2u);
    int holders = 0;
    // No objectPoolTransform is given here, so the holders are root objects of the scene.
    for (auto* root : eng->scenes().GetSceneByBuildIndex(0)->GetRootGameObjects())
        holders += root->Name() == "CoinAnchor" ? 1 : 0;
    EXPECT_EQ(holders, 2);
}

TEST_F(PoolManagerTest, TemplateWithoutAPoolLogsTheErrorAndGivesNothing) {
    auto* pool = LoadPool(R"({"pool":[{"prefab":"templates/coin.json","poolSize":2}]})");
    ASSERT_NE(pool, nullptr);
    // Capturing starts after the level has loaded, so the count below covers just the two
    // requests, one for each overload of ReuseObject.
    engine::LogCapture capture;
    EXPECT_EQ(pool->ReuseObject(*Tmpl("templates/ghost.json"), {}, engine::math::kIdentity), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "No object pool for Ghost"));
    EXPECT_EQ(pool->ReuseObject(engine::TemplateRef("templates/ghost.json"), {}, engine::math::kIdentity),
              nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
}

TEST_F(PoolManagerTest, APoolEntryWithoutCopiesOrTemplateFailsTheLoadNamingItsField) {
    // The cases are a missing size, a negative size and a missing template. The number after pool
    // is the index of the faulty entry: in the first case entry 0 is valid, so the message must
    // name pool/1.
    const struct {
        const char* config;
        const char* field;
    } cases[] = {
        {R"({"pool":[{"prefab":"templates/coin.json","poolSize":2},{"prefab":"templates/ghost.json"}]})",
         "/components/0/config/pool/1/poolSize"},
        {R"({"pool":[{"prefab":"templates/coin.json","poolSize":-3}]})",
         "/components/0/config/pool/0/poolSize"},
        {R"({"pool":[{"poolSize":4}]})", "/components/0/config/pool/0/prefab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        eng.reset();  // one engine at a time
        // The capture has to exist before LoadPool, because the error is logged while the scene
        // loads.
        engine::LogCapture capture;
        EXPECT_EQ(LoadPool(c.config), nullptr) << "the pool object is skipped";
        EXPECT_TRUE(capture.ContainsSubstring(std::string("scenes/level.json: /objects/1") + c.field));
    }
}

TEST_F(PoolManagerTest, DestroyedCopyLeavesTheRingInsteadOfBeingHandedOut) {
    auto* pool = LoadPool(R"({"pool":[{"prefab":"templates/coin.json","poolSize":2}]})");
    ASSERT_NE(pool, nullptr);
    auto coin = Tmpl("templates/coin.json");
    auto copies = pool->Copies(*coin);
    // Copy 0 is next in the ring when it is destroyed. Both requests must therefore skip it and
    // return copy 1, the only one left.
    eng->scenes().DestroyImmediate(copies[0]);
    EXPECT_EQ(pool->ReuseObject(*coin, {}, engine::math::kIdentity), copies[1]);
    EXPECT_EQ(pool->ReuseObject(*coin, {}, engine::math::kIdentity), copies[1]);
}

}  // namespace
