/*
 * Runs the start-up scene and watches its loading screen over time: the bar, the cycling narrator
 * text and the final clean-up. The bar follows a minimum duration, so it is still moving after the
 * main scene has loaded. Frames are stepped singly to record each text change.
 */
#include <gtest/gtest.h>

#include "game/core/CommonConst.h"
#include "game/core/LoadingStartManager.h"
#include "support/GameFixture.h"

namespace {

using testing_support::GameFixture;
using testing_support::RunUntil;

class LoadingStartManagerTest : public GameFixture {};

TEST_F(LoadingStartManagerTest, BarRunsToNinetyPercentOverTimeLoadingAndNarratorCycles) {
    eng->scenes().LoadSceneAsync(0);
    // The load is asynchronous, so the manager exists only after some frames.
    ASSERT_TRUE(RunUntil(*eng, 10, [] { return game::LoadingStartManager::Instance() != nullptr; }));
    auto* loading = game::LoadingStartManager::Instance();
    auto* bar = loading->imgLoading.Get();
    auto* narrator = loading->Narratore.Get();
    ASSERT_TRUE(bar && narrator);
    const std::string base(game::CommonConst::Instance().Loading());
    EXPECT_EQ(loading->CurrentChecking, base);

    std::vector<std::string> shown;
    // 255 frames, or 4.25 s at 60 to the second, stop the run while the bar is still short of 0.9.
    for (int frame = 0; frame < 60 * 4 + 15; ++frame) {
        eng->Frame(testing_support::kFrameStep);
        // Stores changes only, so the list is the order of texts and not one entry per frame.
        if (shown.empty() || shown.back() != narrator->text)
            shown.push_back(narrator->text);
    }
    // The main scene is long loaded, but the bar still has a second to go.
    EXPECT_GT(bar->fillAmount, 0.8f);
    EXPECT_LT(bar->fillAmount, 0.9f);
    EXPECT_FALSE(loading->GameLoaded);
    const std::vector<std::string> cycle{"",   base,       base + ".",  base + "..", base + "...",
                                         base, base + ".", base + "..", base + "..."};
    EXPECT_EQ(shown, cycle) << ::testing::PrintToString(shown);
    EXPECT_EQ(loading->Version.Get()->text, "1.0.0.000.0");

    // Then the bar fills, the screen fades and its object goes; the narrator stops changing.
    engine::Ref<engine::Image> barRef = bar;
    // Kept outside the bar, because the bar is destroyed with the screen and its last value is
    // needed afterwards.
    float fill = 0;
    ASSERT_TRUE(RunUntil(*eng, 60 * 2, [&] {
        if (barRef)
            fill = barRef->fillAmount;
        return loading->GameLoaded;
    }));
    EXPECT_FLOAT_EQ(fill, 1.0f);
    // Leaves time for the fade to end and the screen to be destroyed.
    eng->RunFrames(40);
    EXPECT_FALSE(barRef);
    EXPECT_EQ(eng->scenes().Find("LoadingCanvas/Screen"), nullptr);
    EXPECT_EQ(eng->routines().Count(), 0u) << "the narrator's routine has ended";
}

}  // namespace
