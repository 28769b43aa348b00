/*
 * Synthesises short sounds from JSON recipes and keeps them by name. LoadFile parses the text and
 * hands it to Load, which turns each array element into a recipe, has Render compute its 16-bit
 * samples and passes the finished clip to Add. A recipe that cannot be read or rendered is logged
 * with its index and skipped, so the remaining clips still load. Clips are shared as const, so a
 * holder keeps its clip even after the library replaces that name.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::pair<Waveform, const char*> kWaveNames[] = {{Waveform::Sine, "Sine"},
                                                           {Waveform::Square, "Square"},
                                                           {Waveform::Triangle, "Triangle"},
                                                           {Waveform::Saw, "Saw"},
                                                           {Waveform::Noise, "Noise"}};

// One period of each shape, phase in [0, 1).
float Shape(Waveform wave, float phase) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * phase);
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5, then falls back: phase 0.25 and 0.75 both give
            // 0.
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
        // Noise has no periodic shape; Render generates it from the seed and does not call this
        // function for it.
        case Waveform::Noise:
            break;
    }
    return 0.0f;
}

// NaN makes every ordered comparison false, so without this test it would slip through the range
// checks in Render.
bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

void from_json(const nlohmann::json& j, Waveform& w) {
    const std::string name = j.get<std::string>();
    // The match is exact and case-sensitive: "Sine" is accepted, "sine" throws.
    for (const auto& [value, text] : kWaveNames) {
        if (name == text) {
            w = value;
            return;
        }
    }
    throw std::runtime_error("unknown wave '" + name + "'");
}

void to_json(nlohmann::json& j, Waveform w) {
    for (const auto& [value, text] : kWaveNames) {
        if (value == w)
            j = text;
    }
}

// Checks the recipe, then computes the samples one by one as shape times envelope times volume.
// Only the first failed check is reported. `error` must be empty on entry, because any text in it
// is taken as a failure and returns null.
std::shared_ptr<const AudioClip> AudioClip::Render(const ClipRecipe& r, std::string& error) {
    const float nyquist = static_cast<float>(kSampleRate) / 2.0f;
    if (r.name.empty()) {
        error = "a clip needs a name";
    } else if (!Finite(r.duration) || r.duration <= 0.0f || r.duration > kMaxDuration) {
        error = "duration must be more than 0 and at most " + std::to_string(kMaxDuration) + " seconds";
    } else if (!Finite(r.volume) || r.volume < 0.0f || r.volume > 1.0f) {
        error = "volume must be within 0..1";
    } else if (r.wave != Waveform::Noise &&
               (!Finite(r.frequency) || r.frequency <= 0.0f || r.frequency >= nyquist ||
                !Finite(r.endFrequency) || r.endFrequency < 0.0f || r.endFrequency >= nyquist)) {
        error = "frequencies must be above 0 and below " + std::to_string(static_cast<int>(nyquist)) + " Hz";
    } else if (!Finite(r.attack) || !Finite(r.decay) || !Finite(r.release) || r.attack < 0.0f ||
               r.decay < 0.0f || r.release < 0.0f || !Finite(r.sustain) || r.sustain < 0.0f ||
               r.sustain > 1.0f) {
        error = "envelope times must be 0 or more and sustain within 0..1";
    }
    if (!error.empty())
        return nullptr;

    auto clip = std::make_shared<AudioClip>();
    clip->m_name = r.name;
    // Rounds to the nearest whole sample, with at least one so that a tiny duration still gives a
    // non-empty clip.
    const int count = std::max(1, static_cast<int>(std::lround(r.duration * kSampleRate)));
    clip->m_samples.resize(static_cast<std::size_t>(count));
    // An end frequency of 0 means no sweep: the pitch stays at `frequency`.
    const float endFrequency = r.endFrequency > 0.0f ? r.endFrequency : r.frequency;
    // A zero state would stay zero through every xorshift step, so seed 0 is replaced by 1.
    std::uint32_t noise = r.seed != 0 ? r.seed : 1u;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSampleRate);
        float envelope = r.sustain;
        // With attack 0.1, decay 0.1 and sustain 0.5, the level is 0.5 at t = 0.05, 0.75 at t =
        // 0.15 and 0.5 from 0.2 on. A zero attack or decay never enters its branch, which avoids
        // dividing by zero.
        if (t < r.attack) {
            envelope = t / r.attack;
        } else if (t < r.attack + r.decay) {
            envelope = 1.0f - (1.0f - r.sustain) * (t - r.attack) / r.decay;
        }
        const float untilEnd = r.duration - t;
        // Release is measured back from the end of the clip and scales whatever level the other
        // stages gave: with release 0.2 and 0.05 seconds left, the factor is 0.25.
        if (r.release > 0.0f && untilEnd < r.release)
            envelope *= std::max(0.0f, untilEnd / r.release);

        float value;
        if (r.wave == Waveform::Noise) {
            // xorshift32: cheap, and the same seed always gives the same clip.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Maps the 32-bit state onto -1..1; a state of 2147483648 gives 0.
            value = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        } else {
            value = Shape(r.wave, static_cast<float>(phase));
            const float f = r.frequency + (endFrequency - r.frequency) * (t / r.duration);
            // Adding up phase per sample keeps the wave continuous while the frequency sweeps.
            // Dropping the whole part turns 1.15 into 0.15, as Shape expects a phase within one
            // period.
            phase += static_cast<double>(f) / kSampleRate;
            phase -= std::floor(phase);
        }
        const float sample = std::clamp(value * envelope * r.volume, -1.0f, 1.0f);
        // Scaling by 32767 keeps both -1 and 1 inside the 16-bit range.
        clip->m_samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(sample * 32767.0f));
    }
    return clip;
}

// Returns the number of recipes rendered, so two with the same name count twice although the later
// one replaces the earlier.
int AudioLibrary::Load(const nlohmann::json& data, const std::string& source) {
    if (!data.is_object() || !data.contains("clips") || !data["clips"].is_array()) {
        log::Error("{}: sounds must be an object with a \"clips\" array", source);
        return 0;
    }
    int added = 0;
    const nlohmann::json& clips = data["clips"];
    for (std::size_t i = 0; i < clips.size(); ++i) {
        std::string error;
        std::shared_ptr<const AudioClip> clip;
        try {
            // Failure arrives in two ways: reading the recipe throws, or Render returns null and
            // fills `error`. Both end in the same log line below.
            clip = AudioClip::Render(clips[i].get<ClipRecipe>(), error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!clip) {
            log::Error("{}: /clips/{}: {}; clip skipped", source, i, error);
            continue;
        }
        Add(std::move(clip));
        ++added;
    }
    return added;
}

int AudioLibrary::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        log::Error("{}: cannot open the sound recipes", path);
        return 0;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // before use.
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        log::Error("{}: the sound recipes are not valid JSON", path);
        return 0;
    }
    return Load(data, path);
}

void AudioLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    // std::move is only a cast here, so name() is still read from the clip before the assignment
    // takes it over.
    if (clip)
        m_clips[clip->name()] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioLibrary::Find(const std::string& name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second;
}

}  // namespace engine
