#pragma once
// Game time and real time. The frame loop advances it; everything else only reads it.
// deltaTime is scaled by timeScale (0 stops game time); unscaled values always move.
#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Monotonic seconds since some start; injectable so tests control real time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock();
    double Seconds() const override;

private:
    std::chrono::steady_clock::time_point m_start;
};

class ManualClock final : public Clock {
public:
    double Seconds() const override { return m_seconds; }
    void Advance(double seconds) { m_seconds += seconds; }
    void Set(double seconds) { m_seconds = seconds; }

private:
    double m_seconds = 0;
};

// Local calendar date and time, as the device shows it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
    int dayOfYear = 1;  // 1..366
};

using WallTime = std::chrono::system_clock::time_point;

LocalDateTime ToLocal(WallTime time);
WallTime FromLocal(const LocalDateTime& local);

class Time {
public:
    // ----- configuration -----
    // Seconds of game time per physics step (50 Hz by default).
    double fixedDeltaTime = 0.02;
    // A frame never advances game time by more than this (seconds), so a stall does not
    // turn into a burst of physics steps.
    double maximumDeltaTime = 1.0 / 3.0;

    // ----- read-only run-time state -----
    double time() const { return m_time; }
    float deltaTime() const { return static_cast<float>(m_inFixedStep ? fixedDeltaTime : m_deltaTime); }
    double unscaledTime() const { return m_unscaledTime; }
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDeltaTime); }
    double fixedTime() const { return m_fixedTime; }
    float fixedDelta() const { return static_cast<float>(fixedDeltaTime); }
    std::uint64_t frameCount() const { return m_frameCount; }
    bool inFixedStep() const { return m_inFixedStep; }
    // Real seconds since start-up, from the injectable clock.
    double realtimeSinceStartup() const;

    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }

    // Wall-clock "now"; tests may pin it.
    WallTime Now() const;
    LocalDateTime LocalNow() const { return ToLocal(Now()); }
    void SetNow(WallTime now) {
        m_nowOverride = now;
        m_hasNowOverride = true;
    }
    void AdvanceNow(std::chrono::seconds by) {
        m_nowOverride = Now() + by;
        m_hasNowOverride = true;
    }
    void ClearNow() { m_hasNowOverride = false; }

    void SetClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

    // ----- driven by the frame loop -----
    void BeginFrame(double unscaledDelta);
    // Returns true while another fixed step is due, and advances fixed time.
    bool NextFixedStep();
    void EndFixedSteps() { m_inFixedStep = false; }

private:
    std::shared_ptr<Clock> m_clock = std::make_shared<SteadyClock>();
    double m_time = 0;
    double m_deltaTime = 0;
    double m_unscaledTime = 0;
    double m_unscaledDeltaTime = 0;
    double m_fixedTime = 0;
    float m_timeScale = 1;
    std::uint64_t m_frameCount = 0;
    bool m_inFixedStep = false;
    WallTime m_nowOverride{};
    bool m_hasNowOverride = false;
};

}  // namespace engine
