#pragma once
// The application that hosts the game (the phone's native side; here the desktop client, the
// headless runner or a test). The game asks it for things by method name, with or without one
// text argument ("OpenAD", "rewardedVideo_revive"); answers come back by other routes (see
// RewardedVideoGate in the game). Calls are fire-and-forget.
#include <string>

namespace engine {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual void Call(const std::string& method) = 0;
    virtual void Call(const std::string& method, const std::string& argument) = 0;
    // A yes/no question answered at once ("IsPackageInstalled", "com.example.game"). A host that
    // cannot tell says no.
    virtual bool Ask(const std::string& /*question*/, const std::string& /*argument*/) { return false; }
};

// A host that does nothing but log at debug level (the default until a front end installs one).
class NullHost final : public HostBridge {
public:
    void Call(const std::string& method) override;
    void Call(const std::string& method, const std::string& argument) override;
};

}  // namespace engine
