#pragma once
// The engine instance: time, random, routines, scenes and the subsystems other layers plug in
// (physics, input, audio, tweens). One frame runs in this order:
//   poll input -> while fixed time is due: FixedUpdate, physics step, physics callbacks ->
//   Start -> Update -> routines (time, frame, predicate) -> tweens -> LateUpdate ->
//   end-of-frame routines -> deferred destroys -> scene-load progress.
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// A part of the engine with its own places in the frame.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void PollInput() {}
    // Once per fixed step, after FixedUpdate: the physics step and its callbacks.
    virtual void FixedStep(float /*fixedDelta*/) {}
    // After Update and the timed routines (tweens advance here).
    virtual void AfterUpdate(float /*scaledDelta*/, float /*unscaledDelta*/) {}
    // After deferred destroys and scene-load progress.
    virtual void EndFrame() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the most recently created one that is still alive).
    static Engine& Current();
    static bool HasCurrent();

    Time& time() { return m_time; }
    Random& random() { return m_random; }
    RoutineScheduler& routines() { return *m_routines; }
    SceneManager& scenes() { return *m_scenes; }

    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto sub = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sub;
        m_subsystems.push_back({std::type_index(typeid(T)), std::move(sub)});
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        for (const auto& s : m_subsystems) {
            if (s.type == std::type_index(typeid(T)))
                return static_cast<T*>(s.ptr.get());
        }
        return nullptr;
    }

    // Runs one frame that took `unscaledDelta` seconds of real time.
    void Frame(double unscaledDelta);
    // Runs `frames` frames of exactly `step` seconds each (the fixed 60 Hz loop of tests and
    // headless runs).
    void RunFrames(int frames, double step = 1.0 / 60.0);

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<Subsystem> ptr;
    };
    Engine* m_previous = nullptr;
    Time m_time;
    Random m_random;
    std::unique_ptr<RoutineScheduler> m_routines;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<Entry> m_subsystems;
};

// Shortcuts for the current engine.
inline Time& GameTime() {
    return Engine::Current().time();
}
inline Random& GameRandom() {
    return Engine::Current().random();
}
inline SceneManager& Scenes() {
    return Engine::Current().scenes();
}
void Destroy(Object* object, float delay = 0);

}  // namespace engine
