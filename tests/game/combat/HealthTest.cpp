/*
 * Checks how health falls, returns and is reported, and how burning, freezing, electric chains,
 * blasts, damage numbers and the health bar act on it. Targets come from MakeTarget and are hit by
 * direct calls, so many effects are checked without running a frame. Where time matters, frames of
 * 1/60 s are run to land clearly before or after a deadline. The pooling tests switch an object
 * off and on again and expect its temporary states to be gone.
 */
#include <vector>

#include "CombatTestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Burnable.h"
#include "game/combat/Conductable.h"
#include "game/combat/DamageArea.h"
#include "game/combat/Frozenable.h"
#include "game/combat/WorldspaceHealthBar.h"
#include "game/enemies/PoolManager.h"

namespace {

using combat_test::CombatWorld;

class HealthTest : public CombatWorld {
protected:
    // Records what a Health reports.
    struct Listener {
        std::vector<float> damaged;
        std::vector<float> healed;
        int deaths = 0;
        // The callbacks capture this, so the Listener must stay where it is for as long as the
        // Health can report. The second number gives each of the three subscriptions its own key.
        void Attach(game::Health& h) {
            h.OnDamaged.Add(engine::ListenerKey::Of(this, 1),
                            [this](float amount, engine::GameObject*) { damaged.push_back(amount); });
            h.OnHealed.Add(engine::ListenerKey::Of(this, 2),
                           [this](float amount) { healed.push_back(amount); });
            h.OnDie.Add(engine::ListenerKey::Of(this, 3), [this] { ++deaths; });
        }
    };
};

struct DefenceCase {
    const char* name;
    float start;
    float damage;
    float defence;
    // Health after the hit, clamped to the maximum of 100.
    float expectedHealth;
    // Whether OnDamaged must fire; in these cases it does so only when health really goes down.
    bool damagedCalled;
};

class DefenceTest : public HealthTest, public ::testing::WithParamInterface<DefenceCase> {};

// The damage taken is damage * (1 - defence / 1000). With 200, 50 becomes 40 and 80 falls to 40.
// With 1500, 50 becomes -25 and 80 would rise to 105, which the maximum cuts to 100; 10 becomes -5
// and 90 rises to 95.
TEST_P(DefenceTest, DefenceIsAPerMilleReductionWithNoFloorOrCap) {
    const DefenceCase& c = GetParam();
    auto t = MakeTarget("Zombie", {0, 0, 0}, 100);
    // Brings the target to the starting health. It comes before the listener is attached and the
    // defence is set, so this hit is neither recorded nor scaled.
    t.health->TakeDamage(100 - c.start, nullptr);
    Listener l;
    l.Attach(*t.health);
    t.health->bonusDefense = c.defence;
    t.health->TakeDamage(c.damage, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), c.expectedHealth);
    EXPECT_EQ(!l.damaged.empty(), c.damagedCalled);
    if (c.damagedCalled) {
        // The reported amount is the health really lost after defence, not the damage passed in.
        EXPECT_FLOAT_EQ(l.damaged[0], c.start - c.expectedHealth);
    }
    EXPECT_TRUE(l.healed.empty()) << "negative damage is not a heal";
    EXPECT_EQ(l.deaths, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefenceTest,
                         ::testing::Values(DefenceCase{"Defence200TakesFourFifths", 80, 50, 200, 40, true},
                                           DefenceCase{"Defence1000TakesNothing", 80, 50, 1000, 80, false},
                                           DefenceCase{"DefenceAbove1000RaisesHealthClamped", 80, 50, 1500,
                                                       100, false},
                                           DefenceCase{"NegativeDamageBelowTheCap", 90, 10, 1500, 95, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 70 leaves 30, so the hit of 500 reports 30 and kills. The third hit finds a dead target and adds
// neither a report nor a second death.
TEST_F(HealthTest, OverkillReportsTheRemainingHealthAndDiesOnce) {
    auto t = MakeTarget("Zombie", {0, 0, 0}, 100);
    Listener l;
    l.Attach(*t.health);
    t.health->TakeDamage(70, nullptr);
    t.health->TakeDamage(500, nullptr);
    t.health->TakeDamage(500, nullptr);
    ASSERT_EQ(l.damaged.size(), 2u) << "hits after death are ignored";
    EXPECT_FLOAT_EQ(l.damaged[1], 30);
    EXPECT_EQ(l.deaths, 1);
    t.health->Heal(10);
    EXPECT_TRUE(t.health->IsDead()) << "healing does not revive";
}

TEST_F(HealthTest, ReviveHealsAndIgnoresDamageWhileInvincible) {
    auto t = MakeTarget("Soldier", {0, 0, 0}, 100);
    t.health->InvincibleTime = 1.0f;
    t.health->TakeDamage(100, nullptr);
    ASSERT_TRUE(t.health->IsDead());
    t.health->HandleRevive();
    EXPECT_FALSE(t.health->IsDead());
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 100);
    t.health->TakeDamage(40, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 100) << "invincible";
    // Just past the InvincibleTime of 1 s, so the next hit of 40 counts again and takes 100 to 60.
    Frames(66);  // 1.1 s
    EXPECT_FALSE(t.health->Invincible);
    t.health->TakeDamage(40, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 60);
}

// With a multiplier of 2, an explosion of 10 still costs 10 (1000 to 990), while a plain hit of 10
// costs 20 (to 970). Passing the target itself as the source halves that to 10 (to 960).
TEST_F(HealthTest, ExplosionsIgnoreTheMultiplierAndSelfDamageIsReduced) {
    auto t = MakeTarget("Zombie", {0, 0, 0}, 1000);
    t.damageable->DamageMultiplier = 2;
    t.damageable->InflictDamage(10, true, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 990);
    t.damageable->InflictDamage(10, false, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 970);
    t.damageable->InflictDamage(10, false, t.object);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 960) << "own damage x 2 x 0.5";
}

// Each accepted hit takes 20, a tenth of the maximum of 200: the second one goes from 180 to 160,
// where a tenth of the current health would leave 162.
TEST_F(HealthTest, PercentageHitsAreRateLimited) {
    auto t = MakeTarget("Soldier", {0, 0, 0}, 200);
    t.damageable->delayEachDamage = 0.5f;
    t.damageable->InflictPercentHealthDamage(0.1f, false, nullptr);
    t.damageable->InflictPercentHealthDamage(0.1f, false, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 180);
    // 20 frames are about 0.33 s, inside the 0.5 s interval. After 20 more, 0.67 s have passed
    // since the accepted hit but only 0.33 s since the refused one, so the last hit lands only if
    // refused hits do not restart the interval.
    Frames(20);
    t.damageable->InflictPercentHealthDamage(0.1f, false, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 180) << "still within the interval";
    Frames(20);
    t.damageable->InflictPercentHealthDamage(0.1f, false, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 160);
}

TEST_F(HealthTest, BlinkEndsWithTheModelVisible) {
    auto t = MakeTarget("Zombie", {0, 0, 0}, 100);
    auto* model = t.object->AddComponent<engine::Renderer>();
    t.damageable->isBlink = true;
    t.damageable->blink = 0.05f;
    t.damageable->immuned = 0.3f;
    t.damageable->modelRenderer.resize(1);
    t.damageable->modelRenderer[0].Set(model);
    t.damageable->InflictDamage(1, false, nullptr);
    // The model is hidden by the hit itself, before any frame runs.
    EXPECT_FALSE(model->enabled());
    // Half a second, past the 0.3 s in immuned. The blink must not stop in a hidden phase,
    // whatever number of toggles fitted in.
    Frames(30);
    EXPECT_TRUE(model->enabled());
}

// Ticks of 10 land at 0, 1, 2 and 3 s, which takes 1000 to 960. StopBurning lets the burn go on
// for BurnDuration, here 2.5 s, so two more ticks follow.
TEST_F(HealthTest, ABurnOutlastsTheFlameByItsDuration) {
    auto t = MakeTarget("Zombie", {0, 0, 0}, 1000);
    auto* burnable = t.object->AddComponent<game::Burnable>();
    burnable->BurnDuration = 2.5f;
    auto* flame = Make("Flame")->AddComponent<engine::Renderer>();  // any component can own the stop
    burnable->InflictStartBurning(10, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 990) << "the first tick lands at once";
    Frames(60 * 3 + 6);  // in the flame for 3.1 s: ticks at 1, 2, 3
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 960);
    flame->StartRoutine(burnable->StopBurning());  // left the flame at 3.1 s: burns until 5.6 s
    // This runs to 7.1 s, so a burn that failed to stop at 5.6 s would show in extra ticks at 6
    // and 7 s.
    Frames(60 * 4);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 940) << "ticks at 4 and 5, none after the stop";
    EXPECT_FALSE(burnable->isBurning);
}

TEST_F(HealthTest, AFrozenTargetIsNotFrozenAgain) {
    auto t = MakeTarget("Zombie", {0, 0, 0}, 100);
    auto* frozen = t.object->AddComponent<game::Frozenable>();
    frozen->InflictStartFrozening(10, 1.0f, nullptr);
    EXPECT_TRUE(frozen->IsFrozenig);
    // Half way through the first freeze. If the second call restarted the 1 s, the target would
    // stay frozen until 1.5 s and the check at 1.1 s would fail.
    Frames(30);
    frozen->InflictStartFrozening(10, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 90) << "no second freeze damage";
    Frames(36);  // 1.1 s after the first freeze
    EXPECT_FALSE(frozen->IsFrozenig) << "the freeze was not extended";
}

// The charge may hit five times, but the other target, 30 units away, is out of its reach. The
// unused hits are dropped rather than spent on the first target again.
TEST_F(HealthTest, AChainWithNoNeighbourHitsOnlyTheFirst) {
    auto first = MakeTarget("Zombie", {0, 0, 0}, 100);
    auto far = MakeTarget("Far", {30, 0, 0}, 100);
    first.object->AddComponent<game::Conductable>();
    far.object->AddComponent<game::Conductable>();
    first.object->GetComponent<game::Conductable>()->InflictElectricDamage(10, 5, nullptr);
    EXPECT_FLOAT_EQ(first.health->CurrentHealth(), 90);
    EXPECT_FLOAT_EQ(far.health->CurrentHealth(), 100);
}

// The charge always jumps to the nearest other target, even one it has hit before. From b, a is 3
// away and c is 6, so c is never chosen: a takes three hits of 10 and b takes two.
TEST_F(HealthTest, AChainOfFiveHitsFiveTimesInAll) {
    auto a = MakeTarget("A", {0, 0, 0}, 100);
    auto b = MakeTarget("B", {3, 0, 0}, 100);
    auto c = MakeTarget("C", {9, 0, 0}, 100);
    for (auto* o : {a.object, b.object, c.object})
        o->AddComponent<game::Conductable>();
    a.object->GetComponent<game::Conductable>()->InflictElectricDamage(10, 5, nullptr);
    // a -> b (nearest) -> a -> b -> a: the charge bounces between the two close ones.
    EXPECT_FLOAT_EQ(a.health->CurrentHealth(), 70);
    EXPECT_FLOAT_EQ(b.health->CurrentHealth(), 80);
    EXPECT_FLOAT_EQ(c.health->CurrentHealth(), 100);
}

// Damage is 40 * distance / 5, so the target at 2.5 loses 20 and the one at the centre loses
// nothing. Counting the child collider as a second hit would leave 60, and applying the multiplier
// of 3 would leave 40.
TEST_F(HealthTest, AreaDamageGrowsWithDistanceAndHitsEachHealthOnce) {
    auto centre = MakeTarget("Centre", {0, 0, 0}, 100);
    auto mid = MakeTarget("Mid", {2.5f, 0, 0}, 100);
    // A second hit collider on a child of the mid target: still one hit.
    auto* child = Make("MidArm", {2.5f, 0, 0});
    // The child gets a collider and a Damageable but no Health of its own, so a hit on it counts
    // towards its parent's.
    child->transform().SetParent(&mid.object->transform());
    child->SetLayer(engine::Layers::NameToLayer("Enemy"));
    child->AddComponent<engine::SphereCollider>();
    child->AddComponent<game::Damageable>();
    mid.damageable->DamageMultiplier = 3;  // explosions ignore it
    auto* bomb = Make("Bomb", {0, 0, 0})->AddComponent<game::DamageArea>();
    bomb->AreaOfEffectDistance = 5;
    bomb->InflictDamageInArea(40, {0, 0, 0}, game::LayerMask{}, engine::QueryTriggerInteraction::Collide,
                              nullptr);
    EXPECT_FLOAT_EQ(centre.health->CurrentHealth(), 100) << "nothing at the centre";
    EXPECT_FLOAT_EQ(mid.health->CurrentHealth(), 80) << "half way, half the damage, once";
}

// The blast gathers its targets in the sphere around `center`, but scales each hit by the distance
// from the area component's own position: a blast set off away from its component hurts by that
// distance, and nothing outside the sphere around `center` is touched.
TEST_F(HealthTest, AreaDamageGathersAroundTheCentreAndScalesByDistanceFromTheComponent) {
    // The damage is 40 * distance / 5, with distance measured from the component. In the second
    // case that distance is 7.5, giving 60 damage and 40 health left, so the scale is not capped
    // at the full 40. In the third it is 4, giving 32 and leaving 68. In the last the target is 1
    // from the component but 9 from the centre, outside the sphere, so it keeps 100.
    struct Case {
        const char* what;
        glm::vec3 component;
        glm::vec3 center;
        glm::vec3 target;
        float health;  // left of 100 after a 40-damage blast of radius 5
    } cases[] = {
        {"component at the centre", {0, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}, 80},
        {"component away, target near the centre", {10, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}, 40},
        {"component away, target on the centre", {4, 0, 0}, {0, 0, 0}, {0, 0, 0}, 100 - 40 * 4 / 5.0f},
        {"target near the component, outside the sphere", {10, 0, 0}, {0, 0, 0}, {9, 0, 0}, 100},
    };
    float row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Targets and bombs of earlier cases stay in the scene, so the rows lie 50 apart, well
        // beyond the blast radius of 5.
        row += 50;  // each case far from the others
        const glm::vec3 offset(0, 0, row);
        auto target = MakeTarget("Target", c.target + offset, 100);
        auto* bomb = Make("Bomb", c.component + offset)->AddComponent<game::DamageArea>();
        bomb->AreaOfEffectDistance = 5;
        bomb->InflictDamageInArea(40, c.center + offset, game::LayerMask{},
                                  engine::QueryTriggerInteraction::Collide, nullptr);
        EXPECT_NEAR(target.health->CurrentHealth(), c.health, 1e-3f);
    }
}

}  // namespace

namespace {

using combat_test::CombatWorld;

// Switching an object off and on stands in for its return to a pool and its next use.
class PooledStateTest : public CombatWorld {};

TEST_F(PooledStateTest, AZombiePutAwayWhileFrozenComesBackAnimating) {
    auto t = MakeTarget("Zombie", {0, 0, 0}, 100);
    auto* animator = t.object->AddComponent<engine::Animator>();
    auto* frozen = t.object->AddComponent<game::Frozenable>();
    // The freeze deals no damage and would last 5 s, and no frame is run, so only the deactivation
    // can end it.
    frozen->InflictStartFrozening(0, 5.0f, nullptr);
    ASSERT_FALSE(animator->enabled());
    t.object->SetActive(false);
    t.object->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(frozen->IsFrozenig);
}

TEST_F(PooledStateTest, DeactivationEndsInvincibility) {
    auto t = MakeTarget("Soldier", {0, 0, 0}, 100);
    auto* fx = Make("Shield");
    // The shield starts hidden, so finding it active below proves that the routine showed it.
    fx->SetActive(false);
    t.health->InvincibleFX.Set(fx);
    // The routine runs up to its first wait inside StartRoutine: the flag and the shield are
    // checked with no frame in between. Its 10 s cannot run out here, so deactivation has to undo
    // both.
    t.health->StartRoutine(t.health->IEInvincibleTime(10));
    ASSERT_TRUE(t.health->Invincible);
    ASSERT_TRUE(fx->activeSelf());
    t.object->SetActive(false);
    t.object->SetActive(true);
    EXPECT_FALSE(t.health->Invincible);
    EXPECT_FALSE(fx->activeSelf());
    t.health->TakeDamage(10, nullptr);
    EXPECT_FLOAT_EQ(t.health->CurrentHealth(), 90);
}

}  // namespace

namespace {

class PopUpAndBarTest : public combat_test::CombatWorld {
protected:
    // The popup template is written to the engine's directory before the pool is created from it.
    // The label is the first child, where LastText looks for its Text.
    void SetUp() override {
        CombatWorld::SetUp();
        std::filesystem::create_directories(dir.path() / "templates");
        std::ofstream(dir.path() / "templates/popup.json")
            << R"({ "name": "Popup", "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] })";
        pool = Make("Pool")->AddComponent<game::PoolManager>();
        pool->CreatePool(engine::TemplateRef("templates/popup.json"), 4);
    }
    // With several popups showing, the one latest in the pool's order wins. With none showing, the
    // text found by an earlier call is returned, so an answer here does not prove that a popup is
    // visible; ActivePopups checks that.
    std::string LastText() {
        for (auto* copy : pool->Copies(*engine::Assets().LoadTemplate("templates/popup.json"))) {
            if (copy->activeSelf())
                last = copy->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text;
        }
        return last;
    }
    int ActivePopups() {
        int n = 0;
        for (auto* copy : pool->Copies(*engine::Assets().LoadTemplate("templates/popup.json")))
            n += copy->activeSelf() ? 1 : 0;
        return n;
    }
    game::PoolManager* pool = nullptr;
    std::string last;
};

// 2.5 shows as 2 because a tie goes to the even number. With a defence of 1500, a hit of 50
// becomes -25, and the number keeps its minus sign.
TEST_F(PopUpAndBarTest, DamageNumbersShowTheReducedDamageRoundedHalfToEven) {
    auto t = MakeTarget("Zombie", {0, 0, 0}, 100);
    t.health->canPopUp = true;
    t.health->DamagePopupPrefab = engine::TemplateRef("templates/popup.json");
    t.health->popUpTime = 0.5f;
    t.health->TakeDamage(2.5f, nullptr);
    EXPECT_EQ(LastText(), "2");
    t.health->TakeDamage(90, nullptr);  // more than is left: the number shows it all
    EXPECT_EQ(LastText(), "90");
    t.health->Init();
    t.health->bonusDefense = 1500;
    t.health->TakeDamage(50, nullptr);
    EXPECT_EQ(LastText(), "-25");
    // 40 frames are 0.67 s, longer than popUpTime. The earlier numbers must be gone before the
    // invincible hit, or the count of zero after it would prove nothing.
    eng->RunFrames(40);
    EXPECT_EQ(ActivePopups(), 0) << "hidden after popUpTime";
    t.health->Invincible = true;
    t.health->TakeDamage(50, nullptr);
    EXPECT_EQ(ActivePopups(), 0) << "no number while invincible";
}

TEST_F(PopUpAndBarTest, TheHealthBarEasesTowardTheRatioAndHidesWhenFull) {
    auto t = MakeTarget("Zombie", {0, 0, 0}, 100);
    auto* barRoot = Make("Bar");
    // The pivot is a separate object under the root: a full bar hides only the pivot, while
    // ActiveHealthBar hides the root that carries the bar component.
    auto* pivot = Make("Pivot");
    pivot->transform().SetParent(&barRoot->transform());
    auto* image = pivot->AddComponent<engine::Image>();
    auto* bar = barRoot->AddComponent<game::WorldspaceHealthBar>();
    bar->health.Set(t.health);
    bar->HealthBarImage.Set(image);
    bar->HealthBarPivot.Set(&pivot->transform());
    bar->healthBarParent.Set(barRoot);
    eng->RunFrames(2);
    EXPECT_FALSE(pivot->activeSelf()) << "full bars are hidden";
    t.health->TakeDamage(50, nullptr);
    // One frame after the drop to half health, the fill must lie strictly between the old ratio of
    // 1 and the new one of 0.5; two seconds later it has settled within 0.01.
    eng->RunFrames(1);
    EXPECT_TRUE(pivot->activeSelf());
    EXPECT_GT(image->fillAmount, 0.5f) << "eases, does not jump";
    EXPECT_LT(image->fillAmount, 1.0f);
    eng->RunFrames(120);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.01f);
    bar->ActiveHealthBar(false);
    EXPECT_FALSE(barRoot->activeSelf());
}

}  // namespace
