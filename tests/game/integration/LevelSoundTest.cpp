/*
 * Checks the game's sound by playing a whole level without a real audio device and counting the
 * clips asked for. The test boots to the lobby, starts the level, feeds one touch and steers the
 * soldier in a circle until the win event arrives. It then waits for the end state before it reads
 * the back end's play counts and the service's event counts, since the win sound and the stopped
 * footsteps belong to the end of the level.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "game/services/GameService.h"
#include "game/sound/SoundManager.h"
#include "support/GameFixture.h"

namespace {

using game::GameManager;
using testing_support::GameFixture;
using testing_support::RunUntil;

class LevelSoundTest : public GameFixture {};

// Level 1 played headless to its win screen; the null back end's record shows what was heard.
TEST_F(LevelSoundTest, ALevelPlayedToTheWinIsHeardFromMusicToTheWinSound) {
    ASSERT_TRUE(BootToLobby());
    // The cast yields null under another back end, so the assert below must come before the first
    // use of the play counts.
    auto* backend = dynamic_cast<engine::NullAudioBackend*>(&engine::AudioSystem::Current()->backend());
    ASSERT_NE(backend, nullptr);
    const game::SoundData& data = game::SoundManager::Instance()->soundData;
    // This zero is the baseline that makes the count of 1 after the win belong to the level.
    EXPECT_EQ(backend->PlayCount(data.AudiosLobby.front()), 0) << "no music before a level starts";

    int wins = 0;
    game::EventManager::AddListener<game::LevelWinEvent>(engine::ListenerKey::Of(&wins),
                                                         [&](game::LevelWinEvent&) { ++wins; });
    GameManager::Instance()->StartLevel();
    // The button is down for exactly one frame, and the release is seen by the next one.
    engine::Input::Current()->FeedPrimaryButton(true);
    eng->Frame(testing_support::kFrameStep);
    engine::Input::Current()->FeedPrimaryButton(false);

    int frame = 0;
    // 60 * 240 = 14400 frames, four minutes at 60 frames a second.
    ASSERT_TRUE(RunUntil(*eng, 60 * 240, [&] {
        ++frame;
        const float a = static_cast<float>(frame) * 0.01f;
        for (auto* stick : eng->scenes().FindObjectsOfType<engine::VirtualJoystick>())
            stick->SetAxes(0.3f * std::cos(a), 0.3f * std::sin(a));
        return wins > 0;
    })) << "level 1 was not won in four minutes";
    ASSERT_TRUE(RunUntil(*eng, 120, [] {
        return GameManager::Instance()->GameStateController()->CurrentGameState == game::GameState::END_GAME;
    }));

    EXPECT_EQ(backend->PlayCount(data.AudiosLobby.front()), 1) << "the level's music";
    EXPECT_GE(backend->PlayCount(data.AudioFootStep), 1);
    EXPECT_GE(backend->PlayCount("shot_pistol"), 10) << "the starting pistol's shots";
    EXPECT_GE(backend->PlayCount(data.AudioWarning), 1) << "the wave warning";
    EXPECT_EQ(backend->PlayCount(data.AudioWin), 1);
    EXPECT_EQ(backend->PlayCount(data.AudioLose), 0);
    // The win stopped the footstep loop.
    for (const auto& voice : backend->voices()) {
        // Other clips may still be playing, so voices are picked by clip.
        if (voice.clip == data.AudioFootStep) {
            EXPECT_FALSE(voice.playing);
        }
    }
    const auto& events = game::GameService::Instance()->EventCounts();
    EXPECT_EQ(events.at("LogTapToPlay"), 1);
    EXPECT_EQ(events.at("LogEndGameWin"), 1);
    EXPECT_GE(events.at("LogFirstLogJoystick"), 1);
}

}  // namespace
