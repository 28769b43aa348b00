/*
 * Writes small JSON projects into a temporary folder, builds an engine over them and checks what
 * the loader makes of templates, scenes and data files. The fixture registers the test components
 * and writes a build list whose scene 0 is scenes/arena.json; a test then writes that scene or
 * another file before asking for it. The build list is read while the engine is created, the
 * others on request. Faults inside one object are logged and cost only that object, while an
 * unreadable scene, template or data file fails its whole load.
 */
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
    // Written in JSON as a slash-separated path of object names, and resolved to a live object for
    // each instance.
    engine::SceneRef<engine::GameObject> target;
    engine::SceneRef<engine::Transform> muzzle;
    std::vector<engine::SceneRef<engine::GameObject>> extras;
    engine::TemplateRef bullet;
    // Fields left out of the JSON keep the defaults above, so a config may name only what it
    // changes.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AimConfig, speed, target, muzzle, extras, bullet)
};

// Inherits its configuration, so the fields are read straight from the component. HitPoints below
// holds its own in a member instead, and the registry has to fill both forms.
class Aim : public engine::Component, public AimConfig {
public:
    using Config = AimConfig;
    // Keeps what the reference pointed to at this moment, so a test can tell whether references
    // were resolved before Awake or only later.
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
    // Derived from the configuration once, so template values and overrides must be in place
    // before Awake; a later change to max would not reach it.
    void Awake() override { current = config.max; }
};

// A configuration with checks of meaning: every gear has teeth.
struct GearboxConfig {
    std::vector<int> teeth;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GearboxConfig, teeth)
    void Validate(engine::ConfigErrors& errors) const {
        // Goes on after a fault so that one load reports every bad gear: [8, 0, -1] gives errors
        // at /teeth/1 and /teeth/2. An empty list adds no error.
        for (std::size_t i = 0; i < teeth.size(); ++i) {
            if (teeth[i] <= 0)
                errors.Add("/teeth/" + std::to_string(i), "a gear needs teeth");
        }
    }
};
class Gearbox : public engine::Component, public GearboxConfig {
public:
    using Config = GearboxConfig;
};

// These names are what the "type" fields in the JSON refer to. The registry is a single shared
// instance and SetUp calls this before each test, so registering the same name again has to be
// harmless.
void RegisterTestComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Aim>("TestAim");
    r.Register<HitPoints>("TestHitPoints");
    r.Register<Gearbox>("TestGearbox");
}

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        Write("build.json", R"({"scenes":[{"name":"Arena","path":"scenes/arena.json"}]})");
        // Reference paths start below the template's root, hence "Body/Head" and not
        // "Zombie/Body/Head". Scene files start from the scene's top objects instead.
        Write("templates/zombie.json", R"({
            "name": "Zombie", "layer": 0,
            "components": [ { "type": "TestHitPoints", "config": { "max": 40 } },
                            { "type": "TestAim", "config": { "target": "Body/Head", "muzzle": "Body", "bullet": "templates/bullet.json" } } ],
            "children": [ { "name": "Body", "children": [ { "name": "Head" } ] } ] })");
        Write("templates/bullet.json", R"({ "name": "Bullet" })");
    }
    // Replaces a file that already exists, which lets a test rewrite arena.json or build.json. The
    // stream is a temporary, so the text is flushed and closed by the end of the statement, before
    // an engine can read it.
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
    // Belongs to the fixture, so it outlives the engine each test holds in a local variable.
    testing_support::TempDir dir;
};

TEST_F(AssetDatabaseTest, InstancesCopyTheWholeTreeWithTheirOwnStateAndResolvedRefs) {
    auto eng = MakeEngine();
    eng->scenes().CreateScene("s");
    auto tmpl = engine::Assets().LoadTemplate("templates/zombie.json");
    // Zombie, Body and Head: the count takes in nested children.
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
    // Damage to one copy must not show in the other, which would happen if instances shared
    // component state.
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
    // The override replaces the template's 40 before Awake copies max into current.
    EXPECT_EQ(boss->GetComponent<HitPoints>()->current, 500);
    // The turret's target lies inside an object made from a template, and its extras name the
    // turret itself, so references can be resolved only once the scene's objects exist.
    auto* turret = eng->scenes().Find("Turret")->GetComponent<Aim>();
    EXPECT_EQ(turret->target.Get(), eng->scenes().Find("Boss/Body/Head"));
    ASSERT_EQ(turret->extras.size(), 2u);
    EXPECT_EQ(turret->extras[1].Get(), eng->scenes().Find("Turret"));
    // Runs one more frame because loading alone need not have called Update.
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
    // Has to exist before the load, since the errors are logged while the scene is being read.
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
    // A reference fault is reported by component field and object name, where the other faults
    // give a JSON path.
    EXPECT_TRUE(
        capture.ContainsSubstring("scenes/arena.json: config of TestAim/target: object 'BadRef': reference "
                                  "'Nowhere/Head' names no object"));
    EXPECT_TRUE(capture.ContainsSubstring(
        "scenes/arena.json: /objects/2/components/0/config: TestHitPoints: field 'max'"));
    // The JSON macro ignores keys it doesn't know, so the loader has to look for them itself.
    // Otherwise "maxx" would quietly leave max at 100.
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

    // A number where the list of scenes belongs. This fails in MakeEngine itself, before there is
    // a load operation to carry the error, so it arrives as an exception.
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
    // The loader has to notice the cycle and throw; following the include each time would never
    // end.
    EXPECT_THROW(engine::Assets().LoadTemplate("templates/loop.json"), engine::LoadError);
}

TEST_F(AssetDatabaseTest, AConfigurationThatFailsItsChecksIsSkippedNamingTheFaultyField) {
    // Valid by itself, so the fault in "Overridden" comes from its override alone. "Fine" uses the
    // same template afterwards and shows that the rejected override left it unchanged.
    Write("templates/box.json",
          R"({ "name": "Box", "components": [ { "type": "TestGearbox", "config": { "teeth": [8] } } ] })");
    Write("scenes/arena.json", R"({ "objects": [
        { "name": "Direct", "components": [ { "type": "TestGearbox", "config": { "teeth": [8, 0, -1] } } ] },
        { "name": "Overridden", "template": "templates/box.json", "overrides": { "TestGearbox": { "teeth": [0] } } },
        { "name": "Fine", "template": "templates/box.json" }
    ] })");
    engine::LogCapture capture;
    auto eng = MakeEngine();
    auto op = eng->scenes().LoadSceneAsync(0);
    eng->Frame(1.0 / 60);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed()) << "a bad object is skipped, the scene loads";
    EXPECT_EQ(eng->scenes().Find("Direct"), nullptr);
    EXPECT_EQ(eng->scenes().Find("Overridden"), nullptr);
    EXPECT_NE(eng->scenes().Find("Fine"), nullptr);
    // Both faults share one message: the first carries the full path, the second only its path
    // within the configuration.
    EXPECT_TRUE(
        capture.ContainsSubstring("scenes/arena.json: /objects/0/components/0/config/teeth/1: "
                                  "TestGearbox: a gear needs teeth; /teeth/2: a gear needs teeth"));
    EXPECT_TRUE(capture.ContainsSubstring(
        "scenes/arena.json: /objects/1/overrides/TestGearbox/teeth/0: TestGearbox: a gear needs teeth"));
}

TEST_F(AssetDatabaseTest, SceneChecksSeeEveryConfigurationWhereItWasWrittenAndTheirFaultsAreLogged) {
    Write("templates/box.json", R"({ "name": "Box", "children": [
        { "name": "Inner", "components": [ { "type": "TestGearbox", "config": { "teeth": [3] } } ] } ] })");
    Write("scenes/arena.json", R"({ "objects": [
        { "name": "Outer", "components": [ { "type": "TestHitPoints" }, { "type": "TestGearbox", "config": { "teeth": [5] } } ] },
        { "name": "Boxed", "template": "templates/box.json" }
    ] })");
    std::vector<std::string> seen;
    // The check below sits in the shared registry and holds a reference to seen. This guard
    // removes it when the test ends, even if an ASSERT returns early, and being declared after
    // seen it is destroyed first.
    struct Removed {
        ~Removed() { engine::ComponentRegistry::Instance().RemoveSceneCheck("test gears"); }
    } removed;
    engine::ComponentRegistry::Instance().AddSceneCheck("test gears", [&](const std::vector<
                                                                              engine::ComponentRegistry::
                                                                                  ConfigSite>& sites,
                                                                          std::vector<
                                                                              engine::ComponentRegistry::
                                                                                  SceneFault>& faults) {
        for (const auto& site : sites) {
            // Gives null for a site of another component type, which is how the TestHitPoints
            // entry is passed over.
            if (const GearboxConfig* gears = site.ConfigOf<Gearbox>()) {
                seen.push_back(site.file + " " + site.field);
                // front() needs at least one entry, which both lists have. The 5 in the scene
                // passes and the 3 in the template is reported.
                if (gears->teeth.front() < 4)
                    faults.push_back({site.file, site.field + "/teeth/0", "too few teeth for this scene"});
            }
        }
    });
    engine::LogCapture capture;
    auto eng = MakeEngine();
    auto op = eng->scenes().LoadSceneAsync(0);
    eng->Frame(1.0 / 60);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_NE(eng->scenes().Find("Boxed"), nullptr) << "a scene check fails no object";
    // A configuration that came through a template is reported at its place in the template file,
    // not at the scene object that uses it.
    EXPECT_EQ(seen, (std::vector<std::string>{"scenes/arena.json /objects/0/components/1/config",
                                              "templates/box.json /children/0/components/0/config"}));
    EXPECT_TRUE(capture.ContainsSubstring(
        "templates/box.json: /children/0/components/0/config/teeth/0: too few teeth for this scene"));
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
    // Catalogue has no equality operator, so this compares the handles: the second load must
    // return the very same object.
    EXPECT_EQ(first, engine::Assets().LoadData<Catalogue>("data/catalogue.json"));
    Write("data/bad.json", R"({ "price": "x" })");
    EXPECT_THROW(engine::Assets().LoadData<Catalogue>("data/bad.json"), engine::LoadError);
}

TEST_F(AssetDatabaseTest, ADataAssetThatFailsItsChecksFailsTheLoadNamingTheField) {
    Write("data/gears.json", R"({ "teeth": [12, 0] })");
    auto eng = MakeEngine();
    try {
        // The configuration type is loaded directly, with no component around it, and its Validate
        // still runs. The field path therefore starts at the root of the file.
        engine::Assets().LoadData<GearboxConfig>("data/gears.json");
        FAIL() << "accepted";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "data/gears.json");
        EXPECT_EQ(e.field(), "/teeth/1");
        EXPECT_NE(std::string(e.what()).find("a gear needs teeth"), std::string::npos) << e.what();
    }
}

}  // namespace
