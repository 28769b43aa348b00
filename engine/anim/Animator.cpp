/*
 * Runs a state machine from its configuration. Validate reports errors in that configuration,
 * while Rebuild turns it into m_params, m_transitions and m_checks, resolving names to indices so
 * that the per-frame tests compare no strings. Update advances the state time, lets Holds test the
 * transitions and passes the first that holds to Enter, which resets the time and emits
 * stateEntered. FixedUpdate turns the current state's speed into motion. The indices refer to the
 * lists as Rebuild saw them, so changing states or parameters in code calls for another Rebuild.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// currentStateName returns a reference, so the case without a state needs a string that outlives
// the call.
const std::string kNoState;

// Whether a condition of this mode can test this parameter: flags (bools, triggers) take If or
// IfNot, floats Greater or Less; a trigger is only ever tested for being set.
bool Fits(AnimatorParameterType type, AnimatorConditionMode mode) {
    const bool flagMode = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    // The != acts as an exclusive or: Float with Greater gives true != false and passes, Bool with
    // Greater gives false != false and fails. An Invalid type passes with If or IfNot, so Validate
    // does not report an untyped parameter again for those conditions.
    return mode != AnimatorConditionMode::Invalid && (type == AnimatorParameterType::Float) != flagMode &&
           !(type == AnimatorParameterType::Trigger && mode == AnimatorConditionMode::IfNot);
}

// Goes through the JSON enum mapping, so messages use the spelling of the configuration; Invalid
// maps to null, which is no string and takes the fallback text.
std::string ModeName(AnimatorConditionMode mode) {
    const nlohmann::json j = mode;
    return j.is_string() ? j.get<std::string>() : "an unknown mode";
}

std::string TypeName(AnimatorParameterType type) {
    const nlohmann::json j = type;
    return j.is_string() ? j.get<std::string>() : "untyped";
}

// Returns the first match. Validate relies on that to find duplicates: an item whose name leads to
// another address has an earlier namesake, so the later one is reported and the first is not.
template <class List>
const typename List::value_type* Named(const List& list, const std::string& name) {
    for (const auto& item : list) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

}  // namespace

void AnimatorConfig::Validate(ConfigErrors& errors) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameter& p = parameters[i];
        if (p.name.empty())
            errors.Add(ConfigField("parameters", i, "name"), "a parameter needs a name");
        else if (Named(parameters, p.name) != &p)
            errors.Add(ConfigField("parameters", i, "name"), "a second parameter named '" + p.name + "'");
        if (p.type == AnimatorParameterType::Invalid)
            errors.Add(ConfigField("parameters", i, "type"), "the type must be Bool, Trigger or Float");
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.name.empty())
            errors.Add(ConfigField("states", i, "name"), "a state needs a name");
        else if (Named(states, s.name) != &s)
            errors.Add(ConfigField("states", i, "name"), "a second state named '" + s.name + "'");
        // The negated test also refuses NaN, which a plain `<= 0` would let through.
        if (!(s.length > 0))
            errors.Add(ConfigField("states", i, "length"), "state '" + s.name + "' needs a positive length");
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (t.from != "any" && Named(states, t.from) == nullptr)
            errors.Add(ConfigField("transitions", i, "from"), "no state named '" + t.from + "'");
        if (Named(states, t.to) == nullptr)
            errors.Add(ConfigField("transitions", i, "to"), "no state named '" + t.to + "'");
        // With neither, Holds would have nothing to refuse and the transition would fire as soon
        // as it was tested. An exit time of 0 counts as having one.
        if (t.conditions.empty() && t.exitTime < 0)
            errors.Add(ConfigField("transitions", i), "transition '" + t.from + "' -> '" + t.to +
                                                          "' has neither conditions nor an exit time");
        for (std::size_t k = 0; k < t.conditions.size(); ++k) {
            const AnimatorCondition& c = t.conditions[k];
            const std::string at = ConfigField("transitions", i) + ConfigField("conditions", k);
            const AnimatorParameter* p = Named(parameters, c.parameter);
            if (p == nullptr)
                errors.Add(at + "/parameter", "no parameter named '" + c.parameter + "'");
            else if (!Fits(p->type, c.mode))
                errors.Add(at + "/mode", ModeName(c.mode) + " cannot test " + TypeName(p->type) +
                                             " parameter '" + c.parameter + "'");
        }
    }
    if (!defaultState.empty() && Named(states, defaultState) == nullptr)
        errors.Add("/defaultState", "no state named '" + defaultState + "'");
}

void Animator::EnsureBuilt() const {
    if (!m_built)
        const_cast<Animator*>(this)->Rebuild();
}

void Animator::Rebuild() {
    // Set first because Enter, at the end, emits stateEntered: a handler asking for the current
    // state calls EnsureBuilt, which would otherwise start another Rebuild inside this one.
    m_built = true;
    m_params.clear();
    m_transitions.clear();
    m_checks.clear();
    // Loaded configurations have passed Validate; what is left out here only comes from one set
    // in code: a nameless or untyped parameter, a transition or condition that names nothing.
    for (const auto& p : parameters) {
        if (p.type != AnimatorParameterType::Invalid && !p.name.empty())
            m_params.push_back({p.name, p.type, p.defaultValue});
    }
    for (auto& s : states) {
        if (!(s.length > 0))
            s.length = 1.0f;  // a state time is divided by it
    }
    for (const auto& t : transitions) {
        // firstCheck marks where this transition's run begins. With 3 checks stored and 2
        // conditions to add, it gets firstCheck 3 and checkCount 2, so Holds reads entries 3 and
        // 4.
        Transition built{t.from == "any" ? -1 : StateIndex(t.from), StateIndex(t.to), t.exitTime,
                         static_cast<std::uint32_t>(m_checks.size()), 0};
        // StateIndex gives -1 for an unknown name, the same value that stands for any state, so an
        // unknown `from` must be refused here or the transition could leave from every state.
        bool ok = built.to >= 0 && (t.from == "any" || built.from >= 0) &&
                  (!t.conditions.empty() || t.exitTime >= 0);
        for (std::size_t k = 0; ok && k < t.conditions.size(); ++k) {
            const AnimatorCondition& c = t.conditions[k];
            const Param* p = FindParam(c.parameter);
            ok = p != nullptr && Fits(p->type, c.mode);
            // m_params is complete by now, so the pointer difference is a lasting index until the
            // next Rebuild.
            if (ok)
                m_checks.push_back({static_cast<int>(p - m_params.data()), c.mode, c.threshold});
        }
        built.checkCount = static_cast<std::uint32_t>(m_checks.size()) - built.firstCheck;
        if (ok)
            m_transitions.push_back(built);
        else
            m_checks.resize(built.firstCheck);  // drop what the skipped one had added
    }
    m_state = -1;
    if (states.empty())
        return;
    // An unknown default state falls back to the first one, as an empty name does.
    const int start = defaultState.empty() ? 0 : StateIndex(defaultState);
    Enter(start < 0 ? 0 : start);
}

int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
    for (const auto& p : m_params) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// Lookup for the setters: the type must match as well as the name, so SetBool cannot change a
// trigger. A null result has already been logged, and the caller just skips its write.
Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* what) {
    EnsureBuilt();
    for (auto& p : m_params) {
        if (p.name == name) {
            if (p.type == type)
                return &p;
            log::Warning("Animator on '{}': {} on parameter '{}' of another type; ignored",
                         gameObject().Name(), what, std::string(name));
            return nullptr;
        }
    }
    log::Warning("Animator on '{}': parameter '{}' does not exist; {} ignored", gameObject().Name(),
                 std::string(name), what);
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Bool, "SetBool"))
        p->value = value ? 1.0f : 0.0f;
}
// Reads without a type check or a warning: a set trigger or a non-zero float also gives true, an
// unknown name gives false.
bool Animator::GetBool(std::string_view name) const {
    EnsureBuilt();
    const Param* p = FindParam(name);
    return p != nullptr && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float, "SetFloat"))
        p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    EnsureBuilt();
    const Param* p = FindParam(name);
    return p != nullptr ? p->value : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "SetTrigger"))
        p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "ResetTrigger"))
        p->value = 0.0f;
}

// Tests no transition and leaves triggers as they are. Playing the current state restarts it and
// emits stateEntered again.
void Animator::Play(std::string_view state) {
    EnsureBuilt();
    const int index = StateIndex(state);
    if (index < 0) {
        log::Warning("Animator on '{}': state '{}' does not exist; Play ignored", gameObject().Name(),
                     std::string(state));
        return;
    }
    Enter(index);
}

const std::string& Animator::currentStateName() const {
    EnsureBuilt();
    return m_state >= 0 ? states[static_cast<std::size_t>(m_state)].name : kNoState;
}

float Animator::currentStateLength() const {
    EnsureBuilt();
    return m_state >= 0 ? states[static_cast<std::size_t>(m_state)].length : 0.0f;
}

float Animator::normalizedTime() const {
    const float length = currentStateLength();
    return length > 0 ? m_stateTime / length : 0.0f;
}

float Animator::currentRootMotionSpeed() const {
    EnsureBuilt();
    return m_state >= 0 ? states[static_cast<std::size_t>(m_state)].rootMotionSpeed : 0.0f;
}

void Animator::Enter(int state) {
    m_state = state;
    m_stateTime = 0;
    // A copy, because a handler may change `states` while the signal is still passing the name
    // around. State and time are already set, so handlers that query the animator see the new
    // state.
    const std::string name = states[static_cast<std::size_t>(state)].name;
    try {
        stateEntered.Emit(name);
    } catch (const std::exception& e) {
        ReportCallbackException(*this, "stateEntered", &e);
    }
}

bool Animator::Holds(const Transition& t) const {
    // An exit time of 0.9 in a 2 second state is met from 1.8 seconds on. A loop stays past it in
    // later rounds, since its time is not wrapped; a state that does not loop stops at 1, so it
    // cannot meet a larger exit time.
    if (t.exitTime >= 0 && normalizedTime() < t.exitTime)
        return false;
    for (std::uint32_t i = t.firstCheck; i < t.firstCheck + t.checkCount; ++i) {
        const Check& c = m_checks[i];
        const float v = m_params[static_cast<std::size_t>(c.param)].value;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (v == 0)
                    return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v != 0)
                    return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(v > c.threshold))
                    return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v < c.threshold))
                    return false;
                break;
            case AnimatorConditionMode::Invalid:
                return false;
        }
    }
    return true;
}

void Animator::Update() {
    EnsureBuilt();
    if (m_state < 0)
        return;
    // A negative speed counts as 0: the time stands still but transitions are still tested.
    m_stateTime += GameTime().deltaTime() * std::max(0.0f, speed);
    // A state that does not loop holds its last pose.
    const AnimatorState& s = states[static_cast<std::size_t>(m_state)];
    if (!s.loop && m_stateTime > s.length)
        m_stateTime = s.length;
    // At most one transition per frame, in declaration order.
    for (const Transition& t : m_transitions) {
        if (t.from != -1 && t.from != m_state)
            continue;
        // Without this, an "any" transition would re-enter its own target each frame while its
        // conditions hold. A transition that names the same state as `from` and `to` may still
        // restart it.
        if (t.from == -1 && t.to == m_state)
            continue;
        if (!Holds(t))
            continue;
        // Clears just the triggers this transition tested; others stay set. This comes before
        // Enter, so a trigger set again by a stateEntered handler is kept for a later frame.
        for (std::uint32_t i = t.firstCheck; i < t.firstCheck + t.checkCount; ++i) {
            Param& param = m_params[static_cast<std::size_t>(m_checks[i].param)];
            if (param.type == AnimatorParameterType::Trigger)
                param.value = 0;  // used up
        }
        Enter(t.to);
        // Besides limiting the frame to one transition, leaving here matters because a
        // stateEntered handler may have called Rebuild, which refills the vector this loop walks.
        break;
    }
}

void Animator::FixedUpdate() {
    if (!applyRootMotion)
        return;
    EnsureBuilt();
    if (m_state < 0)
        return;
    glm::vec3 forward = transform().forward();
    forward.y = 0;
    // Looking straight up or down leaves almost no horizontal part, and normalizing a zero vector
    // would give NaN. The tiny vector is kept, so the object hardly moves.
    if (glm::length(forward) > 1e-6f)
        forward = glm::normalize(forward);
    // A speed in metres per second: the body takes it as velocity, the transform path multiplies
    // it by the step. At 2 m/s and a 0.02 second step, the object moves 0.04 m.
    const glm::vec3 motion = forward * (currentRootMotionSpeed() * std::max(0.0f, speed));
    if (!m_body)
        m_body = GetComponent<Rigidbody>();
    Rigidbody* body = m_body.Get();
    if (body != nullptr && body->isActiveAndEnabled() && !body->isKinematic) {
        const glm::vec3 v = body->velocity();
        body->SetVelocity({motion.x, v.y, motion.z});  // gravity keeps the vertical part
    } else {
        transform().SetPosition(transform().position() + motion * GameTime().fixedDelta());
    }
}

// The first enable does not build, as the flag starts false; that waits for first use. After the
// object was switched off, Rebuild resets parameters and emits stateEntered for the default state.
void Animator::OnEnable() {
    if (m_restartOnEnable) {
        m_restartOnEnable = false;
        Rebuild();
    }
}

void Animator::OnDisable() {
    if (!gameObject().activeInHierarchy())
        m_restartOnEnable = true;
    // Frozen: root motion stops with the animation.
    if (!applyRootMotion)
        return;
    // FixedUpdate will not overwrite the velocity while disabled, so the last horizontal push is
    // removed here; the vertical part stays, and a falling object goes on falling.
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body != nullptr && body->isActiveAndEnabled() && !body->isKinematic) {
        const glm::vec3 v = body->velocity();
        body->SetVelocity({0, v.y, 0});
    }
}

}  // namespace engine
