/*
 * Advances game time frame by frame and converts wall-clock time to and from local calendar
 * fields. BeginFrame moves scaled and unscaled time; NextFixedStep is then called until it returns
 * false, so fixed time catches up in equal steps. Real time and calendar time ignore the time
 * scale.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <ctime>

namespace engine {

SteadyClock::SteadyClock() : m_start(std::chrono::steady_clock::now()) {}

double SteadyClock::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

LocalDateTime ToLocal(WallTime time) {
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                         tm.tm_min,         tm.tm_sec,     tm.tm_wday, tm.tm_yday + 1};
}

WallTime FromLocal(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // Minus one makes mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

double Time::realtimeSinceStartup() const {
    return m_clock->Seconds();
}

WallTime Time::Now() const {
    return m_hasNowOverride ? m_nowOverride : std::chrono::system_clock::now();
}

void Time::BeginFrame(double unscaledDelta) {
    unscaledDelta = std::max(0.0, unscaledDelta);
    ++m_frameCount;
    m_unscaledDeltaTime = unscaledDelta;
    m_unscaledTime += unscaledDelta;
    // The cap comes before the scale: a 2 s frame at scale 0.5 adds 1/6 s.
    m_deltaTime = std::min(unscaledDelta, maximumDeltaTime) * m_timeScale;
    m_time += m_deltaTime;
}

bool Time::NextFixedStep() {
    // A tiny tolerance keeps 60 Hz frames over a 50 Hz step from drifting a step late.
    constexpr double kEpsilon = 1e-9;
    if (fixedDeltaTime <= 0 || m_fixedTime + fixedDeltaTime > m_time + kEpsilon) {
        m_inFixedStep = false;
        return false;
    }
    // With a 0.02 step and game time at 0.05, steps land on 0.02 and 0.04; the remaining 0.01
    // waits for a later frame.
    m_fixedTime += fixedDeltaTime;
    m_inFixedStep = true;
    return true;
}

}  // namespace engine
