#pragma once
// The JSON report of a headless run: per level played its result, attempts, game time, kills and
// the currencies after it; the totals; frames, wall time and peak memory. Everything but the wall
// time and the peak memory is the same for the same seed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sim/EconomyBot.h"
#include "app/sim/PlayLog.h"

namespace sim {

struct RunReport {
    std::uint64_t seed = 0;
    // The run's policies: "play" or "none", "watch" or "skip".
    std::string economy = "play";
    std::string adPolicy = "watch";
    // What the bot bought between levels.
    EconomyStats economyStats;
    std::vector<LevelPlay> levels;
    int frames = 0;
    // The level record when the run stopped.
    int currentLevel = 0;
    int displayLevel = 0;
    // Whether the run's progress reached the save file: false when the store was read-only or
    // could not be used (`savesProblem` says why) or when writes failed (`failedWrites`).
    bool saved = true;
    int failedWrites = 0;
    std::string savesProblem;
    // Analytics events reported during the run, by name: the designer's funnel.
    std::map<std::string, int> analyticsEvents;
    // Differ from run to run.
    std::int64_t wallMilliseconds = 0;
    double peakMemoryMB = 0;
};

nlohmann::ordered_json ReportJson(const RunReport& report);

// The peak resident memory of this whole process so far (VmHWM), in MB; 0 when it cannot be read.
double PeakMemoryMB();

// Whether a report can be written at `path` (tried with a temporary file beside it, then removed),
// so a long run does not find out only at its end. Sets `error` when not.
bool CheckWritable(const std::filesystem::path& path, std::string& error);

// Writes `text` into a temporary file beside `path` and renames it over `path`, so a reader never
// sees half a report. Returns false with `error` set when the file cannot be written.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace sim
