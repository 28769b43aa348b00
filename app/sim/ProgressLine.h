#pragma once
// One status line of a running headless game, rewritten in place ("\r") for a terminal: the
// level, the wave, the zombies alive and how much faster than real time the game runs.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

namespace sim {

struct ProgressState {
    int level = 0;
    // 1-based wave and the level's number of waves (0 before the level has told).
    int wave = 0;
    int waves = 0;
    int zombiesAlive = 0;
    // Scaled game seconds since the run began.
    double gameSeconds = 0;
};

class ProgressLine {
public:
    // Wall seconds between two rewrites: a few a second are enough to read.
    static constexpr double kInterval = 0.25;

    explicit ProgressLine(std::ostream& out) : m_out(out) {}

    // Rewrites the line when kInterval has passed since the last rewrite. `wallSeconds` counts from
    // the start of the run.
    void Update(const ProgressState& state, double wallSeconds);
    // Writes the last state and ends the line.
    void Finish(const ProgressState& state, double wallSeconds);

    // Blanks the line and leaves the cursor at its start, for another message to take it.
    void Blank();
    // Draws the last line again after such a message.
    void Redraw();

private:
    void Write(const ProgressState& state, double wallSeconds);

    std::ostream& m_out;
    double m_lastWrite = 0;
    bool m_written = false;
    bool m_finished = false;
    std::string m_text;
    // Length of the line on screen, to blank what a shorter one leaves behind.
    std::size_t m_width = 0;
};

// While it lives, the engine's log messages keep off the progress line: the line is blanked before
// each message and drawn again below it.
class LogAboveProgress {
public:
    explicit LogAboveProgress(ProgressLine& line);
    ~LogAboveProgress();
    LogAboveProgress(const LogAboveProgress&) = delete;
    LogAboveProgress& operator=(const LogAboveProgress&) = delete;

private:
    class Sink;
    std::shared_ptr<Sink> m_before;
    std::shared_ptr<Sink> m_after;
};

}  // namespace sim
