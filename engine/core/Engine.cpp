/*
 * Runs the frame loop and owns the scheduler, the scenes and the subsystems. Creating an engine
 * makes it the current one and remembers the one before, which its destructor puts back. Frame
 * fixes the order in which scenes, routines and subsystems take their turns, and the static
 * accessors let components reach the engine without a pointer to it.
 */
#include "engine/core/Engine.h"

#include <cassert>

#include "engine/core/Log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : m_previous(g_current) {
    m_routines = std::make_unique<RoutineScheduler>(m_time);
    // The scene manager is given the scheduler, so the scheduler is created before it and released
    // after it.
    m_scenes = std::make_unique<SceneManager>(m_time, *m_routines);
    g_current = this;
}

Engine::~Engine() {
    // Scenes go first (their OnDestroy may still reach subsystems), then the subsystems.
    m_scenes.reset();
    m_routines.reset();
    // Popping from the back destroys the subsystems in reverse order of their addition, so a later
    // one may still use an earlier one while it shuts down.
    while (!m_subsystems.empty())
        m_subsystems.pop_back();
    g_current = m_previous;
}

Engine& Engine::Current() {
    assert(g_current != nullptr && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::Frame(double unscaledDelta) {
    m_time.BeginFrame(unscaledDelta);
    for (auto& s : m_subsystems)
        s.ptr->PollInput();
    // May run several times or not at all in one frame; subsystems step after each FixedUpdate, so
    // they see what it changed.
    while (m_time.NextFixedStep()) {
        m_scenes->RunFixedUpdate();
        for (auto& s : m_subsystems)
            s.ptr->FixedStep(static_cast<float>(m_time.fixedDeltaTime));
    }
    m_time.EndFixedSteps();
    m_scenes->RunStart();
    m_scenes->RunUpdate();
    m_routines->ResumeTimed();
    for (auto& s : m_subsystems)
        s.ptr->AfterUpdate(m_time.deltaTime(), m_time.unscaledDeltaTime());
    m_scenes->RunLateUpdate();
    m_routines->ResumeEndOfFrame();
    m_scenes->ProcessDestroys();
    m_scenes->ProgressLoads();
    for (auto& s : m_subsystems)
        s.ptr->EndFrame();
}

void Engine::RunFrames(int frames, double step) {
    for (int i = 0; i < frames; ++i)
        Frame(step);
}

void Destroy(Object* object, float delay) {
    Engine::Current().scenes().Destroy(object, delay);
}

}  // namespace engine
