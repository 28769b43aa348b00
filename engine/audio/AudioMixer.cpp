/*
 * Looks up mix parameters by name and turns a group's decibel setting into the linear factor that
 * channels multiply into their volume.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<float> AudioMixer::GetFloat(const std::string& name) const {
    auto it = m_parameters.find(name);
    if (it == m_parameters.end())
        return std::nullopt;
    return it->second;
}

float AudioMixer::GroupGain(const std::string& group) const {
    if (group.empty())
        return 1.0f;
    const auto db = GetFloat(group + "Volume");
    if (!db || !std::isfinite(*db))
        return 1.0f;
    if (*db <= kSilentDecibels)
        return 0.0f;
    // -20 dB gives 0.1; +6 dB would give about 2 and is clamped to 1, so a group never amplifies.
    return std::clamp(std::pow(10.0f, *db / 20.0f), 0.0f, 1.0f);
}

}  // namespace engine
