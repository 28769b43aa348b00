#pragma once
// The device's vibration motor. The game only asks for short pops (hits, pickups); each request
// is kept so tests can see it, and a front end may listen to make the pad rumble.
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

class Vibration {
public:
    // Length of the short pop, milliseconds.
    static constexpr int kPopMilliseconds = 40;

    // Switched off by the player's settings: requests are dropped (and not recorded).
    bool enabled = true;

    void Vibrate(int milliseconds = kPopMilliseconds);

    // Lengths of every vibration requested so far, milliseconds.
    const std::vector<int>& requests() const { return m_requests; }
    int count() const { return static_cast<int>(m_requests.size()); }
    void Clear() { m_requests.clear(); }

    Signal<int> vibrated;

private:
    std::vector<int> m_requests;
};

}  // namespace engine
