/*
 * Checks which target a DetectionModule picks, which signals it raises, and how HittableRegistry
 * keeps its entries. Probes list themselves in the registry as they are enabled and disabled.
 * Tests place them around a turret and call HandleTargetDetection by hand, each call being one
 * detection cycle, then compare the signal counters and the known target. SetUp has to run a frame
 * before the first cycle, because the module prepares its range when it starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/enemies/DetectionModule.h"
#include "game/enemies/HittableRegistry.h"
#include "game/enemies/IHittable.h"
#include "support/GameFixture.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace {

using game::DetectionModule;

// Something that can be hit, standing in for the combat layer's damage receiver: listed while
// enabled, as the receiver is.
class TargetProbe : public engine::Component, public game::IHittable {
public:
    void OnEnable() override { game::HittableRegistry::Add(*this); }
    void OnDisable() override { game::HittableRegistry::Remove(*this); }
    // Set directly by tests without emitting death, so the module can learn of it only by asking
    // IsDead.
    bool dead = false;
    engine::Signal<> death;
    bool IsDead() const override { return dead; }
    engine::Signal<>& OnDeath() override { return death; }
    // Does nothing, so an attack cannot change a probe; attacks are counted through onAttack
    // instead.
    void InflictPercentHealthDamage(float, bool, engine::GameObject*) override {}
};

class DetectionModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // copy_file does not create folders, so data must exist first. The file is in place before
        // the engine is created because the tests look up layers by name.
        std::filesystem::create_directories(dir.path() / "data");
        std::filesystem::copy_file(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "data/layers.json",
                                   dir.path() / "data/layers.json");
        eng = testing_support::CreateBareEngine(dir);
        scene = &eng->scenes().CreateScene("Level");
        auto* owner = scene->CreateGameObject("Turret");
        module = owner->AddComponent<DetectionModule>();
        module->HittableLayer.value = engine::Layers::GetMask({"Player"});
        // These two ranges give the distances used below their meaning: 5 can be attacked, 15 is
        // only seen, 30 is out of sight.
        module->DetectionRange = 20;
        module->AttackRange = 10;
        // All three listeners share this fixture as owner; the numbers 1 to 3 keep their keys
        // distinct.
        module->onDetectedTarget.Add(engine::ListenerKey::Of(this, 1), [this] { ++detected; });
        module->onLostTarget.Add(engine::ListenerKey::Of(this, 2), [this] { ++lost; });
        module->onAttack.Add(engine::ListenerKey::Of(this, 3), [this] { ++attacks; });
        eng->Frame(testing_support::kFrameStep);  // Start squares the range
    }

    // The probe is added last, once layer, position and collider are set. Tests run a cycle right
    // after this call without a frame in between, so a probe must be listed as soon as it is
    // added.
    TargetProbe* Target(const char* name, glm::vec3 at, const char* layer = "Player") {
        auto* object = scene->CreateGameObject(name);
        object->SetLayer(engine::Layers::NameToLayer(layer));
        object->transform().SetPosition(at);
        object->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        return object->AddComponent<TargetProbe>();
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
    DetectionModule* module = nullptr;
    int detected = 0;
    int lost = 0;
    int attacks = 0;
};

TEST_F(DetectionModuleTest, ATargetInAttackRangeIsReportedFirstAndAttackedFromTheNextCycle) {
    auto* target = Target("Soldier", {5, 0, 0});

    module->HandleTargetDetection();
    EXPECT_EQ(detected, 1);
    EXPECT_EQ(attacks, 0) << "the first cycle only reports detection";
    EXPECT_TRUE(module->IsTargetInAttackRange);
    EXPECT_EQ(module->KnownDetectedTarget.Get(), &target->gameObject());

    // Three cycles in all give one detection and two attacks: the first cycle detects, and each
    // later one attacks.
    module->HandleTargetDetection();
    module->HandleTargetDetection();
    EXPECT_EQ(detected, 1);
    EXPECT_EQ(attacks, 2);
    EXPECT_EQ(lost, 0);
}

TEST_F(DetectionModuleTest, ATargetBeyondAttackRangeIsSeenButNotAttacked) {
    // Between the attack range of 10 and the detection range of 20.
    Target("Soldier", {15, 0, 0});
    module->HandleTargetDetection();
    module->HandleTargetDetection();
    EXPECT_EQ(detected, 1);
    EXPECT_EQ(attacks, 0);
    EXPECT_TRUE(module->IsSeeingTarget);
    EXPECT_FALSE(module->IsTargetInAttackRange);
}

TEST_F(DetectionModuleTest, ATargetThatDiesOrLeavesIsLostOnce) {
    auto* target = Target("Soldier", {5, 0, 0});
    module->HandleTargetDetection();
    target->dead = true;
    module->HandleTargetDetection();
    // A second cycle with the target still dead must not report the loss again.
    module->HandleTargetDetection();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(module->KnownDetectedTarget);

    target->dead = false;
    module->HandleTargetDetection();
    EXPECT_EQ(detected, 2) << "back in sight after a gap counts as a new detection";
    // 30 is beyond the detection range of 20, so the same living target is now lost by distance
    // and not by death.
    target->transform().SetPosition({0, 0, 30});
    module->HandleTargetDetection();
    EXPECT_EQ(lost, 2);
}

TEST_F(DetectionModuleTest, OfTwoAtTheSameDistanceTheOneThatArrivedFirstIsChosen) {
    // Created first but 100 away, so it is out of range during the first cycle. Creation order and
    // arrival order thus differ, and the test can tell which one decides.
    auto* second = Target("Second", {0, 0, 100});
    auto* first = Target("First", {-6, 0, 0});
    module->HandleTargetDetection();
    // Now both are 6 away, on opposite sides, and the one already known from the earlier cycle has
    // to win the tie.
    second->transform().SetPosition({6, 0, 0});
    module->HandleTargetDetection();
    EXPECT_EQ(module->KnownDetectedTarget.Get(), &first->gameObject());

    // A nearer one takes over without a loss or a new detection.
    second->transform().SetPosition({3, 0, 0});
    module->HandleTargetDetection();
    EXPECT_EQ(module->KnownDetectedTarget.Get(), &second->gameObject());
    EXPECT_EQ(detected, 1);
    EXPECT_EQ(lost, 0);
}

TEST_F(DetectionModuleTest, ObjectsOnOtherLayersOrWithoutHealthAreIgnored) {
    Target("Zombie", {2, 0, 0}, "Enemy");
    // On the right layer, with a collider and only 1 away, but without a component that can be
    // hit, so being near and on the layer is not enough.
    auto* crate = scene->CreateGameObject("Crate");
    crate->SetLayer(engine::Layers::NameToLayer("Player"));
    crate->transform().SetPosition({1, 0, 0});
    crate->AddComponent<engine::SphereCollider>();
    module->HandleTargetDetection();
    EXPECT_EQ(detected, 0);
    EXPECT_FALSE(module->KnownDetectedTarget);
}

TEST_F(DetectionModuleTest, ADisabledOrDeactivatedTargetIsNoLongerFoundAndComesBackWhenEnabled) {
    auto* target = Target("Soldier", {5, 0, 0});
    module->HandleTargetDetection();
    ASSERT_EQ(module->KnownDetectedTarget.Get(), &target->gameObject());

    // Disabling the component and deactivating its object are separate routes to OnDisable, and
    // both have to take the probe out of the registry. Each counts as a loss, and the return in
    // between as a new detection, hence two of each at the end.
    target->SetEnabled(false);
    module->HandleTargetDetection();
    EXPECT_FALSE(module->KnownDetectedTarget);
    target->SetEnabled(true);
    module->HandleTargetDetection();
    EXPECT_EQ(module->KnownDetectedTarget.Get(), &target->gameObject());

    target->gameObject().SetActive(false);
    module->HandleTargetDetection();
    EXPECT_FALSE(module->KnownDetectedTarget);
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(detected, 2);
}

TEST_F(DetectionModuleTest, AmongACrowdOnAnotherLayerTheOneTargetOnItsLayerIsChosen) {
    // Zombies nearer than the soldier, all around the module: none of them is a candidate.
    for (int i = 0; i < 200; ++i) {
        // Steps of 0.1 radians over 200 zombies make about 20 radians, a little more than three
        // turns of a circle of radius 2.
        const float a = static_cast<float>(i) * 0.1f;
        Target("Zombie", {2 * std::cos(a), 0, 2 * std::sin(a)}, "Enemy");
    }
    auto* soldier = Target("Soldier", {8, 0, 0});
    module->HandleTargetDetection();
    EXPECT_EQ(module->KnownDetectedTarget.Get(), &soldier->gameObject());
    // The crowd must be left out of the candidates altogether, not merely lose to the soldier at
    // 8.
    EXPECT_EQ(module->actorInRange.size(), 1u);
}

TEST_F(DetectionModuleTest, TheRegistryKeepsEveryOtherEntryWhenOneLeavesAndListsEachOnce) {
    const std::uint32_t enemies = engine::Layers::GetMask({"Enemy"});
    // The registry is static and outlives an engine, so entries left by an earlier test would show
    // up here.
    const std::size_t before = game::HittableRegistry::Count(enemies);
    EXPECT_EQ(before, 0u) << "the hittables of an engine that went are still listed";
    std::vector<TargetProbe*> probes;
    for (int i = 0; i < 4; ++i)
        probes.push_back(Target("Zombie", {static_cast<float>(i), 0, 0}, "Enemy"));
    game::HittableRegistry::Add(*probes[1]);  // already listed
    // Four and not five: adding probe 1 a second time must not create a second entry.
    ASSERT_EQ(game::HittableRegistry::Count(enemies), before + 4);

    probes[1]->SetEnabled(false);  // from the middle: the last one takes its place
    probes[3]->gameObject().SetActive(false);
    // Deactivation has already removed this probe, so this second removal has to leave the other
    // entries alone.
    game::HittableRegistry::Remove(*probes[3]);  // no longer listed
    std::vector<engine::Component*> seen;
    game::HittableRegistry::ForEachOnLayers(enemies, [&](engine::Component& c) { seen.push_back(&c); });
    std::vector<engine::Component*> expected = {probes[0], probes[2]};
    // Removal changes the order of the entries, so both lists are sorted and only their contents
    // are compared.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(game::HittableRegistry::Count(engine::Layers::GetMask({"Player"})), 0u);
}

}  // namespace
