#pragma once
// Which other applications are installed on the device, asked of the host application (on a
// phone, whether its package manager has a launch intent for the package). The desktop hosts
// answer no: nothing is installed there.
#include <string>

namespace game {

struct PackageUtils {
    // The host question asked, with the package name as its argument.
    static constexpr const char* kQuestion = "IsPackageInstalled";
    // Any failure (no engine, no platform, a throwing host) counts as not installed.
    static bool CheckInstalled(const std::string& packageName);
};

}  // namespace game
