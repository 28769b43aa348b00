/*
 * Boots the game to the lobby, drives the sound manager through its public calls and reads the
 * outcome from the null audio backend, whose voices can be looked up by clip. Time passes when a
 * test runs engine frames, so fades and clip lengths are measured in simulated seconds. Music
 * shares one channel that fades in and out, while effects, clicks and the warning are checked by
 * their own clips. Play counts and logged events are compared with values taken before the action,
 * because starting the game may already have added some.
 */
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/services/GameService.h"
#include "game/ui/UiController.h"
#include "support/GameFixture.h"

namespace {

using game::SoundManager;
using GameSound = game::SoundManager::GameSound;
using testing_support::GameFixture;

class SoundManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToLobby());
        sound = SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        // Voices, Find and PlayCount are read through the null backend's type. With any other
        // backend the cast gives null and set-up stops here.
        backend = dynamic_cast<engine::NullAudioBackend*>(&engine::AudioSystem::Current()->backend());
        ASSERT_NE(backend, nullptr);
    }
    // The newest voice of a clip, or null.
    const engine::NullAudioBackend::Voice* Newest(const std::string& clip) const {
        // The loop does not stop at a match, so a later voice replaces an earlier one, which takes
        // the list to be in starting order. Tests ask again after running frames or stopping a
        // sound instead of keeping the pointer.
        const engine::NullAudioBackend::Voice* found = nullptr;
        for (const auto& v : backend->voices()) {
            if (v.clip == clip)
                found = backend->Find(v.id);
        }
        return found;
    }
    // Rounds to whole frames at 60 per second: 1.5 s is 90 frames, and 0.02 s is 1.2, which
    // becomes a single frame.
    void Seconds(float s) { eng->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }
    // A name that was never logged has no entry and counts as 0.
    int Events(const std::string& name) const {
        const auto& counts = game::GameService::Instance()->EventCounts();
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }

    SoundManager* sound = nullptr;
    engine::NullAudioBackend* backend = nullptr;
};

TEST_F(SoundManagerTest, EverySoundDataEntryNamesAClipOfTheLibrary) {
    const auto& library = engine::AudioSystem::Current()->library();
    // Each entry pairs a field name with its clip, so a failure tells which field names a clip the
    // library lacks.
    for (const auto& [field, clip] : sound->soundData.Entries())
        EXPECT_NE(library.Find(clip), nullptr) << field << " = '" << clip << "'";
    // Other tests take front() of both lists, which needs at least one clip in each.
    EXPECT_FALSE(sound->soundData.AudiosLobby.empty());
    EXPECT_FALSE(sound->soundData.AudioBgs.empty());
}

TEST_F(SoundManagerTest, WithMusicOffANewTrackStartsSilentAndStaysMuted) {
    sound->SettingMusic(false);
    sound->PlayFxSound(GameSound::Lobby);
    // This is longer than the one-second fade-in, so a volume of 0 comes from the mute and not
    // from a fade still under way.
    Seconds(1.5f);
    const auto* voice = Newest(sound->soundData.AudiosLobby.front());
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->playing);
    EXPECT_TRUE(voice->loop);
    EXPECT_FLOAT_EQ(voice->volume, 0.0f);
    EXPECT_TRUE(sound->bgMusic->mute);

    // Switched back on, the music is heard at full volume.
    sound->SettingMusic(true);
    // Six frames are enough because the fade went on while muted. A fade restarted by the switch
    // would have reached only about 0.1 by now.
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(Newest(sound->soundData.AudiosLobby.front())->volume, 1.0f);
}

TEST_F(SoundManagerTest, ANewTrackFadesInOverOneSecond) {
    sound->PlayFxSound(GameSound::BGM);
    // Halfway through the fade the volume is about 0.5, and the tolerance of 0.05 is worth three
    // frames. The 0.6 s that follow bring the total to 1.1 s, just past the end of the fade.
    Seconds(0.5f);
    const auto* voice = Newest(sound->soundData.AudioBgs.front());
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(voice->volume, 0.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Newest(sound->soundData.AudioBgs.front())->volume, 1.0f);
}

TEST_F(SoundManagerTest, LobbyMusicCutsOffAFadeOutAndFadesIn) {
    sound->PlayFxSound(GameSound::BGM);
    Seconds(1.2f);
    sound->StopSound(GameSound::BGM);
    Seconds(0.5f);
    EXPECT_TRUE(sound->IsMusicFading());
    EXPECT_LT(sound->bgMusic->volume, 0.7f);

    // The fade-out still has half a second to run. The new track must cancel it together with its
    // final stop, or that stop would silence the lobby music on the shared channel.
    sound->PlayFxSound(GameSound::Lobby);
    EXPECT_FLOAT_EQ(sound->bgMusic->volume, 0.0f) << "a new track starts from silence";
    Seconds(0.5f);
    EXPECT_NEAR(sound->bgMusic->volume, 0.5f, 0.05f);
    // Well past the moment the fade-out would have stopped the channel.
    Seconds(1.5f);
    const auto* lobby = Newest(sound->soundData.AudiosLobby.front());
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->playing);
    EXPECT_FLOAT_EQ(lobby->volume, 1.0f);
    EXPECT_FALSE(Newest(sound->soundData.AudioBgs.front())->playing) << "one track at a time";
}

TEST_F(SoundManagerTest, AFadeOutStopsTheMusicAfterOneSecond) {
    sound->PlayFxSound(GameSound::Lobby);
    Seconds(1.2f);
    sound->StopSound(GameSound::Lobby);
    // The checks at 0.8 s and 1.2 s lie on either side of the one-second stop, so the test does
    // not depend on the exact frame.
    Seconds(0.8f);
    EXPECT_TRUE(Newest(sound->soundData.AudiosLobby.front())->playing);
    Seconds(0.4f);
    EXPECT_FALSE(Newest(sound->soundData.AudiosLobby.front())->playing);
}

TEST_F(SoundManagerTest, EffectsOffSilencesEffectsButNotButtonClicksOrTheWarning) {
    sound->SettingFxSound(false);
    sound->PlaySoundButton();
    sound->PlaySoundReward();
    sound->PlayWarningSound();
    sound->PlayFxSound(GameSound::Footstep);
    Seconds(0.02f);
    const auto* click = Newest(sound->soundData.AudioClickBtn);
    const auto* reward = Newest(sound->soundData.AudioReward);
    const auto* warning = Newest(sound->soundData.AudioWarning);
    const auto* step = Newest(sound->soundData.AudioFootStep);
    // A muted effect still starts a voice, only at volume 0, so all four pointers must be set
    // before the volumes can be compared.
    ASSERT_TRUE(click && reward && warning && step);
    EXPECT_GT(click->volume, 0.0f);
    EXPECT_GT(warning->volume, 0.0f);
    EXPECT_FLOAT_EQ(reward->volume, 0.0f);
    EXPECT_FLOAT_EQ(step->volume, 0.0f);
}

TEST_F(SoundManagerTest, TheFootstepLoopStartsOnceAndReportsEachStart) {
    const std::string& clip = sound->soundData.AudioFootStep;
    const int plays = backend->PlayCount(clip);
    const int reports = Events("LogFirstLogJoystick");
    sound->PlayFxSound(GameSound::Footstep);
    // The loop is already running, so this call must neither start a second voice nor log another
    // event.
    sound->PlayFxSound(GameSound::Footstep);
    Seconds(1.0f);
    EXPECT_EQ(backend->PlayCount(clip), plays + 1);
    EXPECT_EQ(Events("LogFirstLogJoystick"), reports + 1);
    EXPECT_TRUE(Newest(clip)->playing) << "the loop goes on past the clip's length";

    sound->StopSound(GameSound::Footstep);
    EXPECT_FALSE(sound->isPlayFootStep);
    EXPECT_FALSE(Newest(clip)->playing);
    // After the stop this is a fresh start, so both totals rise once more, to two above the values
    // taken at the beginning.
    sound->PlayFxSound(GameSound::Footstep);
    EXPECT_EQ(backend->PlayCount(clip), plays + 2);
    EXPECT_EQ(Events("LogFirstLogJoystick"), reports + 2);
}

TEST_F(SoundManagerTest, TheWarningIsNotRestartedWhileItSounds) {
    const std::string& clip = sound->soundData.AudioWarning;
    const int plays = backend->PlayCount(clip);
    sound->PlayWarningSound();
    // The warning still sounds after 0.1 s, so the second call is ignored. The full second that
    // follows outlasts the clip, and the third call starts it again.
    Seconds(0.1f);
    sound->PlayWarningSound();
    EXPECT_EQ(backend->PlayCount(clip), plays + 1);
    Seconds(1.0f);
    sound->PlayWarningSound();
    EXPECT_EQ(backend->PlayCount(clip), plays + 2);
}

TEST_F(SoundManagerTest, ResultsPlayOnceOnTheEffectChannelAndStopWithIt) {
    sound->PlayFxSound(game::LevelResult::Win);
    const auto* win = Newest(sound->soundData.AudioWin);
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->loop);
    // The win sound is stopped by naming the other result: both use the effect channel, so either
    // value ends whatever result is playing.
    sound->StopSound(game::LevelResult::Lose);
    EXPECT_FALSE(Newest(sound->soundData.AudioWin)->playing);
}

TEST_F(SoundManagerTest, UnsupportedValuesAreRefused) {
    // A value without a sound here, from an enum the manager does handle, gives out_of_range. An
    // enum it does not handle at all gives invalid_argument.
    EXPECT_THROW(sound->PlayFxSound(GameSound::Warning), std::out_of_range);
    EXPECT_THROW(sound->StopSound(GameSound::Warning), std::out_of_range);
    EXPECT_THROW(sound->PlayFxSound(game::LevelResult::NotDecided), std::out_of_range);
    try {
        sound->PlayFxSound(game::ScreenState::Pause);
        ADD_FAILURE() << "another enum was accepted";
    } catch (const std::invalid_argument& e) {
        // The message carries the number of the value, which is 1 for Pause. EXPECT_THROW cannot
        // check the text, hence the try block.
        EXPECT_STREQ(e.what(), "1 is not supported");
    }
    EXPECT_THROW(sound->StopSound(game::GameState::TYCOON), std::invalid_argument);
}

TEST_F(SoundManagerTest, StoredSettingsApplyAtTheNextStart) {
    // These go to the player data and not to the running manager, so it takes a restart to see
    // them applied.
    game::PlayerDataManager::SetMusicSetting(false);
    game::PlayerDataManager::SetSoundSetting(false);
    Restart();
    ASSERT_TRUE(BootToLobby());
    // The pointers taken in SetUp belong to the game before the restart, so the manager has to be
    // fetched again.
    SoundManager* restarted = SoundManager::Instance();
    ASSERT_NE(restarted, nullptr);
    EXPECT_FLOAT_EQ(restarted->bgVol, 0.0f);
    EXPECT_TRUE(restarted->bgMusic->mute);
    EXPECT_TRUE(restarted->fxSound->mute);
    EXPECT_FALSE(restarted->coffinSource->mute);
}

}  // namespace
