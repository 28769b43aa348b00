#pragma once
// Animator: a small state machine over named animation states, driven by bool, trigger and float
// parameters. Each state has a length in seconds and may loop; transitions go from a state (or
// "any" state) to another when all their conditions hold and, if they have one, once the state's
// normalized time reaches their exit time. A trigger stays set until a transition uses it.
// With applyRootMotion, the current state's root-motion speed drives the object forward: a
// non-kinematic Rigidbody gets that horizontal velocity each fixed step (the object itself is
// moved when it has no body). A disabled animator is frozen: no time, no transitions, no motion.
// A configuration is checked when it loads (AnimatorConfig::Validate): states, transitions and
// conditions that name nothing fail the load. One set in code is not checked; the animator then
// leaves out the parts that name nothing.
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ConfigErrors.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

class Rigidbody;

enum class AnimatorParameterType { Invalid, Bool, Trigger, Float };
NLOHMANN_JSON_SERIALIZE_ENUM(AnimatorParameterType, {{AnimatorParameterType::Invalid, nullptr},
                                                     {AnimatorParameterType::Bool, "Bool"},
                                                     {AnimatorParameterType::Trigger, "Trigger"},
                                                     {AnimatorParameterType::Float, "Float"}})

enum class AnimatorConditionMode { Invalid, If, IfNot, Greater, Less };
NLOHMANN_JSON_SERIALIZE_ENUM(AnimatorConditionMode, {{AnimatorConditionMode::Invalid, nullptr},
                                                     {AnimatorConditionMode::If, "If"},
                                                     {AnimatorConditionMode::IfNot, "IfNot"},
                                                     {AnimatorConditionMode::Greater, "Greater"},
                                                     {AnimatorConditionMode::Less, "Less"}})

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: non-zero is set
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AnimatorParameter, name, type, defaultValue)
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;  // If / IfNot for bools and triggers
    float threshold = 0;                                     // Greater / Less for floats
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AnimatorCondition, parameter, mode, threshold)
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = true;
    float rootMotionSpeed = 0;  // metres per second forward while in this state (at speed 1)
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AnimatorState, name, length, loop, rootMotionSpeed)
};

struct AnimatorTransition {
    std::string from = "any";  // a state name, or "any"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;  // normalized time of `from` before the transition may fire; < 0: none
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AnimatorTransition, from, to, conditions, exitTime)
};

struct AnimatorConfig {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    float speed = 1.0f;        // playback rate; scales state time and root motion
    bool applyRootMotion = false;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AnimatorConfig, parameters, states, transitions, defaultState,
                                                speed, applyRootMotion)

    // Parameters with a name and a type, states with a name and a positive length, transitions
    // between states that exist with conditions that fit their parameter (and at least a
    // condition or an exit time), and a default state that exists.
    void Validate(ConfigErrors& errors) const;
};

class Animator final : public Component, public AnimatorConfig {
public:
    using Config = AnimatorConfig;

    // ----- parameters (an unknown name is logged and ignored) -----
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // ----- playback -----
    // Jumps to a state now, from its start.
    void Play(std::string_view state);
    const std::string& currentStateName() const;
    // Seconds in the current state divided by its length (keeps growing past 1 for loops).
    float normalizedTime() const;
    float currentStateLength() const;
    float currentRootMotionSpeed() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    // Emitted with the state's name each time a state is entered (the default one included).
    Signal<const std::string&> stateEntered;

    // Re-reads the configuration (states, transitions, parameters) and restarts in the default
    // state; done on first use, call again after changing the configuration in code.
    void Rebuild();

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    // Set when the object (not just this component) was switched off: a pooled object comes back
    // in its default state with fresh parameters, while a frozen animator resumes where it was.
    bool m_restartOnEnable = false;

    struct Param {
        std::string name;
        AnimatorParameterType type;
        float value;
    };
    // The checks of all transitions sit in one array, each transition naming its run of it: a
    // crowd's animators test their transitions every frame, and a vector per transition would
    // send each test to its own corner of the heap.
    struct Check {
        int param;  // index into m_params
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        float exitTime;
        std::uint32_t firstCheck;
        std::uint32_t checkCount;
    };
    void EnsureBuilt() const;
    Param* FindParam(std::string_view name, AnimatorParameterType type, const char* what);
    const Param* FindParam(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    void Enter(int state);
    bool Holds(const Transition& t) const;

    mutable bool m_built = false;
    std::vector<Param> m_params;
    std::vector<Transition> m_transitions;
    std::vector<Check> m_checks;
    int m_state = -1;
    float m_stateTime = 0;  // seconds of state time in the current state
    Ref<Rigidbody> m_body;  // the body root motion drives, found on first use
};

}  // namespace engine
