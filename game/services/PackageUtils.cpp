/*
 * Asks the current platform's host whether a package is installed, and turns a missing platform or
 * a thrown standard exception into false, logging only the exception.
 */
#include "game/services/PackageUtils.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace game {

bool PackageUtils::CheckInstalled(const std::string& packageName) {
    engine::Platform* platform = engine::Platform::Current();
    if (platform == nullptr)
        return false;
    try {
        return platform->host().Ask(kQuestion, packageName);
    } catch (const std::exception& e) {
        engine::log::Warning("CheckInstalled {}: {}", packageName, e.what());
    }
    return false;
}

}  // namespace game
