/*
 * Boots the game to its lobby, adds stage buttons or a money label to the main scene, and checks
 * what they show and do. The tests steer these objects through the saved player data: an unlocked
 * level or a gold balance is stored first or changed, and the sprite, text or level load that
 * follows is read back.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/StageSelection.h"
#include "game/data/MoneyUI.h"
#include "game/data/PlayerDataManager.h"
#include "support/GameFixture.h"

namespace {

using testing_support::GameFixture;
using testing_support::RunUntil;

class StageAndDisplayTest : public GameFixture {
protected:
    // A stage button for `levelIndex` in the main scene, with its background image.
    game::StageSelection* MakeStage(int levelIndex) {
        auto* go = eng->scenes().GetSceneAt(0)->CreateGameObject("Stage" + std::to_string(levelIndex));
        // Fields are filled in while the object is inactive, so the stage already has its level,
        // button, image and sprites when it is switched on.
        go->SetActive(false);
        auto* image = go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        auto* stage = go->AddComponent<game::StageSelection>();
        stage->levelIndex = levelIndex;
        stage->btnStage.Set(button);
        stage->imgBg.Set(image);
        stage->listSprBg = {"stage_open", "stage_locked", "stage_current"};
        go->SetActive(true);
        return stage;
    }
};

TEST_F(StageAndDisplayTest, StageButtonsShowTheirStateAndLockedOnesIgnorePresses) {
    ASSERT_TRUE(BootToLobby());
    // Has to come before MakeStage: the sprites are checked with no frame run in between, so the
    // stages choose them while being made.
    game::PlayerDataManager::SetUnlockedLevel(2);
    auto* current = MakeStage(1);
    auto* open = MakeStage(2);
    auto* locked = MakeStage(3);
    EXPECT_EQ(current->imgBg->sprite, "stage_current");
    EXPECT_EQ(open->imgBg->sprite, "stage_open");
    EXPECT_EQ(locked->imgBg->sprite, "stage_locked");

    auto* gm = game::GameManager::Instance();
    // The locked stage is pressed first, because the open one sets the same loading flag and would
    // hide a wrong reaction.
    locked->btnStage->onClick.Emit();
    EXPECT_FALSE(gm->IsLevelLoading) << "a locked stage does nothing";
    open->btnStage->onClick.Emit();
    EXPECT_TRUE(gm->IsLevelLoading);
    ASSERT_TRUE(RunUntil(*eng, 30, [&] { return !gm->IsLevelLoading; }));
    EXPECT_EQ(eng->scenes().GetSceneAt(1)->buildIndex(), 3);
}

TEST_F(StageAndDisplayTest, MoneyShowsTheGoldBalance) {
    ASSERT_TRUE(BootToLobby());
    auto* go = eng->scenes().GetSceneAt(0)->CreateGameObject("Gold");
    auto* text = go->AddComponent<engine::Text>();
    go->AddComponent<game::MoneyUI>();
    game::PlayerDataManager::SetGold(1234);
    eng->RunFrames(2);
    EXPECT_EQ(text->text, "1234");
}

}  // namespace
