#pragma once
// The game with no window: loads the content, runs the fixed 60 Hz frame loop for a number of
// frames and reports what it did. Deterministic for a given seed.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/sim/HeadlessHost.h"

namespace sim {

struct RunOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    int frames = 600;
    // "en" shows the English forms of the interface texts; anything else the Chinese ones.
    std::string lang = "zh";
    // The bot plays: play, waves, result, next level.
    bool autoplay = true;
    // What the host does with rewarded videos.
    AdPolicy adPolicy = AdPolicy::Watch;
};

struct RunResult {
    int exitCode = 0;
    int framesRun = 0;
    std::string error;
};

// The assets folder used when none is given: beside the installed binary, else the source tree.
std::filesystem::path DefaultAssetsDir();

RunResult RunHeadless(const RunOptions& options, std::ostream& out);

}  // namespace sim
