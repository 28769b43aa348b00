#pragma once
// Named float parameters of the mix, set by the game's settings ("MusicVolume", "SfxVolume").
// A channel routed to a group (its mixerGroup, e.g. "Music") is scaled by the parameter named
// group + "Volume", read as decibels: 0 dB leaves it as is, -80 dB or less silences it. A group
// without such a parameter plays at full level.
#include <map>
#include <optional>
#include <string>

namespace engine {

class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80.0f;

    void SetFloat(const std::string& name, float value) { m_parameters[name] = value; }
    // The value, or nullopt when it was never set.
    std::optional<float> GetFloat(const std::string& name) const;
    void ClearFloat(const std::string& name) { m_parameters.erase(name); }

    // Linear gain 0..1 of a group ("" = not routed: 1).
    float GroupGain(const std::string& group) const;

private:
    std::map<std::string, float, std::less<>> m_parameters;
};

}  // namespace engine
