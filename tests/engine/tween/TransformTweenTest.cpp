/*
 * Runs transform tweens through a real engine and its frame loop instead of stepping a manager by
 * hand, checking that they follow game time and are killed once the object they move has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSubsystem.h"
#include "support/RunUntil.h"

namespace {

TEST(TransformTweenTest, MovesWithTheFrameLoopAndDiesWithItsObject) {
    engine::Engine eng;
    auto* go = eng.scenes().CreateScene("t").CreateGameObject("Crate");
    engine::DoMove(go->transform(), {10, 0, 0}, 1.0f).SetEase(engine::Ease::Linear);
    testing_support::RunFrames(30);
    EXPECT_NEAR(go->transform().position().x, 5.0f, 0.2f);

    engine::Tween paused = engine::DoScale(go->transform(), {2, 2, 2}, 1.0f).SetUpdate(false);
    eng.time().SetTimeScale(0);
    testing_support::RunFrames(30);
    // The position stays near 5, halfway to 10, although 30 more frames have run.
    EXPECT_NEAR(go->transform().position().x, 5.0f, 0.2f) << "scaled tweens stop with game time";
    eng.time().SetTimeScale(1);

    engine::Destroy(go);
    testing_support::RunFrames(2);
    EXPECT_EQ(engine::Tweens().Count(), 0);
    EXPECT_FALSE(paused.IsActive());
}

}  // namespace
