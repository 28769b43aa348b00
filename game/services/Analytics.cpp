/*
 * Turns each milestone call into one log line and one count. The public methods only build the
 * event name and a text argument, then hand both to Report, which writes the log and passes the
 * name to GameService. The counts live on that host, not here, so nothing has to be set up before
 * the first call.
 */
#include "game/services/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/GameService.h"

namespace game {

// Only the name is counted, not the detail: a win on level 3 logs "LogEndGameWin 3" but raises the
// counter "LogEndGameWin", which all levels share.
void Analytics::Report(const std::string& event, const std::string& detail, const std::string& countedAs) {
    if (detail.empty())
        engine::log::Debug("analytics: {}", event);
    else
        engine::log::Debug("analytics: {} {}", event, detail);
    // Without an engine (plain unit tests) there is no services host to count on.
    if (!engine::Engine::HasCurrent())
        return;
    // Instance may create the host, so the first event reported in a run can be what brings it
    // into being.
    if (GameService* host = GameService::Instance())
        host->CountEvent(countedAs.empty() ? event : countedAs);
}

void Analytics::SetUserProperty(const std::string& key, const std::string& value) {
    // The key is part of the detail, so different properties add to the same "SetUserProperty"
    // counter.
    Report("SetUserProperty", key + "=" + value);
}
void Analytics::LogTapToPlay() {
    Report("LogTapToPlay", "");
}
void Analytics::LogFirstLogJoystick() {
    Report("LogFirstLogJoystick", "");
}
void Analytics::LogEndGameWin(int level) {
    Report("LogEndGameWin", std::to_string(level));
}
void Analytics::LogEndGameLose(int level) {
    Report("LogEndGameLose", std::to_string(level));
}
void Analytics::LogCollectCoinLevel1(int value) {
    Report("LogCollectCoinLevel1", std::to_string(value));
}
void Analytics::LogTimeWinLevel1(int value) {
    Report("LogTimeWinLevel1", std::to_string(value));
}
void Analytics::LogTimeLoseLevel1(int value) {
    Report("LogTimeLoseLevel1", std::to_string(value));
}
void Analytics::LogLevelCollectKeyTheFirst(int level) {
    Report("LogLevelCollectKeyTheFirst", std::to_string(level));
}
void Analytics::LogLevelCollectKeyTheSecond(int level) {
    Report("LogLevelCollectKeyTheSecond", std::to_string(level));
}
void Analytics::LogLevelCollectRainBowTheFirst(int level) {
    Report("LogLevelCollectRainBowTheFirst", std::to_string(level));
}
void Analytics::LogLevelCollectRainBowTheSecond(int level) {
    Report("LogLevelCollectRainBowTheSecond", std::to_string(level));
}
void Analytics::LogEventByName(const std::string& name) {
    // A designer reads the funnel by the event's own name, not by the facade call that sent it.
    Report("LogEventByName", name, name);
}
void Analytics::LogEventWatchVideo(const std::string& name) {
    Report("LogEventWatchVideo", name);
}

}  // namespace game
