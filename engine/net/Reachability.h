#pragma once
// Whether the device could reach a network at all: some interface other than loopback is up,
// running and has an address. Tests (and a player's "offline" switch) can pin the answer.
#include <optional>

namespace engine {

class Reachability {
public:
    bool IsReachable() const;
    // Pins the answer (nullopt asks the system again).
    void SetOverride(std::optional<bool> reachable) { m_override = reachable; }

    // Asks the system's interface list (getifaddrs).
    static bool AnyInterfaceUp();

private:
    std::optional<bool> m_override;
};

}  // namespace engine
