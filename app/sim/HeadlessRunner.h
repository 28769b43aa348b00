#pragma once
// The game with no window: loads the content, runs the fixed 60 Hz frame loop until a number of
// levels is won or a frame limit is reached, and reports what it did. Deterministic for a given
// seed.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/sim/HeadlessHost.h"

namespace sim {

// Frames allowed per level of a --levels goal when no limit is given: 20 minutes of game time at
// 60 Hz, room for the retries of the hard levels.
inline constexpr int kFramesPerLevel = 60 * 60 * 20;

// The frame limit for a goal of `levels` won levels.
int FrameLimitFor(int levels);

enum class EconomyPolicy { None, Play };

// "none" or "play".
const char* EconomyPolicyName(EconomyPolicy policy);

struct RunOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    // Frames to run; with a level goal, the most frames to run.
    int frames = 600;
    // Stop once this many levels are won (and the win is collected); 0: no goal, run `frames`.
    int levels = 0;
    // The JSON report is written here when set.
    std::filesystem::path reportPath;
    // "en" shows the English forms of the interface texts; anything else the Chinese ones.
    std::string lang = "zh";
    // The bot plays: play, waves, result, next level.
    bool autoplay = true;
    // What the host does with rewarded videos.
    AdPolicy adPolicy = AdPolicy::Watch;
    // Between levels the bot spends what it earned (Play) or keeps the bare soldier (None).
    EconomyPolicy economy = EconomyPolicy::Play;
    // Records the run's input into this file (Replay.h); the run starts from a new game, its
    // saves kept in memory.
    std::filesystem::path recordPath;
    // Plays this recording again instead of the bot, with its seed and settings (the ones above
    // are not used), and checks the world every second against it.
    std::filesystem::path replayPath;
};

struct RunResult {
    // One of ExitCodes.h: 0 done; 1 the level goal was not reached within the frames, or the
    // report could not be written; 2 the content cannot be used (checked before the first frame);
    // 5 another process holds the data folder; 6 saves failed during the run; 7 the replay's
    // recording cannot be used; 8 the replay went another way than its recording.
    int exitCode = 0;
    int framesRun = 0;
    int levelsWon = 0;
    // --replay: the world checks compared with the recording (all matched unless exit code 8).
    int replayChecks = 0;
    std::string error;
};

// The assets folder used when none is given: beside the installed binary, else the source tree.
std::filesystem::path DefaultAssetsDir();

// Prints a text summary to `out`. With `progress`, keeps a status line there, rewritten in place
// (meant for a terminal).
RunResult RunHeadless(const RunOptions& options, std::ostream& out, std::ostream* progress = nullptr);

}  // namespace sim
