/*
 * Keeps a single terminal row current by returning the cursor to its start and writing over the
 * old text. Write builds the text and Redraw puts it out; Redraw and Blank share m_width, the
 * number of characters to cover, and Finish stops both for good. The sinks bracket the logger's
 * own ones, so each message finds the row cleared and the text returns after it.
 */
#include "app/sim/ProgressLine.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <ostream>

#include "engine/core/Log.h"

namespace sim {

void ProgressLine::Update(const ProgressState& state, double wallSeconds) {
    // The first call passes whatever the clock says, since m_lastWrite holds no real time yet.
    if (m_written && wallSeconds - m_lastWrite < kInterval)
        return;
    Write(state, wallSeconds);
}

void ProgressLine::Finish(const ProgressState& state, double wallSeconds) {
    Write(state, wallSeconds);
    m_out << "\n" << std::flush;
    m_finished = true;
}

void ProgressLine::Write(const ProgressState& state, double wallSeconds) {
    char speed[32];
    if (wallSeconds > 0)
        std::snprintf(speed, sizeof speed, "%.1fx", state.gameSeconds / wallSeconds);
    else
        std::snprintf(speed, sizeof speed, "-");
    m_text = "level " + (state.level > 0 ? std::to_string(state.level) : std::string("-")) + "  wave " +
             std::to_string(state.wave) + "/" + std::to_string(state.waves) + "  zombies " +
             std::to_string(state.zombiesAlive) + "  speed " + speed;
    Redraw();
    m_lastWrite = wallSeconds;
    m_written = true;
}

void ProgressLine::Blank() {
    if (m_width == 0 || m_finished)
        return;
    m_out << "\r" << std::string(m_width, ' ') << "\r" << std::flush;
    // With nothing left on screen, a second Blank does nothing and the next Redraw adds no
    // padding.
    m_width = 0;
}

void ProgressLine::Redraw() {
    if (m_finished)
        return;
    std::string line = m_text;
    // Going from "zombies 10" to "zombies 9" leaves one character over, so one space is added.
    if (line.size() < m_width)
        line.append(m_width - line.size(), ' ');
    m_out << "\r" << line << std::flush;
    m_width = m_text.size();
}

class LogAboveProgress::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    Sink(ProgressLine& line, bool before) : m_line(line), m_before(before) {}

protected:
    void sink_it_(const spdlog::details::log_msg&) override {
        if (m_before)
            m_line.Blank();
        else
            m_line.Redraw();
    }
    void flush_() override {}

private:
    ProgressLine& m_line;
    bool m_before;
};

LogAboveProgress::LogAboveProgress(ProgressLine& line)
    : m_before(std::make_shared<Sink>(line, true)), m_after(std::make_shared<Sink>(line, false)) {
    // The logger calls its sinks in order: blank, the message, draw again.
    auto& sinks = engine::log::Logger()->sinks();
    sinks.insert(sinks.begin(), m_before);
    sinks.push_back(m_after);
}

LogAboveProgress::~LogAboveProgress() {
    auto& sinks = engine::log::Logger()->sinks();
    // Removes exactly these two sinks, by pointer, since they hold a reference to the line.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                               [this](const auto& s) { return s == m_before || s == m_after; }),
                sinks.end());
}

}  // namespace sim
