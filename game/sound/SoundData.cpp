/*
 * Flattens the clip fields into name and clip pairs, which SoundManager::LoadClips checks against
 * the audio library.
 */
#include "game/sound/SoundData.h"

namespace game {

// The list is kept by hand: a clip field added to the struct needs a line here, or its name goes
// unchecked.
std::vector<std::pair<std::string, std::string>> SoundData::Entries() const {
    std::vector<std::pair<std::string, std::string>> out = {
        {"AudioClickBtn", AudioClickBtn},
        {"AudioFootStep", AudioFootStep},
        {"AudioRevive", AudioRevive},
        {"AudioReward", AudioReward},
        {"AudioSpinWheel", AudioSpinWheel},
        {"AudioWin", AudioWin},
        {"AudioLose", AudioLose},
        {"AudioClockTick", AudioClockTick},
        {"AudioRewardClick", AudioRewardClick},
        {"AudioPlayerFalls", AudioPlayerFalls},
        {"AudioWarning", AudioWarning},
    };
    auto addList = [&](const char* field, const std::vector<std::string>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            out.emplace_back(std::string(field) + "[" + std::to_string(i) + "]", list[i]);
    };
    // An empty list adds no pair, so it draws no warning.
    addList("AudiosLobby", AudiosLobby);
    addList("AudioBgs", AudioBgs);
    addList("ListAudioCollects", ListAudioCollects);
    return out;
}

}  // namespace game
