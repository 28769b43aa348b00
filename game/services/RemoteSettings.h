#pragma once
// Remote configuration as the screens read it: settings registered in GameServices
// (SetRemoteSettings) by a test or a real service, else the local remote-configuration facade.
#include <string>

#include "game/core/GameServices.h"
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
    static int GetInt(const std::string& key, int defaultValue) {
        IRemoteSettings* settings = GameServices::Settings();
        return settings ? settings->GetInt(key, defaultValue)
                        : TavikRemoteConfig::GetIntConfig(key, defaultValue);
    }
    static bool GetBool(const std::string& key, bool defaultValue) {
        IRemoteSettings* settings = GameServices::Settings();
        return settings ? settings->GetBool(key, defaultValue)
                        : TavikRemoteConfig::GetBoolConfig(key, defaultValue);
    }
};

}  // namespace game
