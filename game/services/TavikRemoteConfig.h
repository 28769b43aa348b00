#pragma once
// The remote-configuration facade. Nothing is fetched: switches always read as off, numbers as
// the caller's default. The keys and defaults at the call sites are the contract a real service
// behind this facade would answer.
#include <map>
#include <string>

namespace game {

class TavikRemoteConfig {
public:
    TavikRemoteConfig() = delete;

    // false for every key, whatever the default.
    static bool GetBoolConfig(const std::string& key, bool defaultValue);
    static int GetIntConfig(const std::string& key, int defaultValue);
    static float GetFloatConfig(const std::string& key, float defaultValue);

    // Values by key as a service would deliver them (never filled here).
    static const std::map<std::string, std::string>& Values() { return s_values; }
    static inline bool isInit = false;
    static inline bool InitSuccess = false;

private:
    static inline const std::map<std::string, std::string> s_values;
};

}  // namespace game
