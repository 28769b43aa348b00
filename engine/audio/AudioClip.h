#pragma once
// Sounds are recipes in data (assets/data/sounds.json), rendered to 16-bit mono PCM at 44.1 kHz
// when they are loaded, so the game ships no sound files:
//   { "clips": [ { "name": "coin", "wave": "Sine", "frequency": 880, "endFrequency": 1320,
//                  "duration": 0.15, "volume": 0.6, "attack": 0.005, "decay": 0.05,
//                  "sustain": 0.5, "release": 0.05 } ] }
// The pitch glides linearly from frequency to endFrequency (0 = no glide). The envelope rises
// over `attack`, falls to `sustain` (a fraction of the peak) over `decay`, holds, and fades to
// silence over the last `release` seconds. The peak sample is `volume` of full scale.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
void from_json(const nlohmann::json& j, Waveform& w);
void to_json(nlohmann::json& j, Waveform w);

struct ClipRecipe {
    std::string name;
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;   // Hz, below half the sample rate (ignored by Noise)
    float endFrequency = 0.0f;  // Hz at the end of the clip; 0 keeps `frequency`
    float duration = 0.2f;      // seconds, up to kMaxDuration
    float volume = 0.8f;        // peak, 0..1 of full scale
    float attack = 0.005f;      // seconds
    float decay = 0.0f;         // seconds
    float sustain = 1.0f;       // 0..1 of the peak
    float release = 0.02f;      // seconds
    std::uint32_t seed = 1;     // for Noise: the same seed gives the same clip
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ClipRecipe, name, wave, frequency, endFrequency, duration,
                                                volume, attack, decay, sustain, release, seed)
};

class AudioClip {
public:
    static constexpr int kSampleRate = 44'100;
    static constexpr float kMaxDuration = 30.0f;

    // Renders a recipe; null with `error` set when the recipe is unusable.
    static std::shared_ptr<const AudioClip> Render(const ClipRecipe& recipe, std::string& error);

    const std::string& name() const { return m_name; }
    const std::vector<std::int16_t>& samples() const { return m_samples; }
    int sampleCount() const { return static_cast<int>(m_samples.size()); }
    // Seconds.
    float length() const { return static_cast<float>(m_samples.size()) / static_cast<float>(kSampleRate); }

private:
    std::string m_name;
    std::vector<std::int16_t> m_samples;
};

// The clips of the game by name.
class AudioLibrary {
public:
    // Reads { "clips": [ recipe, ... ] }; a bad recipe is logged and skipped. Returns the number
    // of clips added (a clip with a name already present replaces it).
    int Load(const nlohmann::json& data, const std::string& source);
    int LoadFile(const std::string& path);
    void Add(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Find(const std::string& name) const;
    std::size_t size() const { return m_clips.size(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_clips;
};

}  // namespace engine
