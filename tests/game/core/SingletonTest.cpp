/*
 * Tests the base classes behind the game's single-instance managers, using small types declared
 * here. A scene singleton found twice destroys the later copy, but the object goes away only when
 * a frame runs, so the tests step a frame before checking. A type with a creation attribute is
 * built from a JSON template on first access, while one without it gives null. The plain Singleton
 * is an ordinary shared object outside the scenes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineSetup.h"
#include "game/core/Singleton.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace {

class Plain : public game::SceneSingleton<Plain> {};

class Made : public game::SceneSingleton<Made> {
public:
    // Names the template to build from, which SetUp() writes as templates/MadeManager.json.
    static constexpr game::SingletonAttribute kSingletonAttribute{"MadeManager", true};
    void OnAwake() override { ++awakes; }
    int awakes = 0;
};

class Pool : public game::SimpleSceneSingleton<Pool> {};

class Table : public game::Singleton<Table> {
    // The constructor is private, so the base needs friendship to create the one object.
    friend class game::Singleton<Table>;
    Table() = default;

public:
    int value = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The template refers to the component as "TestMade", so the type must be registered under
        // that name before the template is used.
        engine::ComponentRegistry::Instance().Register<Made>("TestMade");
        std::filesystem::create_directories(dir.path() / "templates");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the engine is created.
        std::ofstream(dir.path() / "templates/MadeManager.json")
            << R"({"name": "x", "components": [{"type": "TestMade"}]})";
        eng = testing_support::CreateBareEngine(dir);
        scene = &eng->scenes().CreateScene("s");
    }
    // Declared before the engine and therefore destroyed after it, so the folder outlives its
    // user.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
};

TEST_F(SingletonTest, SecondSceneSingletonDestroysItselfAndInstanceFindsTheFirst) {
    Plain* first = scene->CreateGameObject("A")->AddComponent<Plain>();
    Plain* second = scene->CreateGameObject("B")->AddComponent<Plain>();
    EXPECT_FALSE(first->isDestroy);
    // The mark is set as soon as the component is added, while the object itself lasts until the
    // frame below; the Ref then reads as empty.
    EXPECT_TRUE(second->isDestroy);
    EXPECT_EQ(Plain::Instance(), first);
    engine::Ref<Plain> secondRef = second;
    eng->Frame(1.0 / 60);
    EXPECT_FALSE(secondRef);
    // The instance's object going away makes the next read search again.
    engine::Destroy(&first->gameObject());
    eng->Frame(1.0 / 60);
    EXPECT_FALSE(Plain::Instantiated());
    EXPECT_EQ(Plain::Instance(), nullptr);
}

TEST_F(SingletonTest, MissingInstanceIsMadeFromItsTemplateAndSurvivesLoads) {
    Made* made = Made::Instance();
    ASSERT_NE(made, nullptr);
    // The object takes the type's name, not the "x" written in the template.
    EXPECT_EQ(made->gameObject().Name(), "Made");
    EXPECT_EQ(made->gameObject().scene(), &eng->scenes().DontDestroyOnLoadScene());
    // One wake-up shows that a single copy was made, and the next read returns it again.
    EXPECT_EQ(made->awakes, 1);
    EXPECT_EQ(Made::Instance(), made);
}

TEST_F(SingletonTest, SimpleSceneSingletonKeepsTheFirstAndPlainSingletonIsShared) {
    Pool* first = scene->CreateGameObject("P1")->AddComponent<Pool>();
    scene->CreateGameObject("P2")->AddComponent<Pool>();
    eng->Frame(1.0 / 60);
    EXPECT_EQ(Pool::Instance(), first);
    EXPECT_EQ(eng->scenes().FindObjectsOfType<Pool>().size(), 1u);
    Table::Instance().value = 7;
    EXPECT_EQ(Table::Instance().value, 7);
}

// The one rule of every manager: an inactive or disabled instance reads as absent, a destroyed one
// too; the copy enabled while another runs destroys itself, and one enabled while the first is
// switched off takes over.
TEST_F(SingletonTest, InactiveOrDestroyedManagerReadsAsAbsent) {
    engine::GameObject* firstObject = scene->CreateGameObject("P1");
    Pool* first = firstObject->AddComponent<Pool>();
    EXPECT_EQ(Pool::Instance(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Pool::Instance(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Pool::Instance(), first);
    firstObject->SetActive(false);
    EXPECT_EQ(Pool::Instance(), nullptr);

    // The first is inactive at this point, so the second becomes the instance and is not destroyed
    // as a duplicate.
    Pool* second = scene->CreateGameObject("P2")->AddComponent<Pool>();
    EXPECT_EQ(Pool::Instance(), second);
    firstObject->SetActive(true);  // the old one comes back while the new one runs
    eng->Frame(1.0 / 60);
    EXPECT_EQ(Pool::Instance(), second);
    // Inactive objects are included in the search, so a count of 1 means the old copy is gone and
    // not merely hidden.
    EXPECT_EQ(eng->scenes().FindObjectsOfType<Pool>(true).size(), 1u);

    engine::Destroy(&second->gameObject());
    eng->Frame(1.0 / 60);
    EXPECT_EQ(Pool::Instance(), nullptr);

    // Repeats the checks on the other scene base, since Pool and Plain derive from different ones.
    Plain* plain = scene->CreateGameObject("A")->AddComponent<Plain>();
    EXPECT_EQ(Plain::Instance(), plain);
    plain->gameObject().SetActive(false);
    EXPECT_EQ(Plain::Instance(), nullptr);
    plain->gameObject().SetActive(true);
    EXPECT_EQ(Plain::Instance(), plain);
    engine::Destroy(&plain->gameObject());
    eng->Frame(1.0 / 60);
    EXPECT_EQ(Plain::Instance(), nullptr);
}

}  // namespace
