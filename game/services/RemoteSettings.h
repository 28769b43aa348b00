#pragma once
// Remote configuration as the screens read it: the remote-configuration facade, unless a test
// (or a real service) registers settings of its own.
#include <string>

#include "game/services/TavikRemoteConfig.h"

namespace game {

class IRemoteSettings {
public:
    virtual ~IRemoteSettings() = default;
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) {
        return TavikRemoteConfig::GetBoolConfig(key, defaultValue);
    }
};

struct RemoteSettings {
    static inline IRemoteSettings* current = nullptr;

    static int GetInt(const std::string& key, int defaultValue) {
        return current ? current->GetInt(key, defaultValue)
                       : TavikRemoteConfig::GetIntConfig(key, defaultValue);
    }
    static bool GetBool(const std::string& key, bool defaultValue) {
        return current ? current->GetBool(key, defaultValue)
                       : TavikRemoteConfig::GetBoolConfig(key, defaultValue);
    }
};

}  // namespace game
