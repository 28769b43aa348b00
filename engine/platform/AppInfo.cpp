/*
 * Loads the version and identifier from a JSON file, logging a failure and returning defaults
 * instead of throwing.
 */
#include "engine/platform/AppInfo.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

AppInfo AppInfo::Load(const std::filesystem::path& file) {
    AppInfo info;
    std::ifstream in(file);
    if (!in) {
        log::Error("{}: cannot open the application info; version {} used", file.string(), info.version);
        return info;
    }
    // With exceptions off, a syntax error yields a discarded value, tested below.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log::Error("{}: the application info is not a JSON object; version {} used", file.string(),
                   info.version);
        return info;
    }
    try {
        // Absent keys keep their defaults, but a value of the wrong type throws.
        info = j.get<AppInfo>();
    } catch (const nlohmann::json::exception& e) {
        log::Error("{}: bad application info: {}; defaults used", file.string(), e.what());
        return AppInfo{};
    }
    return info;
}

}  // namespace engine
