/*
 * Plays level 1 to each of its two ends through the real game loop, with the win and death events
 * as the signal to stop. Both tests start through the same fixture helper, which zeroes the
 * counters, registers the listeners and only then starts the level. One test moves the soldier
 * with the virtual joystick and expects the level record to advance; the other leaves him still
 * among toughened zombies and checks how his health runs out. Both then wait for the end state,
 * which may come some frames after the event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "game/combat/Damageable.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/PoolManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiLose.h"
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
        // Zeroed before the listeners are added, so that the counts cover this run alone. The
        // addresses of the two counters double as separate listener keys.
        wins = deaths = 0;
        game::EventManager::AddListener<game::LevelWinEvent>(engine::ListenerKey::Of(&wins),
                                                             [this](game::LevelWinEvent&) { ++wins; });
        game::EventManager::AddListener<game::PlayerDeathEvent>(
            engine::ListenerKey::Of(&deaths), [this](game::PlayerDeathEvent&) { ++deaths; });
        GameManager::Instance()->StartLevel();
        // The touch is held over one frame so that the game sees it pressed, then let go.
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
    // A death also ends the run, so a lost fight shows up in the counts below rather than as a
    // four-minute timeout.
    const bool won = RunUntil(*eng, 60 * 240, [&] {
        ++frame;
        // At 0.01 radian a frame, a full turn takes about 628 frames, some ten seconds, with the
        // stick held at 0.3 of its range.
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

TEST_F(PlayLevelTest, TheSoldierWhoStandsStillAmongTheZombiesDiesAndTheLoseScreenFollows) {
    StartPlaying();
    auto* health = game::PlayerStateMachine::Instance()->GetComponent<game::Health>();
    ASSERT_NE(health, nullptr);
    // Level 1's zombies fall to the pistol before they reach a soldier who does not move; these
    // outlast his fire, walk up to him and stay pressed against him.
    const auto copies = game::PoolManager::instance()->Copies(
        *engine::Assets().LoadTemplate("templates/zombies/stupid_zombie.json"));
    // With no copies the loop below would toughen nothing, and the soldier could win.
    ASSERT_FALSE(copies.empty());
    for (engine::GameObject* copy : copies)
        copy->GetComponent<game::Health>()->maxHealth = 1e6f;
    std::vector<double> hits;
    // Hits are stamped with the engine's time, so the spacing checked below does not depend on how
    // fast the test machine runs.
    health->OnDamaged.Add(engine::ListenerKey::Of(&hits),
                          [&](float, engine::GameObject*) { hits.push_back(eng->time().time()); });

    ASSERT_TRUE(RunUntil(*eng, 60 * 120, [&] { return wins > 0 || deaths > 0; }))
        << "still alive after two minutes among the zombies: " << hits.size() << " hits, health "
        << health->CurrentHealth();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 0.0f);
    // 10 % of his health a hit, however many zombies press on him: ten hits, spaced by his
    // Damageable's delay between percentage hits.
    const float delay =
        game::PlayerStateMachine::Instance()->GetComponent<game::Damageable>()->delayEachDamage;
    // Ten hits of 10 % use up the full health. The count must hold before the nine gaps between
    // hits are measured, and the 1e-3 allows for rounding in the float delay and the frame times.
    ASSERT_EQ(hits.size(), 10u);
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_GE(hits[i] - hits[i - 1], delay - 1e-3) << "hit " << i;
    ASSERT_TRUE(RunUntil(*eng, 120, [] {
        return GameManager::Instance()->GameStateController()->CurrentGameState == GameState::END_GAME;
    }));
    EXPECT_EQ(GameManager::Instance()->GetLevelManager()->Result, game::LevelResult::Lose);
    EXPECT_TRUE(game::UiController::Instance()->Lose()->IsShow());
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), 1) << "a loss keeps the record";
}

}  // namespace
