// The manager: callbacks that change the tween set mid-advance, links, ids, growth and faulty callbacks.
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

// Smallest concrete Object, used as something for tweens to be linked to.
class Dummy : public Object {};

// Three separate targets let a test see which tweens moved and which were stopped. Several tests
// depend on tweens being advanced in the order they were created.
class TweenManagerTest : public testing::Test {
protected:
    Tween Float(float& target, float end, float duration) {
        // The target is captured by reference and has to outlive the tween, unless the tween is
        // killed first.
        return tweens.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    void Step(float seconds) { tweens.Advance(seconds, seconds); }

    TweenManager tweens;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
};

TEST_F(TweenManagerTest, CallbackKillingATweenLaterInTheSameAdvanceStopsItAtOnce) {
    Tween victim;
    // The victim is captured by reference because its handle is assigned on the next line.
    // Creating this tween first also puts its turn before the victim's.
    Float(a, 1.0f, 0.5f).OnComplete([&] { victim.Kill(); });
    victim = Float(b, 1.0f, 1.0f);
    Step(0.25f);
    Step(0.25f);  // a completes and kills b before b's turn
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FALSE(victim.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(TweenManagerTest, CallbackKillingAnEarlierTweenOrItselfIsSafe) {
    Tween first = Float(a, 1.0f, 1.0f);
    Tween self;
    // The handle is captured by reference, so the callback sees the value assigned here. It first
    // runs in the step below, well after the assignment.
    self = Float(b, 1.0f, 1.0f).OnUpdate([&] {
        first.Kill();
        self.Kill();
    });
    Float(c, 1.0f, 1.0f);
    // Both a and b reach 0.25 in this step before the update callback kills them: a had its turn
    // already, and b's callback runs after its value is written. The second step then moves c
    // alone.
    Step(0.25f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f) << "tweens after the killer keep going";
    EXPECT_EQ(tweens.Count(), 1);
}

TEST_F(TweenManagerTest, TweenCreatedByACallbackFirstMovesOnTheNextAdvance) {
    Tween created;
    // The new tween joins the set while an advance is under way. It must not use the rest of that
    // step, so b stays at 0 until the next one.
    Float(a, 1.0f, 0.25f).OnComplete([&] { created = Float(b, 1.0f, 1.0f); });
    Step(0.25f);
    EXPECT_TRUE(created.IsActive());
    EXPECT_FLOAT_EQ(b, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(TweenManagerTest, RestartFromItsOwnCompletionKeepsTheTweenAlive) {
    int completions = 0;
    Tween tween;
    // The restart happens inside the completion callback, before auto-kill is applied. Auto-kill
    // therefore has to look at the tween's state after the callback, or it would remove a tween
    // that is running again.
    tween = Float(a, 1.0f, 0.5f).OnComplete([&] {
        if (++completions < 3)
            tween.Restart();
    });
    // Three runs of 0.5 need 1.5 s; the loop gives 2.0 s, enough to show that a fourth run does
    // not begin.
    for (int i = 0; i < 8; ++i)
        Step(0.25f);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(tween.IsActive()) << "auto-killed after the completion that did not restart it";
}

TEST_F(TweenManagerTest, TweenWhoseLinkedObjectIsDestroyedIsKilledWithoutTouchingItsTarget) {
    auto owner = std::make_unique<Dummy>();
    int writes = 0;
    int completions = 0;
    Tween tween = Float(a, 1.0f, 1.0f).SetLink(owner.get()).OnUpdate([&] { ++writes; }).OnComplete([&] {
        ++completions;
    });
    Step(0.25f);
    EXPECT_EQ(writes, 1);
    // The link has to detect the destroyed object by the next advance, before the setter runs. The
    // target here is a fixture float, so a stray write would show up in a and in writes.
    owner.reset();
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenManagerTest, LinkedTweenInASequenceIsDroppedAndTheRestPlaysOn) {
    auto owner = std::make_unique<Dummy>();
    Tween linked = Float(a, 1.0f, 1.0f).SetLink(owner.get());
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(linked).Join(Float(b, 1.0f, 1.0f));
    Step(0.25f);
    owner.reset();
    // Losing the linked tween must not stop the sequence: b plays to its end while a keeps the
    // 0.25 it had when the owner went away.
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FALSE(linked.IsActive());
}

TEST_F(TweenManagerTest, KillLinkedKillsOnlyThatObjectsTweens) {
    Dummy first;
    Dummy second;
    Float(a, 1.0f, 1.0f).SetLink(&first);
    Float(b, 1.0f, 1.0f).SetLink(&first);
    Float(c, 1.0f, 1.0f).SetLink(&second);
    // The return value is the number of tweens killed. No step has run yet, so a stays at 0.
    EXPECT_EQ(tweens.KillLinked(&first), 2);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(TweenManagerTest, KillByIdTouchesOnlyTaggedTweens) {
    int completions = 0;
    // Ids can be numbers or strings. Killing with true also jumps to the end value and runs the
    // completion callback, while killing by id alone, as with the string below, leaves the value
    // where it is.
    Float(a, 1.0f, 1.0f).SetId(7).OnComplete([&] { ++completions; });
    Float(b, 1.0f, 1.0f).SetId("fade");
    Float(c, 1.0f, 1.0f).SetId(8);
    EXPECT_EQ(tweens.Kill(7, true), 1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Kill("fade"), 1);
    EXPECT_EQ(tweens.Kill("missing"), 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(TweenManagerTest, KillAllEmptiesTheManager) {
    Float(a, 1.0f, 1.0f);
    tweens.CreateSequence().Append(Float(b, 1.0f, 1.0f));
    // Count includes the nested tween: a's tween, the sequence and the tween inside it make 3.
    // KillAll returns 2, since the nested tween goes along with its sequence and is not counted
    // separately.
    EXPECT_EQ(tweens.Count(), 3);
    EXPECT_EQ(tweens.KillAll(), 2);
    EXPECT_EQ(tweens.Count(), 0);
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(TweenManagerTest, GrowsPastTwoHundredTweens) {
    constexpr int kTweens = 1000;
    // Sized in full up front, because each tween keeps a reference to its element and a vector
    // that grew would move its elements elsewhere.
    std::vector<float> values(kTweens, 0.0f);
    int completions = 0;
    for (int i = 0; i < kTweens; ++i) {
        Float(values[i], static_cast<float>(i), 1.0f).OnComplete([&] { ++completions; });
    }
    EXPECT_EQ(tweens.Count(), kTweens);
    Step(0.5f);
    // Halfway from 0 to 999, which shows that a late tween is bound to its own element after the
    // storage has grown.
    EXPECT_FLOAT_EQ(values[999], 499.5f);
    Step(0.5f);
    EXPECT_EQ(completions, kTweens);
    for (int i = 0; i < kTweens; ++i)
        ASSERT_FLOAT_EQ(values[i], static_cast<float>(i)) << i;
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenManagerTest, ThrowingCallbacksAreLoggedAndTheTweensGoOn) {
    LogCapture log;
    int completions = 0;
    // The update callback throws on each advance and the completion callback on the last one.
    // Neither may stop the value from being written, keep the finished tween alive or hold up b,
    // which comes later in the same advance.
    Float(a, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("update exploded"); }).OnComplete([&] {
        ++completions;
        throw std::runtime_error("complete exploded");
    });
    Float(b, 1.0f, 1.0f);
    Step(0.5f);
    EXPECT_TRUE(log.ContainsSubstring("OnUpdate callback threw: update exploded"));
    // One throw gives one error entry: a has updated once so far and b has no callback.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.ContainsSubstring("OnComplete callback threw: complete exploded"));
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenManagerTest, ThrowingSetterIsLogged) {
    LogCapture log;
    tweens.To([] { return 0.0f; }, [](float) { throw std::runtime_error("no target"); }, 1.0f, 1.0f);
    Step(0.5f);
    EXPECT_TRUE(log.ContainsSubstring("setter threw: no target"));
}

TEST_F(TweenManagerTest, MissingSetterMakesNoTween) {
    LogCapture log;
    // An empty std::function throws when called, so the manager refuses it at creation and returns
    // an inactive handle instead of failing on a later advance.
    Tween tween = tweens.To([] { return 0.0f; }, std::function<void(float)>{}, 1.0f, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.Count(), 0);
    EXPECT_TRUE(log.ContainsSubstring("needs both a getter and a setter"));
}

TEST_F(TweenManagerTest, AdvanceFromACallbackIsIgnored) {
    LogCapture log;
    Float(a, 1.0f, 1.0f).OnUpdate([&] { tweens.Advance(1.0f, 1.0f); });
    Step(0.25f);
    // Had the nested call gone through, a would have reached its end. It is dropped with a log
    // message, and just the outer 0.25 counts.
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_TRUE(log.ContainsSubstring("called from a tween callback is ignored"));
}

}  // namespace
}  // namespace engine
