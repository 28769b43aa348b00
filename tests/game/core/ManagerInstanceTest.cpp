// The lobby's and the bunker's single-instance managers all follow the bases' one rule: the
// running copy is the instance, a switched-off or destroyed one reads as absent, and a second copy
// destroys itself when it becomes active.
#include <gtest/gtest.h>

#include "engine/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/bunker/BunkerManager.h"
#include "game/bunker/TycoonManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/sound/SoundManager.h"
#include "game/sound/VibrationManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

// Each manager by the accessor its callers use.
template <class T>
struct Accessor {
    static T* Get() { return T::Instance(); }
};
template <>
struct Accessor<game::TycoonManager> {
    static game::TycoonManager* Get() { return game::TycoonManager::instance(); }
};
template <>
struct Accessor<game::VibrationManager> {
    static game::VibrationManager* Get() { return game::VibrationManager::instance(); }
};

template <class T>
class ManagerInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = testing_support::CreateBareEngine(dir);
        scene = &eng->scenes().CreateScene("s");
    }
    T* Make(const char* name) { return scene->CreateGameObject(name)->template AddComponent<T>(); }
    void Frame() { eng->Frame(1.0 / 60); }

    // The screens read their look tables when they wake; the bare assets folder has none.
    engine::LogCapture quiet;
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
};

using Managers = ::testing::Types<game::BunkerManager, game::TycoonManager, game::VibrationManager,
                                  game::UiEquipmentSystemBrain, game::UiSurvivorShop, game::SoundManager>;
TYPED_TEST_SUITE(ManagerInstanceTest, Managers);

TYPED_TEST(ManagerInstanceTest, OnlyTheRunningFirstCopyIsTheInstance) {
    using A = Accessor<TypeParam>;
    EXPECT_EQ(A::Get(), nullptr) << "none in the scenes";
    TypeParam* first = this->Make("First");
    EXPECT_EQ(A::Get(), first);
    this->Frame();

    engine::Ref<TypeParam> second = this->Make("Second");
    EXPECT_EQ(A::Get(), first) << "a second copy never takes over";
    this->Frame();
    EXPECT_FALSE(second) << "the second copy destroyed itself";

    first->gameObject().SetActive(false);
    EXPECT_EQ(A::Get(), nullptr) << "an inactive manager reads as absent";
    first->gameObject().SetActive(true);
    EXPECT_EQ(A::Get(), first);
    first->SetEnabled(false);
    EXPECT_EQ(A::Get(), nullptr) << "a disabled manager reads as absent";
    first->SetEnabled(true);
    EXPECT_EQ(A::Get(), first);

    engine::Destroy(&first->gameObject());
    this->Frame();
    EXPECT_EQ(A::Get(), nullptr) << "a destroyed manager reads as absent";
    TypeParam* next = this->Make("Next");
    EXPECT_EQ(A::Get(), next) << "a later copy becomes the instance";
}

}  // namespace
