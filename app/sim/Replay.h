#pragma once
// Recorded runs. A recording keeps what a run needs to play the same game again: its seed, the
// content it played (a hash of the assets folder), the settings that reach the game (language,
// what rewarded videos do, the calendar date it started on) and every input event fed to the
// engine's input, by frame; and, once a second of the run (every 60 frames), hashes of the world:
// the soldier, the zombies and the currencies. A replay feeds the same events at the same frames,
// with no bot, and stops at the first second whose hashes differ.
//
// The file is JSON lines, one object a line (format version 1):
//   {"replay":"zombie-defense","version":1,"seed":7,"content":"<16 hex>","lang":"zh",
//    "adPolicy":"watch","economy":"play","levels":3,"calendarStart":<µs since 1970>}
//   {"frame":120,"input":"touchDown","finger":0,"x":540.0,"y":310.5}   an input event
//   {"frame":60,"second":1,"soldier":"<hex>","zombies":"<hex>","currencies":"<hex>"}   a check
//   {"end":true,"frames":21600}                                                  the last line
// An event of frame F was fed after F frames had run (0: before the first). Input kinds: "pointer"
// (x, y), "primary" (down), "touchDown" / "touchMove" / "touchUp" (finger, x, y), "touchCancel"
// (finger), "key" (key: a name of engine::Key, down), "text" (text), "stick" (x, y: the off-screen
// stick's axes), "screenSize" (x, y), "screenDpi" (value). Positions are screen pixels, y up.
//
// A recorded run starts from a new game: its saves are kept in memory, so that the replay starts
// from the same (empty) store.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace sim {

inline constexpr int kReplayFormatVersion = 1;
// Frames between two world checks: one second of the run.
inline constexpr int kReplayCheckFrames = 60;

// FNV-1a over every file of the folder, sorted by relative path: each path, its size and its
// bytes. Sixteen hex digits.
std::string ContentHash(const std::filesystem::path& assetsDir);

// The hashes of one world check.
struct WorldCheck {
    int frame = 0;
    std::uint64_t soldier = 0;     // position and health
    std::uint64_t zombies = 0;     // each one's position and health, in the game's order
    std::uint64_t currencies = 0;  // gold, gems, keys
    bool operator==(const WorldCheck&) const = default;
};

// The world of the running game now.
WorldCheck TakeWorldCheck(int frame);

// What differs between a recorded check and the replayed one, in words ("the soldier and the
// zombies"); empty when they agree.
std::string Differences(const WorldCheck& recorded, const WorldCheck& replayed);

struct RecordedInput {
    int frame = 0;
    engine::InputEvent event;
};

struct Recording {
    std::uint64_t seed = 1;
    std::string contentHash;
    std::string lang = "zh";
    std::string adPolicy = "watch";
    std::string economy = "play";
    int levels = 0;
    std::int64_t calendarStartMicros = 0;
    std::vector<RecordedInput> inputs;
    std::vector<WorldCheck> checks;
    // Frames the recorded run ran.
    int frames = 0;
};

// The file's text (JSON lines, as above).
std::string RecordingText(const Recording& recording);
// Reads a recording; nullopt with `error` (naming the file and the line) when the file cannot be
// read, is not a recording, has another format version or a malformed line.
std::optional<Recording> LoadRecording(const std::filesystem::path& path, std::string& error);

}  // namespace sim
