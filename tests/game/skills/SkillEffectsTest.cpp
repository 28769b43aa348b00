/*
 * Exercises the soldier's skills in a small arena and checks what they do to targets, object pools
 * and the log. Each test calls Build first, because it creates the engine and the soldier. The
 * tests that need other settings change the skill controller's public fields before Cast
 * broadcasts the event that starts the skill. Game time advances only when frames are stepped, so
 * each wait is chosen to land between two expected moments. Results are read from Health values,
 * from the number of pooled copies that are switched on, and from the static counters in
 * ShowCounter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SkillWorld.h"
#include "engine/core/Log.h"
#include "game/combat/Projectiles.h"
#include "game/core/Events.h"
#include "game/enemies/PoolManager.h"
#include "game/skills/SkillControllers.h"
#include "game/skills/SkillEffects.h"

namespace {

using game::ActivatedSkillType;
using skills_test::Ground;
using skills_test::ShowCounter;

class SkillEffectsTest : public skills_test::SkillWorld {
protected:
    // Writes the kind into the one shared event object and broadcasts it. Listeners have run when
    // this returns: the tornado test looks for its twist without stepping a frame in between.
    void Cast(ActivatedSkillType kind) {
        game::Events::PlayerCastSkillEvent.skillType = kind;
        game::EventManager::Broadcast(game::Events::PlayerCastSkillEvent);
    }
    // Counts by activeSelf, so a result of 0 means that no copy is showing, not that the pool is
    // empty.
    int ActiveCopies(const char* templatePath) {
        auto tmpl = engine::TemplateRef(templatePath).Get();
        int n = 0;
        for (engine::GameObject* copy : game::PoolManager::instance()->Copies(*tmpl))
            n += copy->activeSelf() ? 1 : 0;
        return n;
    }
    // Leaves out y, so a difference in height between a target and an effect does not count as
    // distance.
    static float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
};

// The expected total follows from the asserted settings: a duration of 5 s with a wave each 1 s
// gives 5 waves, and 3 bolts per wave make 15.
TEST_F(SkillEffectsTest, TheStormDropsFifteenBoltsInFiveWavesAndTheyStrikeTheZombiesTheyHit) {
    Build(Ground::Here);
    auto* storm = Skill<game::LightningSkillController>("Lightning");
    ASSERT_NE(storm, nullptr);
    ASSERT_EQ(storm->duration, 5.0f);
    ASSERT_EQ(storm->lightingPerWave, 3);
    ASSERT_EQ(storm->delayBetweenBolts, 1.0f);
    // Bolts strike where they land: a target under every bolt of the first wave.
    storm->radiusAroundPlayer = 0.5f;
    auto target = MakeTarget("Zombie", {0, 0, 0});
    Step(2);
    // Read right before the cast, so the times in ShowCounter::shownAt can be compared as offsets
    // from it.
    const double start = eng->time().time();
    Cast(ActivatedSkillType::Lightning);
    // Half a second falls between the wave at 0 s and the one at 1 s, so just the first 3 bolts
    // have shown and the target should be at 1000 - 90 = 910.
    StepSeconds(0.5);
    EXPECT_EQ(ShowCounter::shown, 3);
    // Struck once per bolt, not once per collider or frame inside it.
    EXPECT_FLOAT_EQ(target.health->CurrentHealth(), 1000 - 3 * 30.0f);
    StepSeconds(7);
    // This has to be a fatal check, because the loop below reads shownAt up to index 14.
    ASSERT_EQ(ShowCounter::shown, 15);
    // The integer division gives the wave's second: bolts 0 to 2 are due at 0 s, bolts 3 to 5 at 1
    // s, and bolts 12 to 14 at 4 s. The tolerance of 0.05 s is three frames.
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR(ShowCounter::shownAt[i] - start, i / 3, 0.05) << "bolt " << i;
    // Each bolt puts itself away after its flash.
    EXPECT_EQ(ActiveCopies("templates/skills/lightning_bolt.json"), 0);
}

TEST_F(SkillEffectsTest, ATornadoPullsAndDamagesWhatIsInsideEveryIntervalAndIsGoneAfterFourSeconds) {
    Build(Ground::Here);
    auto* skill = Skill<game::TornadoSkillController>("Tornado");
    ASSERT_NE(skill, nullptr);
    // With a single twist each hit has one source, and the small radius puts it almost on the
    // soldier, about 2 m from the target.
    skill->twistCounter = 1;
    skill->radiusAroundPlayer = 0.1f;
    auto target = MakeTarget("Zombie", {2.0f, 0, 0});
    int hits = 0;
    // Counts damage events rather than health lost, so that the timing of the ticks and the amount
    // per tick can be checked apart.
    target.health->OnDamaged.Add(engine::ListenerKey::Of(&hits), [&](float, engine::GameObject*) { ++hits; });
    Step(2);
    Cast(ActivatedSkillType::Tornado);
    engine::GameObject* twist = nullptr;
    for (engine::GameObject* copy :
         game::PoolManager::instance()->Copies(*engine::TemplateRef("templates/skills/tornado.json").Get()))
        if (copy->activeSelf())
            twist = copy;
    ASSERT_NE(twist, nullptr);
    auto* tornado = twist->GetComponent<game::Tornado>();
    ASSERT_EQ(tornado->timeExist, 4.0f);
    const float interval = tornado->damageInterval;
    const glm::vec3 centre = twist->transform().position();
    const float startDistance = FlatDistance(target.object->transform().position(), centre);
    // The first tick comes as the tornado shows, before the physics step has found anything inside;
    // the target is damaged from the next tick on.
    const double shownAt = eng->time().time();
    // Steps to a moment measured from the cast, not by a fixed amount, so rounding to whole frames
    // does not add up over the calls. If 1.5 s have passed, until(2.0) steps the remaining 0.5 s,
    // which is 30 frames.
    auto until = [&](double t) { StepSeconds(shownAt + t - eng->time().time()); };
    Step(3);
    EXPECT_EQ(tornado->damageables.size(), 1u);
    EXPECT_EQ(hits, 0);
    // Checking 0.05 s before and after the interval pins the first damaging tick to within three
    // frames on either side.
    until(interval - 0.05);
    EXPECT_EQ(hits, 0);
    until(interval + 0.05);
    EXPECT_EQ(hits, 1);
    until(2 * interval + 0.05);
    EXPECT_EQ(hits, 2);
    until(2.0);
    EXPECT_LT(FlatDistance(target.object->transform().position(), centre), startDistance - 0.3f)
        << "pulled toward the centre";
    until(3.9);
    EXPECT_TRUE(twist->activeSelf());
    const int hitsBeforeEnd = hits;
    // Ticks at every interval up to 3.9 s, the one at 0 s finding nobody.
    EXPECT_EQ(hitsBeforeEnd, static_cast<int>(3.9f / interval));
    StepSeconds(0.2);
    EXPECT_FALSE(twist->activeSelf());
    // Pooled copies are shown again later, so the list of targets must not survive the hiding.
    EXPECT_TRUE(tornado->damageables.empty());
    const int hitsAtEnd = hits;
    // A tick may still fall between 3.9 s and the end at 4 s, so one more hit is allowed but not
    // required.
    EXPECT_LE(hitsAtEnd - hitsBeforeEnd, 1);
    StepSeconds(2);
    EXPECT_EQ(hits, hitsAtEnd) << "a hidden tornado deals nothing";
    EXPECT_FLOAT_EQ(target.health->CurrentHealth(), 1000 - hits * tornado->damage);
}

TEST_F(SkillEffectsTest, InvincibilityBlocksDamageAndItsPopUpsForItsDuration) {
    Build(Ground::Here);
    auto* skill = Skill<game::InvincibleSkillController>("Invincible");
    ASSERT_NE(skill, nullptr);
    auto* health = soldier->GetComponent<game::Health>();
    auto* damageable = soldier->GetComponent<game::Damageable>();
    // The skill must act on the same Health that the damage below goes through, or the later
    // checks would prove nothing.
    ASSERT_EQ(skill->SoldierHealth(), health);
    const char* popup = "templates/effects/damage_popup.json";
    Cast(ActivatedSkillType::Invincible);
    EXPECT_TRUE(health->Invincible);
    damageable->InflictDamage(30, false, nullptr);
    damageable->InflictDamage(30, true, nullptr);
    // Stops 0.2 s before the effect ends. The 0.4 s step further down then lands 0.2 s after the
    // end.
    StepSeconds(skill->invincibleTime - 0.2);
    damageable->InflictDamage(30, false, nullptr);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 200);
    EXPECT_EQ(ActiveCopies(popup), 0);
    StepSeconds(0.4);
    EXPECT_FALSE(health->Invincible);
    // The same hit as before now counts, taking 200 to 170 and showing one pop-up, which proves
    // that the earlier zeros came from the invincibility.
    damageable->InflictDamage(30, false, nullptr);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 170);
    EXPECT_EQ(ActiveCopies(popup), 1);
}

TEST_F(SkillEffectsTest, RocketsFallOntoMarkedGroundAndExplodeAmongTheZombies) {
    Build(Ground::Here);
    auto* rain = Skill<game::RocketSkillController>("Rocket");
    ASSERT_NE(rain, nullptr);
    rain->radiusAroundPlayer = 3;
    // Zombies all around where the rockets land; the blast grows with distance from its centre.
    std::vector<skills_test::SkillWorld::Target> zombies;
    for (int i = 0; i < 8; ++i) {
        // 0.785 is close to a quarter of pi, so eight steps spread the zombies evenly over a
        // circle of radius 4.5 m. For i = 2 the angle is 1.57, which puts that zombie near (0,
        // 4.5).
        const float a = static_cast<float>(i) * 0.785f;
        zombies.push_back(
            MakeTarget("Zombie" + std::to_string(i), {4.5f * std::cos(a), 0, 4.5f * std::sin(a)}));
    }
    Step(2);
    Cast(ActivatedSkillType::Rocket);
    // A single frame is enough to show the first wave while its rockets are still within 1 m of
    // their starting height.
    Step(1);
    std::vector<engine::GameObject*> firstWave;
    for (engine::GameObject* copy :
         game::PoolManager::instance()->Copies(*engine::TemplateRef("templates/skills/rocket.json").Get()))
        if (copy->activeSelf())
            firstWave.push_back(copy);
    ASSERT_EQ(static_cast<int>(firstWave.size()), rain->rocketPerWave);
    for (engine::GameObject* rocket : firstWave) {
        EXPECT_NEAR(rocket->transform().position().y, rain->rocketHeight, 1.0f);
        EXPECT_NEAR(rocket->transform().forward().y, -1.0f, 1e-4f) << "pointing straight down";
    }
    EXPECT_EQ(ActiveCopies("templates/skills/target_marker.json"), rain->rocketPerWave);
    // Time to drop is height divided by speed, taken from the controller so that the test follows
    // its settings.
    const float fall = rain->rocketHeight / rain->rocketSpeed;
    StepSeconds(fall + 0.1);
    for (engine::GameObject* rocket : firstWave)
        EXPECT_FALSE(rocket->activeSelf()) << "the first wave hit the ground";
    EXPECT_GT(ActiveCopies("templates/effects/explosion.json"), 0);
    // Allows for the start of all waves, the fall of the last rockets and a further FXCounter
    // seconds before the markers are counted.
    StepSeconds(rain->numwaves * rain->waveInterval + fall + rain->FXCounter);
    EXPECT_EQ(ActiveCopies("templates/skills/target_marker.json"), 0) << "markers go after their time";
    float dealt = 0;
    for (const auto& z : zombies)
        dealt += 1000 - z.health->CurrentHealth();
    // Landing points are drawn at random, so no single zombie is sure to be hit. The sum over the
    // ring is compared instead, and it must exceed the damage of one rocket.
    EXPECT_GT(dealt, rain->rocketDamage);
}

TEST_F(SkillEffectsTest, AMeteoriteFreezesAndDamagesTheZombiesAroundItsImpactOnce) {
    Build(Ground::Here);
    auto* rain = Skill<game::RocketSkillController>("Meteorite");
    ASSERT_NE(rain, nullptr);
    // The same controller class serves rockets and meteorites; skillType decides which cast it
    // answers.
    ASSERT_EQ(rain->skillType, ActivatedSkillType::Meteorite);
    // One strike within 0.5 m of the soldier leaves the zombie at 2 m in reach and the one at 12 m
    // out of it.
    rain->radiusAroundPlayer = 0.5f;
    rain->numwaves = 1;
    rain->rocketPerWave = 1;
    auto near = MakeTarget("Near", {2.0f, 0, 0});
    auto far = MakeTarget("Far", {12.0f, 0, 0});
    Step(2);
    Cast(ActivatedSkillType::Meteorite);
    StepSeconds(rain->rocketHeight / rain->rocketSpeed + 0.3);
    auto* frozen = near.object->GetComponent<game::Frozenable>();
    EXPECT_TRUE(frozen->IsFrozenig);
    EXPECT_FALSE(far.object->GetComponent<game::Frozenable>()->IsFrozenig);
    EXPECT_FLOAT_EQ(near.health->CurrentHealth(), 1000 - 10);
    EXPECT_FLOAT_EQ(far.health->CurrentHealth(), 1000);
    // The impact was about 0.3 s ago, so this stops some 0.7 s before the thaw. The next 1.5 s go
    // about 0.8 s past it.
    StepSeconds(game::FreezeController::kFrozenSeconds - 1);
    EXPECT_TRUE(frozen->IsFrozenig);
    StepSeconds(1.5);
    EXPECT_FALSE(frozen->IsFrozenig);
}

// Without walkable ground near the soldier no draw of a ground point can succeed: each strike is
// given up after a fixed number of draws, with a warning, and the game goes on.
class SkillsWithoutGroundTest : public SkillEffectsTest, public ::testing::WithParamInterface<Ground> {};

TEST_P(SkillsWithoutGroundTest, EachStrikeIsSkippedWithAWarningAfterThirtyDraws) {
    Build(GetParam());
    // Starts capturing after Build, so records from loading the arena stay out of the count.
    engine::LogCapture log;
    Cast(ActivatedSkillType::Tornado);
    Cast(ActivatedSkillType::Lightning);
    Cast(ActivatedSkillType::Rocket);
    StepSeconds(6);
    EXPECT_EQ(ShowCounter::shown, 0);
    EXPECT_EQ(ActiveCopies("templates/skills/tornado.json"), 0);
    EXPECT_EQ(ActiveCopies("templates/skills/rocket.json"), 0);
    const auto* rain = Skill<game::RocketSkillController>("Rocket");
    // One warning is expected per strike: 2 for the tornado cast, 15 for the storm and one for
    // each rocket of each wave.
    const int strikes = 2 + 15 + rain->numwaves * rain->rocketPerWave;
    int warnings = 0;
    for (const auto& r : log.Records())
        warnings += r.level == engine::LogLevel::Warning &&
                    r.message.find("no walkable ground within") != std::string::npos;
    EXPECT_EQ(warnings, strikes);
    EXPECT_TRUE(log.ContainsSubstring(
        "Skill Lightning on 'Lightning': no walkable ground within 10 m after 30 tries; strike skipped"));
}

// None builds no navigation mesh. FarAway builds one from x = 380 to x = 420, well outside the 10
// m in which the skills look for ground.
INSTANTIATE_TEST_SUITE_P(NoMeshAndFarMesh, SkillsWithoutGroundTest,
                         ::testing::Values(Ground::None, Ground::FarAway));

}  // namespace
