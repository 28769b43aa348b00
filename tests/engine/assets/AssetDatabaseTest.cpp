#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace {

struct AimConfig {
    float speed = 2.0f;
    engine::SceneRef<engine::GameObject> target;
    engine::SceneRef<engine::Transform> muzzle;
    std::vector<engine::SceneRef<engine::GameObject>> extras;
    engine::TemplateRef bullet;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AimConfig, speed, target, muzzle, extras, bullet)
};

class Aim : public engine::Component, public AimConfig {
public:
    using Config = AimConfig;
    void Awake() override { targetAtAwake = target.Get(); }
    void Update() override { ++updates; }
    engine::GameObject* targetAtAwake = nullptr;
    int updates = 0;
};

struct HitPointsConfig {
    int max = 100;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(HitPointsConfig, max)
};
class HitPoints : public engine::Component {
public:
    using Config = HitPointsConfig;
    Config config;
    int current = 0;
    void Awake() override { current = config.max; }
};

void RegisterTestComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Aim>("TestAim");
    r.Register<HitPoints>("TestHitPoints");
}

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        Write("build.json", R"({"scenes":[{"name":"Arena","path":"scenes/arena.json"}]})");
        Write("templates/zombie.json", R"({
            "name": "Zombie", "layer": 0,
            "components": [ { "type": "TestHitPoints", "config": { "max": 40 } },
                            { "type": "TestAim", "config": { "target": "Body/Head", "muzzle": "Body", "bullet": "templates/bullet.json" } } ],
            "children": [ { "name": "Body", "children": [ { "name": "Head" } ] } ] })");
        Write("templates/bullet.json", R"({ "name": "Bullet" })");
    }
    void Write(const std::string& rel, const std::string& text) {
        auto path = dir.path() / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::unique_ptr<engine::Engine> MakeEngine() {
        engine::EngineOptions o;
        o.assetsDir = dir.path();
        return engine::CreateEngine(o);
    }
    testing_support::TempDir dir;
};

TEST_F(AssetDatabaseTest, InstancesCopyTheWholeTreeWithTheirOwnStateAndResolvedRefs) {
    auto eng = MakeEngine();
    eng->scenes().CreateScene("s");
    auto tmpl = engine::Assets().LoadTemplate("templates/zombie.json");
    EXPECT_EQ(tmpl->ObjectCount(), 3u);
    auto* a = engine::Assets().Instantiate(*tmpl, {1, 0, 2}, engine::math::kIdentity);
    auto* b = engine::Assets().Instantiate(*tmpl, {5, 0, 0}, engine::math::kIdentity);
    ASSERT_TRUE(a && b);
    auto* aimA = a->GetComponent<Aim>();
    auto* aimB = b->GetComponent<Aim>();
    EXPECT_EQ(aimA->target.Get(), &a->transform().Find("Body/Head")->gameObject());
    EXPECT_EQ(aimB->target.Get(), &b->transform().Find("Body/Head")->gameObject())
        << "refs point into each copy";
    EXPECT_EQ(aimA->targetAtAwake, aimA->target.Get()) << "refs are set before Awake";
    EXPECT_EQ(aimA->muzzle.Get(), a->transform().Find("Body"));
    EXPECT_EQ(a->GetComponent<HitPoints>()->current, 40);
    a->GetComponent<HitPoints>()->current = 3;
    EXPECT_EQ(b->GetComponent<HitPoints>()->current, 40);
    EXPECT_FLOAT_EQ(a->transform().position().x, 1.0f);
    ASSERT_TRUE(aimA->bullet.Get());
    EXPECT_EQ(aimA->bullet.Get()->root().name, "Bullet");
}

TEST_F(AssetDatabaseTest, SceneLoadsObjectsTemplatesWithOverridesAndCrossReferences) {
    Write("scenes/arena.json", R"({ "objects": [
        { "name": "Boss", "template": "templates/zombie.json", "transform": { "position": [3, 0, 0] },
          "overrides": { "TestHitPoints": { "max": 500 } } },
        { "name": "Turret", "components": [ { "type": "TestAim", "config": { "target": "Boss/Body/Head", "extras": ["Boss", "Turret"] } } ] }
    ] })");
    auto eng = MakeEngine();
    auto op = eng->scenes().LoadSceneAsync(0);
    testing_support::RunUntil(*eng, 5, [&] { return op->isDone(); });
    ASSERT_FALSE(op->failed()) << op->error();
    auto* boss = eng->scenes().Find("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetComponent<HitPoints>()->current, 500);
    auto* turret = eng->scenes().Find("Turret")->GetComponent<Aim>();
    EXPECT_EQ(turret->target.Get(), eng->scenes().Find("Boss/Body/Head"));
    ASSERT_EQ(turret->extras.size(), 2u);
    EXPECT_EQ(turret->extras[1].Get(), eng->scenes().Find("Turret"));
    eng->Frame(1.0 / 60);
    EXPECT_GT(turret->updates, 0);
}

TEST_F(AssetDatabaseTest, BadObjectsAreSkippedWithErrorsNamingFileAndField) {
    Write("scenes/arena.json", R"({ "objects": [
        { "name": "Typo", "components": [ { "type": "TestAimm" } ] },
        { "name": "BadRef", "components": [ { "type": "TestAim", "config": { "target": "Nowhere/Head" } } ] },
        { "name": "BadType", "components": [ { "type": "TestHitPoints", "config": { "max": "lots" } } ] },
        { "name": "UnknownField", "components": [ { "type": "TestHitPoints", "config": { "maxx": 3 } } ] },
        { "name": "Fine", "components": [ { "type": "TestHitPoints" } ] }
    ] })");
    engine::LogCapture capture;
    auto eng = MakeEngine();
    auto op = eng->scenes().LoadSceneAsync(0);
    eng->Frame(1.0 / 60);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_NE(eng->scenes().Find("Fine"), nullptr);
    for (const char* name : {"Typo", "BadRef", "BadType", "UnknownField"}) {
        EXPECT_EQ(eng->scenes().Find(name), nullptr) << name;
    }
    EXPECT_TRUE(capture.ContainsSubstring(
        "scenes/arena.json: /objects/0/components/0/type: unknown component type 'TestAimm'"));
    EXPECT_TRUE(
        capture.ContainsSubstring("scenes/arena.json: config of TestAim/target: object 'BadRef': reference "
                                  "'Nowhere/Head' names no object"));
    EXPECT_TRUE(capture.ContainsSubstring(
        "scenes/arena.json: /objects/2/components/0/config: TestHitPoints: field 'max'"));
    EXPECT_TRUE(
        capture.ContainsSubstring("/objects/3/components/0/config: TestHitPoints: unknown field 'maxx'"));
}

TEST_F(AssetDatabaseTest, MalformedOrMissingFilesFailTheLoadNamingTheFile) {
    // A cut file, and a number past a double's range (the parser's range error, not a syntax one).
    for (const char* text : {R"({ "objects": [ { "name": )", R"({ "objects": [ { "layer": 1e999 } ] })"}) {
        SCOPED_TRACE(text);
        Write("scenes/arena.json", text);
        auto eng = MakeEngine();
        auto op = eng->scenes().LoadSceneAsync(0);
        eng->Frame(1.0 / 60);
        EXPECT_TRUE(op->failed());
        EXPECT_NE(op->error().find("scenes/arena.json: malformed JSON"), std::string::npos) << op->error();
    }

    Write("build.json", "{\"scenes\": 3}");
    try {
        MakeEngine();
        FAIL() << "a malformed build list must not load";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "build.json");
        EXPECT_EQ(e.field(), "/scenes");
    }
}

TEST_F(AssetDatabaseTest, SelfIncludingTemplateIsAnError) {
    Write("templates/loop.json",
          R"({ "name": "Loop", "children": [ { "template": "templates/loop.json" } ] })");
    auto eng = MakeEngine();
    EXPECT_THROW(engine::Assets().LoadTemplate("templates/loop.json"), engine::LoadError);
}

struct Catalogue {
    std::vector<std::string> names;
    int price = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Catalogue, names, price)
};

TEST_F(AssetDatabaseTest, DataAssetsAreReadOnceAndCached) {
    Write("data/catalogue.json", R"({ "names": ["pistol", "uzi"], "price": 30 })");
    auto eng = MakeEngine();
    auto first = engine::Assets().LoadData<Catalogue>("data/catalogue.json");
    EXPECT_EQ(first->names.size(), 2u);
    EXPECT_EQ(first->price, 30);
    EXPECT_EQ(first, engine::Assets().LoadData<Catalogue>("data/catalogue.json"));
    Write("data/bad.json", R"({ "price": "x" })");
    EXPECT_THROW(engine::Assets().LoadData<Catalogue>("data/bad.json"), engine::LoadError);
}

}  // namespace
