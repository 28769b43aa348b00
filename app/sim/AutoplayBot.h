#pragma once
// The headless player: presses play in the lobby, touches the screen to start the waves, walks
// the soldier in slow circles while he fires by himself, and after a result goes on to the next
// level (collect) or tries again (retry). It drives the game through its own operations and the
// virtual joystick, exactly where a player's input would go.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Engine;
class VirtualJoystick;
}  // namespace engine

namespace sim {

struct AutoplayStats {
    int levelsStarted = 0;
    int wins = 0;
    int losses = 0;
};

class AutoplayBot {
public:
    // Seconds the bot waits on a result screen before collecting or retrying.
    static constexpr double kResultPause = 2.0;

    // Called after every frame.
    void Step(engine::Engine& engine);
    const AutoplayStats& stats() const { return m_stats; }

private:
    glm::vec2 Steer();

    AutoplayStats m_stats;
    std::uint64_t m_frames = 0;
    int m_lastState = -1;
    double m_stateSince = 0;
    bool m_touchPending = false;
    engine::Ref<engine::VirtualJoystick> m_joystick;
};

}  // namespace sim
