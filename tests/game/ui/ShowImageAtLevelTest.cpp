/*
 * Loads several levels and checks in each whether an image with the default target is kept or
 * hidden, the border lying between levels 2 and 3.
 */
#include "game/ui/ShowImageAtLevel.h"

#include <gtest/gtest.h>

#include "ScreenFixture.h"

namespace {

class ShowImageAtLevelTest : public ui_testing::ScreenFixture {};

TEST_F(ShowImageAtLevelTest, ShownFromTheLevelAfterTheTargetBuildIndexOn) {
    struct Case {
        int level;
        bool shown;
    } cases[] = {{1, false}, {2, false}, {3, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        game::GameManager::Instance()->ChangeLevel(c.level);
        ASSERT_TRUE(RunUntil(120, [] { return !game::GameManager::Instance()->IsLevelLoading; }));
        // Created anew after each load, so the component decides with the new level already
        // current, in its first frame.
        engine::GameObject* image = eng->scenes().CreateGameObject("Image", &root->transform());
        image->AddComponent<game::ShowImageAtLevel>();
        Frames(1);
        EXPECT_EQ(image->activeSelf(), c.shown);
        engine::Destroy(image);
    }
}

}  // namespace
