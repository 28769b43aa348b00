#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "support/GameFixture.h"

namespace {

using game::GameManager;
using game::GameState;
using testing_support::GameFixture;
using testing_support::RunUntil;

class PlayLevelTest : public GameFixture {
protected:
    // Lobby -> play -> first touch.
    void StartPlaying() {
        ASSERT_TRUE(BootToLobby());
        wins = deaths = 0;
        game::EventManager::AddListener<game::LevelWinEvent>(engine::ListenerKey::Of(&wins),
                                                             [this](game::LevelWinEvent&) { ++wins; });
        game::EventManager::AddListener<game::PlayerDeathEvent>(
            engine::ListenerKey::Of(&deaths), [this](game::PlayerDeathEvent&) { ++deaths; });
        GameManager::Instance()->StartLevel();
        engine::Input::Current()->FeedPrimaryButton(true);
        eng->Frame(testing_support::kFrameStep);
        engine::Input::Current()->FeedPrimaryButton(false);
    }
    int wins = 0;
    int deaths = 0;
};

TEST_F(PlayLevelTest, TheSoldierClearsLevelOneAndTheWinScreenFollows) {
    StartPlaying();
    // A slow circle keeps him moving while he fires at whatever comes in sight.
    int frame = 0;
    const bool won = RunUntil(*eng, 60 * 240, [&] {
        ++frame;
        const float a = static_cast<float>(frame) * 0.01f;
        for (auto* stick : eng->scenes().FindObjectsOfType<engine::VirtualJoystick>())
            stick->SetAxes(0.3f * std::cos(a), 0.3f * std::sin(a));
        return wins > 0 || deaths > 0;
    });
    ASSERT_TRUE(won) << "neither a win nor a death in four minutes";
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(deaths, 0);
    ASSERT_TRUE(RunUntil(*eng, 120, [] {
        return GameManager::Instance()->GameStateController()->CurrentGameState == GameState::END_GAME;
    }));
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), 2) << "a first win advances the record";
}

}  // namespace
