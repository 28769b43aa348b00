/*
 * Turns the figures of a run into the JSON report and puts text on disk in one step. ReportJson
 * sums the plays into totals while it builds the level array and takes the rest as the caller
 * filled it in, so wall time and peak memory must be set in the RunReport beforehand.
 * CheckWritable and WriteFileAtomically go through the same temporary name beside the target, and
 * both return false with a message when the file system refuses.
 */
#include "app/sim/RunReport.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sim {

namespace {
// Game seconds to the millisecond: enough for balance runs, short to read.
double Milli(double seconds) {
    // Rounds to the nearest thousandth: 12.34567 becomes 12346 / 1000 = 12.346.
    return std::round(seconds * 1000.0) / 1000.0;
}
}  // namespace

// An ordered_json keeps its keys in the order they are first assigned, so the order of the
// statements below is the order in the report.
nlohmann::ordered_json ReportJson(const RunReport& report) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    int won = 0, attempts = 0, killed = 0;
    double seconds = 0;
    for (const LevelPlay& play : report.levels) {
        nlohmann::ordered_json entry;
        entry["level"] = play.level;
        entry["result"] = PlayResultName(play.result);
        entry["attempts"] = play.attempts;
        entry["revives"] = play.revives;
        entry["gameSeconds"] = Milli(play.gameSeconds);
        nlohmann::ordered_json each = nlohmann::ordered_json::array();
        for (const double s : play.attemptSeconds)
            each.push_back(Milli(s));
        entry["attemptSeconds"] = std::move(each);
        entry["zombiesKilled"] = play.zombiesKilled;
        entry["goldAfter"] = play.goldAfter;
        entry["gemsAfter"] = play.gemsAfter;
        for (auto [name, flow] : {std::pair{"gold", &play.gold}, std::pair{"gems", &play.gems},
                                  std::pair{"blueprints", &play.blueprints}})
            entry[name] = {{"earned", flow->earned}, {"spent", flow->spent}};
        entry["attackAtStart"] = play.attackAtStart;
        entry["healthAtStart"] = play.healthAtStart;
        levels.push_back(std::move(entry));
        won += play.result == PlayResult::Won ? 1 : 0;
        attempts += play.attempts;
        killed += play.zombiesKilled;
        // Adds the unrounded time and rounds once at the end, so the total can differ from the sum
        // of the entries: three plays of 0.0004 s show 0 each but total 0.001.
        seconds += play.gameSeconds;
    }
    nlohmann::ordered_json json;
    json["seed"] = report.seed;
    json["economy"] = report.economy;
    json["adPolicy"] = report.adPolicy;
    const EconomyStats& bought = report.economyStats;
    json["economyBot"] = {{"visits", bought.visits},
                          {"wheelSpins", bought.wheelSpins},
                          {"itemsEquipped", bought.itemsEquipped},
                          {"statUpgrades", bought.statUpgrades},
                          {"itemLevelUps", bought.itemLevelUps},
                          {"freeGifts", bought.freeGifts},
                          {"freeCratesAsked", bought.freeCratesAsked},
                          {"cratesBought", bought.cratesBought},
                          {"merges", bought.merges},
                          {"bunkerVisits", bought.bunkerVisits},
                          {"turretsBuilt", bought.turretsBuilt},
                          {"turretUpgrades", bought.turretUpgrades},
                          {"liftRides", bought.liftRides},
                          {"visitsCutShort", bought.visitsCutShort}};
    json["levels"] = std::move(levels);
    json["totals"] = {{"levelsWon", won},
                      {"attempts", attempts},
                      {"zombiesKilled", killed},
                      {"gameSeconds", Milli(seconds)}};
    json["levelRecord"] = {{"currentLevel", report.currentLevel}, {"displayLevel", report.displayLevel}};
    nlohmann::ordered_json saves = {{"saved", report.saved}, {"failedWrites", report.failedWrites}};
    // The key is left out when there is no problem, so readers must treat it as optional.
    if (!report.savesProblem.empty())
        saves["problem"] = report.savesProblem;
    json["saves"] = std::move(saves);
    // Starts as an object so that a run without events gives {} and not null.
    nlohmann::ordered_json events = nlohmann::ordered_json::object();
    for (const auto& [name, count] : report.analyticsEvents)
        events[name] = count;
    json["analyticsEvents"] = std::move(events);
    json["frames"] = report.frames;
    json["wallMilliseconds"] = report.wallMilliseconds;
    json["peakMemoryMB"] = std::round(report.peakMemoryMB * 10.0) / 10.0;
    return json;
}

double PeakMemoryMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0)
            continue;
        // Skips the six characters of the label; the extraction passes the blanks and stops before
        // the unit, so "204800 kB" gives 200.
        std::istringstream fields(line.substr(6));
        double kilobytes = 0;
        if (fields >> kilobytes)
            return kilobytes / 1024.0;
    }
    return 0;
}

namespace {
// Same folder as the target, since a rename cannot cross file systems; the process id keeps two
// processes apart. For out.json in process 4321: out.json.tmp-4321.
std::filesystem::path TempBeside(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    return temp;
}
}  // namespace

bool CheckWritable(const std::filesystem::path& path, std::string& error) {
    const std::filesystem::path temp = TempBeside(path);
    if (!std::ofstream(temp, std::ios::binary | std::ios::trunc)) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
    const std::filesystem::path temp = TempBeside(path);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            return false;
        }
        out << text;
        // Pushes the buffered bytes out now, so that a full disk shows in the stream's state; the
        // destructor would drop the error and the rename would put a cut file over a good one.
        out.flush();
        if (!out) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        // Reuses ec, which works because the message was already taken from it above.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace sim
