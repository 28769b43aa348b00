#pragma once
// The clip set of the sound manager: names of clips in the audio library (assets/data/sounds.json,
// rendered when they are loaded). Lists hold alternatives, one picked at random each time.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

struct SoundData {
    std::string AudioClickBtn;
    std::string AudioFootStep;  // loops while the soldier walks
    std::string AudioRevive;
    std::string AudioReward;
    std::string AudioSpinWheel;
    std::string AudioWin;
    std::string AudioLose;
    std::string AudioClockTick;
    std::string AudioRewardClick;
    std::vector<std::string> AudiosLobby;  // music
    std::vector<std::string> AudioBgs;     // music
    std::string AudioPlayerFalls;
    std::vector<std::string> ListAudioCollects;
    std::string AudioWarning;  // the new-wave warning
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SoundData, AudioClickBtn, AudioFootStep, AudioRevive,
                                                AudioReward, AudioSpinWheel, AudioWin, AudioLose,
                                                AudioClockTick, AudioRewardClick, AudiosLobby, AudioBgs,
                                                AudioPlayerFalls, ListAudioCollects, AudioWarning)

    // Every clip named here, with the field that names it ("AudiosLobby[0]").
    std::vector<std::pair<std::string, std::string>> Entries() const;
};

}  // namespace game
