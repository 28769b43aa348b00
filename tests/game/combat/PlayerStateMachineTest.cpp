/*
 * Drives the soldier through moving, aiming, shooting, dying, reviving and winning. Input goes in
 * through the joystick axes, the scene or a broadcast event, and Step advances the level. Some
 * tests call OnUpdate directly, to look between the moment supState changes and the later step in
 * which the current state object follows it. Broadcasts act at once, so several checks come right
 * after one with no step between. The last two fixtures cover hazards and the win pose.
 */
#include "SoldierWorld.h"
#include "engine/anim/Camera.h"
#include "engine/anim/LineRenderer.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "game/combat/DangerArea.h"
#include "game/combat/IPlayerStats.h"
#include "game/combat/PlayerStates.h"
#include "game/combat/WeaponManager.h"
#include "game/data/CurrencyManager.h"
#include "game/data/IPaidUpgrade.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/StoredPlayerStats.h"

namespace {

using combat_test::SoldierWorld;
using SupState = game::PlayerStateMachine::SupState;

class PlayerStateMachineTest : public SoldierWorld {};

// Turning needs both axes to be non-zero, while moving needs only one. The diagonal input at the
// end shows that the same soldier does turn once both are set.
TEST_F(PlayerStateMachineTest, OneAxisAtZeroMovesWithoutTurning) {
    Step(30);  // settle on the floor in Defend + Walk
    ASSERT_NE(dynamic_cast<game::PlayerDefendState*>(soldier->CurrentState()), nullptr);
    ASSERT_NE(dynamic_cast<game::PlayerWalkState*>(Sub()), nullptr);
    const glm::quat before = soldier->transform().rotation();
    const glm::vec3 start = soldier->transform().position();
    joystick->SetAxes(1, 0);
    Step(30);
    EXPECT_GT(soldier->transform().position().x - start.x, 1.0f) << "moves";
    EXPECT_LT(engine::math::Angle(before, soldier->transform().rotation()), 0.01f) << "does not turn";
    joystick->SetAxes(0.6f, 0.6f);
    Step(30);
    // He snaps to within one step's turn (720 deg/s over 1/60 s) of the input direction.
    const float offInput =
        engine::math::Angle(soldier->transform().forward(), glm::vec3(0.7071f, 0, 0.7071f));
    // 720 / 60 is 12 degrees; the extra 0.01 absorbs rounding.
    EXPECT_LE(offInput, 12.01f);
    EXPECT_GT(engine::math::Angle(before, soldier->transform().rotation()), 30.0f)
        << "turns with both axes set";
}

// The vertical speed is normalised together with the input, so on the ground (vertical speed -1)
// a full tilt in any direction covers 1/sqrt(2) of speedStat and a half tilt less.
TEST_F(PlayerStateMachineTest, GroundSpeedIsTheInputNormalisedWithTheVerticalSpeed) {
    // The share is t / sqrt(t * t + 1) for a tilt of length t. Full tilt gives 1 / sqrt(2), or
    // 0.70711; a tilt of 0.5 gives 0.5 / sqrt(1.25), or 0.44721. The last case, (0.3, 0.4), also
    // has length 0.5, so direction makes no difference.
    struct Case {
        glm::vec2 axes;
        float share;  // of speedStat
    } cases[] = {
        {{1, 0}, 0.70711f},                // full tilt along one axis
        {{0.70711f, 0.70711f}, 0.70711f},  // full tilt on the diagonal
        {{0, -1}, 0.70711f},
        {{0.5f, 0}, 0.44721f},  // half tilt: 0.5 / sqrt(1.25)
        {{0.3f, 0.4f}, 0.44721f},
    };
    Step(30);  // on the floor in Defend + Walk
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axes.x << ", " << c.axes.y);
        joystick->SetAxes(c.axes.x, c.axes.y);
        // Two steps under the new input come before the start is taken, so the change of input
        // stays out of the measured stretch.
        Step(2);
        const glm::vec3 start = soldier->transform().position();
        Step(30);
        glm::vec3 moved = soldier->transform().position() - start;
        moved.y = 0;
        // The factor 0.5 is the time measured: 30 steps of 1/60 s.
        EXPECT_NEAR(glm::length(moved), c.share * soldier->Speed() * 0.5f, 0.02f);
        joystick->SetAxes(0, 0);
        Step(2);
    }
}

// He turns from the input's direction D toward his current facing, by at most one step's turn
// (720 deg/s over 1/60 s = 12 degrees): facing within 12 degrees of D he keeps his facing,
// facing further away he snaps to 12 degrees off D at once.
TEST_F(PlayerStateMachineTest, TheTurnRunsFromTheInputDirectionTowardTheFacing) {
    struct Case {
        float offInput;  // degrees between his facing and D before the step
        float after;     // and after it
    } cases[] = {{5, 5}, {11, 11}, {30, 12}, {90, 12}, {170, 12}};
    Step(30);
    // Both axes are non-zero, because he does not turn with one of them at zero.
    const glm::vec3 input = glm::normalize(glm::vec3(0.6f, 0, 0.8f));
    const glm::quat wanted = engine::math::LookRotation(input);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offInput);
        // The stick is released for a step, then the facing is set by hand, so exactly one step of
        // turning lies between the chosen angle and the check.
        joystick->SetAxes(0, 0);
        Step();
        soldier->transform().SetRotation(glm::angleAxis(glm::radians(c.offInput), glm::vec3(0, 1, 0)) *
                                         wanted);
        joystick->SetAxes(input.x, input.z);
        Step();
        EXPECT_NEAR(engine::math::Angle(soldier->transform().forward(), input), c.after, 0.05f);
    }
}

// The switch takes two updates: the first only sets supState to Attack, and the next one replaces
// the Defend state with Attack and Shoot.
TEST_F(PlayerStateMachineTest, AnEnemyInSightSwitchesToShootingOneStepLater) {
    Step(5);
    auto zombie = MakeTarget("Zombie", {4, 0, 0}, 1000);
    eng->Frame(testing_support::kFrameStep);  // the sight volume sees it
    ASSERT_EQ(soldier->m_VisionCollide->enemies.size(), 1u);
    // Called by hand to stop after a single update; Step below then makes the switch itself.
    soldier->OnUpdate();
    EXPECT_NE(dynamic_cast<game::PlayerDefendState*>(soldier->CurrentState()), nullptr) << "not yet";
    EXPECT_EQ(soldier->supState, SupState::Attack);
    Step();
    EXPECT_NE(dynamic_cast<game::PlayerAttackState*>(soldier->CurrentState()), nullptr);
    EXPECT_NE(dynamic_cast<game::PlayerShootState*>(Sub()), nullptr);
    EXPECT_TRUE(soldier->gunKeeper->activeInHierarchy()) << "the gun is shown";
    Step(120);
    EXPECT_LT(zombie.health->CurrentHealth(), 1000) << "and fires at it";
}

// Both targets stand 4 away on opposite sides, so only the order of arrival separates them. The
// step between the two lets the first be seen alone, and the second must stay unhurt for the whole
// run.
TEST_F(PlayerStateMachineTest, OnATieTheEarlierArrivalIsShot) {
    Step(5);
    auto first = MakeTarget("First", {4, 0, 0}, 1000);
    Step();
    auto second = MakeTarget("Second", {-4, 0, 0}, 1000);
    Step(40);
    EXPECT_GT(soldier->transform().forward().x, 0.95f) << "faces the first";
    EXPECT_LT(first.health->CurrentHealth(), 1000);
    EXPECT_FLOAT_EQ(second.health->CurrentHealth(), 1000);
}

TEST_F(PlayerStateMachineTest, AZombieDyingInSightDropsOutInTheSameStep) {
    Step(5);
    auto zombie = MakeTarget("Zombie", {4, 0, 0}, 1000);
    Step(3);
    ASSERT_EQ(soldier->supState, SupState::Attack);
    // Disabling the Damageable is what marks the zombie as dead here. No engine frame runs before
    // the check, so OnUpdate itself must drop it from the list and fall back to Defend.
    zombie.damageable->SetEnabled(false);
    soldier->OnUpdate();
    EXPECT_TRUE(soldier->m_VisionCollide->enemies.empty());
    EXPECT_EQ(soldier->supState, SupState::Defend);
}

// A stat record with fixed totals.
class FixedStats : public engine::Component, public game::IPlayerStats {
public:
    // The three totals all differ, so a value copied into the wrong stat would show.
    float GetTotalATK() const override { return 42; }
    float GetTotalHealth() const override { return 900; }
    float GetTotalDefense() const override { return 7; }
};

TEST_F(PlayerStateMachineTest, AStatRecordAddedLaterIsReadAndItsRemovalBringsBackTheDefaults) {
    // The shipped soldier carries the stored-stats reader; take it off to start from none.
    engine::Destroy(soldier->gameObject().GetComponent<game::StoredPlayerStats>());
    Step(2);
    EXPECT_FLOAT_EQ(soldier->attack, soldier->defaultAttack);
    auto* record = soldier->gameObject().AddComponent<FixedStats>();
    Step();
    EXPECT_FLOAT_EQ(soldier->attack, 42);
    EXPECT_FLOAT_EQ(soldier->health, 900);
    EXPECT_FLOAT_EQ(soldier->defense, 7);
    engine::Destroy(record);
    Step(2);
    EXPECT_FLOAT_EQ(soldier->attack, soldier->defaultAttack);
    EXPECT_FLOAT_EQ(soldier->health, soldier->defaultHealth);
}

// An upgrade spot that records the coins it is paid.
class RecordingUpgrade : public engine::Component, public game::IPaidUpgrade {
public:
    void Upgrade(int cost) override { paid += cost; }
    int paid = 0;
};

TEST_F(PlayerStateMachineTest, GoldPaysIntoAnUpgradeOnlyAboveThePrice) {
    auto* currency = eng->scenes().CreateGameObject("Currency")->AddComponent<game::CurrencyManager>();
    // This is the price of one payment: 10 gold is not more than 10, so nothing happens, while 11
    // is. The countdown shows which way it went, staying at 0 or being set to reloadPaid.
    currency->_goldPaidPerTime = 10;
    soldier->m_CurrencyManager.Set(currency);
    auto* spot = eng->scenes().CreateGameObject("Spot")->AddComponent<RecordingUpgrade>();
    auto* body = soldier->m_bodyCollision.Get();
    // Both fields are set by hand in place of walking the soldier onto the spot.
    body->canUpgradeTurrret = true;
    body->activeTurretUpgrade = spot;
    game::PlayerDataManager::SetGold(10);
    soldier->PayMoneyToUpgrade();
    EXPECT_FLOAT_EQ(soldier->timeDelayCountDown, 0) << "exactly the price pays nothing";
    game::PlayerDataManager::SetGold(11);
    soldier->PayMoneyToUpgrade();
    EXPECT_FLOAT_EQ(soldier->timeDelayCountDown, soldier->reloadPaid) << "a coin left";
}

// The soldier's full health is 200; the hit leaves 120, and the event alone, with no step run,
// brings it back.
TEST_F(PlayerStateMachineTest, ChangingEquipmentHealsToFull) {
    Step(2);
    soldier->m_health->TakeDamage(80, nullptr);
    ASSERT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 120);
    game::EventManager::Broadcast(game::Events::PlayerChangeEquipmentEvent);
    EXPECT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 200);
}

TEST_F(PlayerStateMachineTest, ReviveReturnsToDefendWithInvincibility) {
    // The capture starts before any step so that it covers the switch back to Defend, whose log
    // line is checked below.
    engine::LogCapture log;
    Step(2);
    soldier->m_health->TakeDamage(1000, nullptr);
    // The fatal hit sets supState at once, but the Die state is entered only at the next update,
    // which also turns off his sight.
    EXPECT_EQ(soldier->supState, SupState::Die);
    soldier->OnUpdate();  // the one step the level runs after the death
    ASSERT_NE(dynamic_cast<game::PlayerDieState*>(soldier->CurrentState()), nullptr);
    EXPECT_FALSE(soldier->m_VisionCollide->enabled());
    // The event restores health and starts invincibility immediately. The return to Defend and the
    // re-enabled sight follow one step later.
    game::EventManager::Broadcast(game::Events::PlayerReviveEvent);
    EXPECT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 200);
    EXPECT_TRUE(soldier->m_health->Invincible);
    Step();
    EXPECT_NE(dynamic_cast<game::PlayerDefendState*>(soldier->CurrentState()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "switch to defend"));
    EXPECT_TRUE(soldier->m_VisionCollide->enabled());
    soldier->m_health->TakeDamage(50, nullptr);
    EXPECT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 200) << "invincible for a while";
}

}  // namespace

namespace {

class DangerAreaTest : public combat_test::SoldierWorld {};

// Each tick deals the whole current health, and a defence of 500 halves it: 200 to 100, then 100
// to 50. Without that defence the first tick would kill him.
TEST_F(DangerAreaTest, AHazardTakesAShareOfTheCurrentHealthEveryHalfSecond) {
    soldier->m_health->bonusDefense = 500;  // halves every tick
    auto* hazard = eng->scenes().CreateGameObject("Acid");
    hazard->transform().SetPosition({0, 1, 0});
    auto* box = hazard->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {3, 3, 3};
    hazard->AddComponent<game::DangerArea>();
    Step(3);
    EXPECT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 100) << "all current health before defence";
    // 31 steps are a little over half a second, enough for exactly one more tick.
    Step(31);
    EXPECT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 50);
    hazard->transform().SetPosition({0, 1, 30});  // the soldier is out
    // A second and a half outside the box would be time for about three ticks, so unchanged health
    // shows that leaving it stops the damage.
    Step(90);
    EXPECT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 50);
}

}  // namespace

namespace {

class WinTest : public combat_test::SoldierWorld {};

TEST_F(WinTest, AWinHidesTheBarStopsTheGunAndTurnsToTheCamera) {
    soldier->GetWeaponManager()->SetActiveWeapon(8);  // the laser shows while it fires
    auto* camera = eng->scenes().CreateGameObject("Camera");
    camera->transform().SetPosition({0, 12, -10});
    soldier->cameraTransform.Set(&camera->transform());
    Step(5);
    // The health is large enough for the zombie to survive the laser, so he is still firing when
    // the win arrives.
    auto zombie = MakeTarget("Zombie", {0, 0, 5}, 100000);
    Step(10);
    ASSERT_LT(zombie.health->CurrentHealth(), 100000);
    auto* laser = soldier->gameObject().transform().Find("HandSocket/GunKeeper/LazerGun/Laser");
    ASSERT_NE(laser, nullptr);
    auto* line = laser->gameObject().GetComponent<engine::LineRenderer>();
    ASSERT_TRUE(line->enabled()) << "firing";
    game::EventManager::Broadcast(game::Events::LevelWinEvent);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(soldier->m_HealthBar->gameObject().activeSelf());
    // The camera is 10 behind him and 12 up. Looking straight at it would give forward.y of about
    // 0.77, so y near 0 shows that the height is left out of the turn.
    EXPECT_NEAR(soldier->transform().forward().z, -1.0f, 1e-3f) << "faces the camera, level";
    EXPECT_NEAR(soldier->transform().forward().y, 0.0f, 1e-3f);
}

TEST_F(WinTest, WithNoCameraNamedHeTurnsToTheMainCamera) {
    auto* camera = eng->scenes().CreateGameObject("Main Camera");
    // With cameraTransform empty, the camera is found as the main one, which is why this object
    // gets both the tag and a Camera component.
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition({10, 12, 0});
    ASSERT_FALSE(soldier->cameraTransform);
    Step(5);
    game::EventManager::Broadcast(game::Events::LevelWinEvent);
    EXPECT_NEAR(soldier->transform().forward().x, 1.0f, 1e-3f) << "faces the main camera, level";
    EXPECT_NEAR(soldier->transform().forward().y, 0.0f, 1e-3f);
}

}  // namespace
