#pragma once
// The analytics facade the gameplay code reports its milestones to. Reports go nowhere: each is
// written to the log at debug level and counted by name on the services host (GameService), so a
// headless run can show the funnel. A real service would be connected behind these calls.
#include <string>

namespace game {

class Analytics {
public:
    Analytics() = delete;

    static void SetUserProperty(const std::string& key, const std::string& value);
    // A level was started from the lobby.
    static void LogTapToPlay();
    // The soldier's footstep loop started (he walks).
    static void LogFirstLogJoystick();
    static void LogEndGameWin(int level);
    static void LogEndGameLose(int level);
    static void LogCollectCoinLevel1(int value);
    static void LogTimeWinLevel1(int value);
    static void LogTimeLoseLevel1(int value);
    static void LogLevelCollectKeyTheFirst(int level);
    static void LogLevelCollectKeyTheSecond(int level);
    static void LogLevelCollectRainBowTheFirst(int level);
    static void LogLevelCollectRainBowTheSecond(int level);
    static void LogEventByName(const std::string& name);
    static void LogEventWatchVideo(const std::string& name);

private:
    // Logs one event and counts it under `countedAs` (the event itself when empty); `detail` is ""
    // or the event's argument.
    static void Report(const std::string& event, const std::string& detail,
                       const std::string& countedAs = "");
};

}  // namespace game
