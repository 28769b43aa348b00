/*
 * Answers without any lookup: the key is ignored, and the number reads hand the caller's default
 * straight back.
 */
#include "game/services/TavikRemoteConfig.h"

namespace game {

bool TavikRemoteConfig::GetBoolConfig(const std::string& /*key*/, bool /*defaultValue*/) {
    return false;
}

int TavikRemoteConfig::GetIntConfig(const std::string& /*key*/, int defaultValue) {
    return defaultValue;
}

float TavikRemoteConfig::GetFloatConfig(const std::string& /*key*/, float defaultValue) {
    return defaultValue;
}

}  // namespace game
