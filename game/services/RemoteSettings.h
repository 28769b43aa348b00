#pragma once
// Remote configuration as the screens read it. The analytics part registers its facade in
// GameServices (SetRemoteSettings) while it is active; with nothing registered every setting
// reads as its default.
#include <string>

#include "game/core/GameServices.h"

namespace game {

class IRemoteSettings {
public:
    virtual ~IRemoteSettings() = default;
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    // A facade without switches answers with the caller's default.
    virtual bool GetBool(const std::string& /*key*/, bool defaultValue) { return defaultValue; }
};

struct RemoteSettings {
    static int GetInt(const std::string& key, int defaultValue) {
        IRemoteSettings* settings = GameServices::Settings();
        return settings ? settings->GetInt(key, defaultValue) : defaultValue;
    }
    static bool GetBool(const std::string& key, bool defaultValue) {
        IRemoteSettings* settings = GameServices::Settings();
        return settings ? settings->GetBool(key, defaultValue) : defaultValue;
    }
};

}  // namespace game
