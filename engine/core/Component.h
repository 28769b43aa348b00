#pragma once
// Component: a piece of behaviour on a GameObject. The engine calls its lifecycle methods in the
// frame order of the engine (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable,
// OnDestroy). Overrides must be public: the engine detects at compile time which of Update,
// LateUpdate and FixedUpdate a class overrides, so components that do not tick cost nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

// Which per-frame and physics callbacks a component class overrides.
enum ComponentCallbacks : std::uint16_t {
    kCallsNone = 0,
    kCallsUpdate = 1,
    kCallsLateUpdate = 2,
    kCallsFixedUpdate = 4,
    kCallsTriggerEnter = 8,
    kCallsTriggerStay = 16,
    kCallsTriggerExit = 32,
    kCallsCollisionEnter = 64,
    kCallsCollisionStay = 128,
    kCallsCollisionExit = 256,
    kCallsAnyTrigger = kCallsTriggerEnter | kCallsTriggerStay | kCallsTriggerExit,
    kCallsAnyCollision = kCallsCollisionEnter | kCallsCollisionStay | kCallsCollisionExit,
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    // The object's transform never changes, so each component keeps it at hand.
    Transform& transform() const { return *m_transform; }

    // The enabled flag of this component; it only ticks when its object is active too.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return m_activeAndEnabled; }

    // Shortcuts to the object's components.
    template <class T>
    T* GetComponent() const;

    // ----- lifecycle, overridden by behaviours (public, see above) -----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, dispatched by the physics layer after each fixed step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // ----- routines (timed step sequences owned by this component) -----
    // Runs the routine at once up to its first wait. Deactivating the object or destroying the
    // component ends every routine it started. Returns an empty handle (and warns) when the object
    // is inactive, as such a routine could never run.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    std::uint16_t Callbacks() const { return m_callbacks; }

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;

    void SetActiveAndEnabled(bool value);
    void CallAwake();

    GameObject* m_gameObject = nullptr;
    Transform* m_transform = nullptr;
    std::uint16_t m_callbacks = kCallsNone;
    // Place in the scene's Update, LateUpdate and FixedUpdate lists (kNotTicking when not listed),
    // so switching it on or off flips one flag there.
    static constexpr std::uint32_t kNotTicking = 0xFFFFFFFFu;
    std::uint32_t m_tickSlots[3] = {kNotTicking, kNotTicking, kNotTicking};
    // Rises with each component added to the object: with the object's place in its scene it
    // orders the scene's per-type lists as a walk over the scene would.
    std::uint32_t m_order = 0;
    bool m_enabled = true;
    bool m_activeAndEnabled = false;
    bool m_awoken = false;
    bool m_started = false;
    bool m_pendingStart = false;
    bool m_destroyed = false;
};

// Compile-time detection of the callbacks a component class overrides.
template <class T>
constexpr std::uint16_t CallbacksOf() {
    using TriggerCallback = void (Component::*)(Collider&);
    using CollisionCallback = void (Component::*)(const Collision&);
    std::uint16_t flags = kCallsNone;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        flags |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        flags |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        flags |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCallback>)
        flags |= kCallsTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerCallback>)
        flags |= kCallsTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerCallback>)
        flags |= kCallsTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionCallback>)
        flags |= kCallsCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionCallback>)
        flags |= kCallsCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionCallback>)
        flags |= kCallsCollisionExit;
    return flags;
}

}  // namespace engine
