/*
 * Checks how audio sources turn their play calls into voices by reading the records kept by a
 * NullAudioBackend. The fixture puts that backend into the engine's audio system and fills the
 * clip library. Each test then drives a source, steps frames so that voices age and volumes are
 * applied, and looks at the voices themselves. The last test uses a backend without an engine and
 * advances it by hand, to check which voices its history keeps.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // The raw pointer has to be taken before the move, which leaves `owned` null. From then on the
    // audio system owns the backend and the tests only look at it.
    void SetUp() override {
        auto owned = std::make_unique<engine::NullAudioBackend>();
        backend = owned.get();
        audio.SetBackend(std::move(owned));
        AddClip("shot", 0.1f);  // 6 frames at 60 Hz
        AddClip("music", 1.0f);
    }
    void AddClip(const char* name, float seconds) {
        engine::ClipRecipe r;
        r.name = name;
        r.duration = seconds;
        std::string error;
        audio.library().Add(engine::AudioClip::Render(r, error));
    }
    engine::AudioSource* MakeSource(const char* clip = "") {
        auto* source = scene.CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = clip;
        return source;
    }

    // Has to be declared first: the references below are bound to objects obtained from this
    // engine, and members are initialised in declaration order.
    engine::Engine engine;
    engine::AudioSystem& audio = engine.AddSubsystem<engine::AudioSystem>();
    engine::NullAudioBackend* backend = nullptr;
    engine::Scene& scene = engine.scenes().CreateScene("t");
};

TEST_F(AudioSourceTest, AOneShotStopsAfterTheClipsLength) {
    auto* source = MakeSource();
    source->volume = 0.5f;
    source->PlayOneShot("shot", 0.5f);
    ASSERT_EQ(backend->voices().size(), 1u);
    EXPECT_EQ(backend->voices()[0].clip, "shot");
    // The source's volume and the one-shot's own scale multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(backend->voices()[0].volume, 0.25f);
    engine.RunFrames(5);
    EXPECT_TRUE(source->isPlaying());
    // Seven frames in all, about 0.117 s, so the 0.1 s clip is over however the frame times round.
    // The elapsed time below stops at the clip's length instead of running on to 0.117.
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(backend->voices()[0].elapsed, 0.1f);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysUntilStoppedAndOneShotsOverlapIt) {
    auto* source = MakeSource("music");
    source->loop = true;
    source->Play();
    source->PlayOneShot("shot");
    source->PlayOneShot("shot");
    EXPECT_EQ(backend->Playing(), (std::vector<std::string>{"music", "shot", "shot"}));
    engine.RunFrames(120);  // two seconds: twice the clip
    EXPECT_EQ(backend->Playing(), (std::vector<std::string>{"music"}));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->Playing().empty());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndDisablingStopsEverything) {
    auto* source = MakeSource("music");
    source->Play();
    engine.RunFrames(10);
    source->Play();
    // Two starts but one voice playing: the second Play replaces the first voice, whereas
    // one-shots overlap.
    EXPECT_EQ(backend->PlayCount("music"), 2);
    EXPECT_EQ(backend->Playing(), (std::vector<std::string>{"music"}));
    source->PlayOneShot("shot");
    source->gameObject().SetActive(false);
    EXPECT_TRUE(backend->Playing().empty());
}

TEST_F(AudioSourceTest, MuteVolumeAndTheMixerGroupReachPlayingSounds) {
    auto* source = MakeSource("music");
    source->mixerGroup = "Music";
    source->loop = true;
    source->Play();
    // The id is kept, not a pointer to the voice, and each check looks the voice up afresh after
    // the frames have run.
    const engine::VoiceId voice = backend->voices().back().id;
    EXPECT_FLOAT_EQ(backend->Find(voice)->volume, 1.0f);

    audio.mixer().SetFloat("MusicVolume", -20.0f);  // a tenth of the amplitude
    engine.RunFrames(1);
    EXPECT_NEAR(backend->Find(voice)->volume, 0.1f, 1e-6f);
    source->SetMute(true);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(backend->Find(voice)->volume, 0.0f);
    EXPECT_TRUE(source->isPlaying());  // muted, not stopped
    source->SetMute(false);
    audio.mixer().SetFloat("MusicVolume", engine::AudioMixer::kSilentDecibels);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(backend->Find(voice)->volume, 0.0f);
    EXPECT_EQ(audio.mixer().GetFloat("MusicVolume"), engine::AudioMixer::kSilentDecibels);
    EXPECT_EQ(audio.mixer().GetFloat("Nothing"), std::nullopt);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndAnUnknownClipIsLogged) {
    auto* go = scene.CreateGameObject("Ambience");
    // Inactive before the component is added, so that enabling waits until the clip and
    // playOnAwake are set. On an active object OnEnable would already have run inside
    // AddComponent.
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = "music";
    source->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    engine::LogCapture capture;
    MakeSource("no_such_clip")->Play();
    EXPECT_TRUE(capture.ContainsSubstring("AudioSource on 'Speaker': no clip named 'no_such_clip'"));
    EXPECT_EQ(backend->PlayCount("no_such_clip"), 0);
}

}  // namespace

namespace {

TEST(NullAudioBackendTest, ForgetsOldFinishedVoicesButKeepsCountsAndPlayingOnes) {
    engine::ClipRecipe r;
    r.name = "tick";
    r.duration = 0.01f;
    std::string error;
    auto tick = engine::AudioClip::Render(r, error);
    r.name = "drone";
    auto drone = engine::AudioClip::Render(r, error);

    engine::NullAudioBackend backend;
    const engine::VoiceId held = backend.Play(drone, 1.0f, true);
    const std::size_t total = engine::NullAudioBackend::kHistoryLimit + 500;
    for (std::size_t i = 0; i < total; ++i) {
        backend.Play(tick, 1.0f, false);
        // Twice the tick's 0.01 s, so each tick has finished before the next begins. The looping
        // drone is then the only old voice that must not be dropped, and it stays at the front.
        backend.Advance(0.02f);
    }
    EXPECT_EQ(backend.voices().size(), engine::NullAudioBackend::kHistoryLimit);
    EXPECT_EQ(backend.PlayCount("tick"), static_cast<int>(total));
    EXPECT_TRUE(backend.IsPlaying(held));
    EXPECT_EQ(backend.voices().front().id, held);
    EXPECT_EQ(backend.Playing(), (std::vector<std::string>{"drone"}));
}

}  // namespace
