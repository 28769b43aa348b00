/*
 * Renders sound recipes to 16-bit samples and checks their length, loudness, envelope and
 * repeatability, then loads recipe lists from JSON. Rendering reports a failure through a null
 * clip and an error string, while the library logs each bad recipe and goes on with the rest.
 * Expected sample counts are the duration times 44100.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace {

// The largest distance from zero in either direction; a clip with no samples gives 0.
int Peak(const engine::AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

struct RenderCase {
    const char* name;
    engine::ClipRecipe recipe;
    int expectedSamples;
};

// The 1 ms attack and release take up little of even the shortest clip, so the wave has time to
// reach its full level.
engine::ClipRecipe Recipe(engine::Waveform wave, float frequency, float duration, float volume,
                          float endFrequency = 0) {
    engine::ClipRecipe r;
    r.name = "c";
    r.wave = wave;
    r.frequency = frequency;
    r.endFrequency = endFrequency;
    r.duration = duration;
    r.volume = volume;
    r.attack = 0.001f;
    r.release = 0.001f;
    return r;
}

class AudioClipRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(AudioClipRender, LengthIsDurationAtTheSampleRateAndThePeakStaysWithinVolume) {
    const RenderCase& c = GetParam();
    std::string error;
    auto clip = engine::AudioClip::Render(c.recipe, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->sampleCount(), c.expectedSamples);
    // The length may be off by one sample, as a duration need not be a whole number of them.
    EXPECT_NEAR(clip->length(), c.recipe.duration, 1.0 / engine::AudioClip::kSampleRate);
    // Full scale is 32767, so a volume of 0.5 gives a limit of 16384, and the peak must lie
    // between 14745 and that.
    const int limit = static_cast<int>(std::lround(c.recipe.volume * 32767.0f));
    EXPECT_LE(Peak(*clip), limit);
    // The envelope holds at full level, so the wave reaches (nearly) the volume.
    EXPECT_GE(Peak(*clip), limit * 9 / 10);
}

// Half a second is 0.5 * 44100 = 22050 samples, and 0.02 s is 882. The noise case has a frequency
// of 0 and must still render. The last argument turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Recipes, AudioClipRender,
    ::testing::Values(RenderCase{"tone", Recipe(engine::Waveform::Sine, 440, 0.5f, 0.5f), 22050},
                      RenderCase{"sweep", Recipe(engine::Waveform::Saw, 200, 0.25f, 0.8f, 2000), 11025},
                      RenderCase{"noise", Recipe(engine::Waveform::Noise, 0, 0.1f, 1.0f), 4410},
                      RenderCase{"square", Recipe(engine::Waveform::Square, 1000, 0.02f, 0.3f), 882}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipTest, TheEnvelopeRisesHoldsAtSustainAndFadesOut) {
    // A square wave stays at full swing, so the size of a sample reads the envelope directly,
    // wherever in the cycle it falls.
    engine::ClipRecipe r = Recipe(engine::Waveform::Square, 100, 1.0f, 1.0f);
    r.attack = 0.1f;
    r.decay = 0.1f;
    r.sustain = 0.5f;
    r.release = 0.2f;
    std::string error;
    auto clip = engine::AudioClip::Render(r, error);
    ASSERT_NE(clip, nullptr) << error;
    // The index must stay below the 44100 samples of this one-second clip, which is why the last
    // reading is taken at 0.9999 and not at 1.
    auto at = [&](float seconds) {
        return std::abs(static_cast<int>(clip->samples()[static_cast<std::size_t>(seconds * 44100)]));
    };
    EXPECT_NEAR(at(0.05f), 32767 / 2, 400);  // half-way up the attack
    EXPECT_NEAR(at(0.5f), 32767 / 2, 50);    // sustain
    // The release takes the last 0.2 s, so it starts at 0.8. Half-way through, the sustain level
    // of 0.5 has dropped to 0.25.
    EXPECT_NEAR(at(0.9f), 32767 / 4, 400);   // half-way through the release
    EXPECT_LT(at(0.9999f), 100);
}

TEST(AudioClipTest, NoiseIsTheSameForTheSameSeed) {
    engine::ClipRecipe r = Recipe(engine::Waveform::Noise, 0, 0.05f, 0.5f);
    std::string error;
    auto a = engine::AudioClip::Render(r, error);
    auto b = engine::AudioClip::Render(r, error);
    r.seed = 99;
    auto c = engine::AudioClip::Render(r, error);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
}

TEST(AudioLibraryTest, LoadsTheShippedRecipesAndSkipsBadOnes) {
    engine::AudioLibrary library;
    // The exact number of shipped recipes, so adding or removing one means changing it here. The
    // explosion's 26460 samples are 0.6 s.
    EXPECT_EQ(library.LoadFile(std::string(ZD_SOURCE_ASSETS_DIR) + "/data/sounds.json"), 24);
    ASSERT_NE(library.Find("explosion"), nullptr);
    EXPECT_EQ(library.Find("explosion")->sampleCount(), 26460);

    engine::LogCapture capture;
    const auto data = nlohmann::json::parse(R"({ "clips": [
        { "name": "ok", "duration": 0.1 },
        { "name": "too_high", "frequency": 30000 },
        { "name": "loud", "volume": 2 },
        { "name": "typo", "wave": "Sin" },
        { "duration": 0.1 } ] })");
    // Only "ok" gets in, with defaults for what it leaves out. The upper frequency limit is half
    // the sample rate, the highest tone that samples can represent.
    EXPECT_EQ(library.Load(data, "sounds.json"), 1);
    EXPECT_TRUE(
        capture.ContainsSubstring("sounds.json: /clips/1: frequencies must be above 0 and below 22050 Hz"));
    EXPECT_TRUE(capture.ContainsSubstring("sounds.json: /clips/2: volume must be within 0..1"));
    EXPECT_TRUE(capture.ContainsSubstring("unknown wave 'Sin'"));
    EXPECT_TRUE(capture.ContainsSubstring("sounds.json: /clips/4: a clip needs a name"));
    EXPECT_NE(library.Find("ok"), nullptr);
}

}  // namespace
