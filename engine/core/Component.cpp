/*
 * Drives a component's lifecycle from two inputs: its own enabled flag and whether its object is
 * active in the hierarchy. Changes in either lead to SetActiveAndEnabled, which updates the
 * scene's ticking, calls OnEnable or OnDisable and queues Start the first time. Exceptions from
 * these callbacks are reported instead of passed on, so one failing component doesn't break the
 * caller's loop.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Only the flag changes while the object is inactive; GameObject reads it when the object
    // becomes active.
    if (m_gameObject == nullptr || !m_gameObject->activeInHierarchy() || m_destroyed)
        return;
    SetActiveAndEnabled(enabled);
}

void Component::CallAwake() {
    if (m_awoken)
        return;
    // Set before the call, so an Awake that throws or leads back here is not run a second time.
    m_awoken = true;
    try {
        Awake();
    } catch (const std::exception& e) {
        ReportCallbackException(*this, "Awake", &e);
    } catch (...) {
        ReportCallbackException(*this, "Awake", nullptr);
    }
}

void Component::SetActiveAndEnabled(bool value) {
    if (m_activeAndEnabled == value)
        return;
    // The new state is stored before the callback runs, so a callback that switches the component
    // again is compared with the current state.
    m_activeAndEnabled = value;
    if (m_gameObject != nullptr && m_gameObject->m_scene != nullptr)
        m_gameObject->m_scene->SetTicking(this, value);
    try {
        if (value) {
            OnEnable();
        } else {
            OnDisable();
        }
    } catch (const std::exception& e) {
        ReportCallbackException(*this, value ? "OnEnable" : "OnDisable", &e);
    } catch (...) {
        ReportCallbackException(*this, value ? "OnEnable" : "OnDisable", nullptr);
    }
    // The pending flag keeps a component that is switched off and on again before its Start from
    // being queued twice.
    if (value && !m_started && !m_pendingStart && Engine::HasCurrent()) {
        m_pendingStart = true;
        Engine::Current().scenes().QueueStart(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (m_gameObject == nullptr || !m_gameObject->activeInHierarchy()) {
        log::Warning("Routine couldn't be started because the game object '{}' is inactive",
                     m_gameObject ? m_gameObject->Name() : std::string("?"));
        return {};
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine::HasCurrent())
        Engine::Current().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Engine::HasCurrent())
        Engine::Current().routines().StopAll(this);
}

}  // namespace engine
