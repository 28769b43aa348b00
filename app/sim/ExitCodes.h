#pragma once
// Exit codes of zombie-defense, window and headless alike (the README lists them too).
namespace sim {

inline constexpr int kExitOk = 0;
// The level goal was not reached within the frame limit, or the report cannot be written.
inline constexpr int kExitGoalNotReached = 1;
// The content cannot be used (the message names the file and field), or a window is needed and
// there is no display.
inline constexpr int kExitContent = 2;
// The end screen a screenshot waits for (--until) never showed.
inline constexpr int kExitUntilNotShown = 3;
// The command line is wrong: a value that is not one, or options that contradict each other.
inline constexpr int kExitUsage = 4;
// Another process is using the data folder.
inline constexpr int kExitDataFolderInUse = 5;
// A headless run whose saves did not all reach the disk (full disk, failing device, no store
// could be opened). A write-protected store is announced, not a failure.
inline constexpr int kExitSavesFailed = 6;
// --replay: the recording cannot be read, has another format version, or was recorded on other
// content (told before the first frame).
inline constexpr int kExitReplayUnusable = 7;
// --replay: the game went another way than the recording (the message names the second).
inline constexpr int kExitReplayDiffers = 8;

}  // namespace sim
