#include "app/sim/ProgressLine.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace sim {

void ProgressLine::Update(const ProgressState& state, double wallSeconds) {
    if (m_written && wallSeconds - m_lastWrite < kInterval)
        return;
    Write(state, wallSeconds);
}

void ProgressLine::Finish(const ProgressState& state, double wallSeconds) {
    Write(state, wallSeconds);
    m_out << "\n" << std::flush;
}

void ProgressLine::Write(const ProgressState& state, double wallSeconds) {
    char speed[32];
    if (wallSeconds > 0)
        std::snprintf(speed, sizeof speed, "%.1fx", state.gameSeconds / wallSeconds);
    else
        std::snprintf(speed, sizeof speed, "-");
    std::string line = "level " + std::to_string(state.level) + "  wave " + std::to_string(state.wave) + "/" +
                       std::to_string(state.waves) + "  zombies " + std::to_string(state.zombiesAlive) +
                       "  speed " + speed;
    const std::size_t width = line.size();
    if (width < m_width)
        line.append(m_width - width, ' ');
    m_width = width;
    m_out << "\r" << line << std::flush;
    m_lastWrite = wallSeconds;
    m_written = true;
}

}  // namespace sim
