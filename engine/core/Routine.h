#pragma once
// Routines: timed step sequences written as C++20 coroutines. A routine is a member coroutine
// returning engine::Routine, started with Component::StartRoutine. It may wait on game time,
// real time, the next frame, the end of the frame, a predicate, or another routine:
//
//   engine::Routine Blink() {
//       for (int i = 0; i < 3; ++i) { SetVisible(false); co_await engine::Wait(0.1f); SetVisible(true); }
//   }
//
// Parameters are taken by value (the frame outlives the caller's arguments).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Time;
struct RoutineTask;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;
        bool finished = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_handle); }
    std::coroutine_handle<promise_type> Handle() const { return m_handle; }

    // Awaiting another routine runs it at once and resumes the caller when it has finished.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller);
    void await_resume();

private:
    std::coroutine_handle<promise_type> m_handle;
};

// ----- awaitables -----
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Seconds of game time (stops while the time scale is 0).
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::GameTime, seconds, {}};
}
// Seconds of real time (goes on while the game is paused).
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::RealTime, seconds, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
// Checked once per frame after Update, first on the frame after the wait begins.
//
// The predicate must be trivially destructible: capture `this`, Refs, numbers, or frame locals by
// reference. g++ 12 destroys a lambda temporary inside a co_await expression twice, so a lambda
// that captures a shared_ptr, string or function by value would corrupt memory; this is checked at
// compile time.
template <class F>
WaitAwaiter WaitUntil(F&& predicate) {
    static_assert(
        std::is_trivially_destructible_v<std::decay_t<F>>,
        "WaitUntil: capture only trivially destructible values (this, Refs, numbers, locals by reference)");
    return {WaitKind::Until, 0, std::function<bool()>(std::forward<F>(predicate))};
}
template <class F>
WaitAwaiter WaitWhile(F&& predicate) {
    static_assert(
        std::is_trivially_destructible_v<std::decay_t<F>>,
        "WaitWhile: capture only trivially destructible values (this, Refs, numbers, locals by reference)");
    return {WaitKind::Until, 0, [p = std::forward<F>(predicate)] { return !p(); }};
}

// One started routine: its root frame, its owner and what its innermost frame waits on.
struct RoutineTask {
    std::uint64_t id = 0;
    Routine root;
    Component* owner = nullptr;  // the owner stops its routines before it goes away
    std::coroutine_handle<Routine::promise_type> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t waitFrame = 0;
    std::uint64_t waitPass = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool dead = false;
    class RoutineScheduler* scheduler = nullptr;
};

// Owns every running routine and resumes them at their places in the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Frame phases: after Update (time, frame and predicate waits) and at the end of the frame.
    void ResumeTimed();
    void ResumeEndOfFrame();

    const Time& time() const { return m_time; }
    std::uint64_t EndOfFramePass() const { return m_endOfFramePass; }

private:
    // Listed tasks ended but not yet dropped above which a start or stop drops them at once;
    // below it they wait for the end of the next resume pass.
    static constexpr std::size_t kCompactThreshold = 64;

    void Resume(RoutineTask& task);
    void Kill(RoutineTask& task);
    // Drops ended tasks: at the end of each resume pass, and sooner only when many have piled up,
    // so starting or stopping one routine does not walk all of them.
    void Compact();
    void CompactIfCrowded();
    // The live task with this id, or null; tasks are listed in id order.
    RoutineTask* Find(RoutineHandle handle) const;

    const Time& m_time;
    std::vector<std::unique_ptr<RoutineTask>> m_tasks;  // in id order
    std::size_t m_dead = 0;                             // listed tasks that have ended
    // Live tasks per owner, so stopping the routines of an owner that has none costs nothing.
    std::unordered_map<const Component*, std::size_t> m_liveByOwner;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_endOfFramePass = 1;
    int m_iterating = 0;
};

}  // namespace engine
