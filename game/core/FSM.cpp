/*
 * Runs a state machine in which integer events choose the next state and each state's actions do
 * the work. SendEvent looks the event up in the current state's transitions and passes the
 * destination to ChangeToState, which exits the old state, stores the new one and enters it. The
 * tick methods send the current state through the same action loop. States must be added before
 * Start can find them, and ticks do nothing until one is current.
 */
#include "game/core/FSM.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

std::string FSMAction::ToString() const {
    std::ostringstream out;
    out << "FSMAction@" << static_cast<const void*>(this);
    return out.str();
}

// A repeated event id keeps its first destination.
void FSMState::AddTransition(int eventId, FSMState* destination) {
    if (transitionMap.count(eventId)) {
        engine::log::Error("state {} already contains transition for {}", id, eventId);
        return;
    }
    transitionMap[eventId] = destination;
}

FSMState* FSMState::GetTransition(int eventId) const {
    auto it = transitionMap.find(eventId);
    return it == transitionMap.end() ? nullptr : it->second;
}

void FSMState::AddAction(FSMAction* action) {
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) {
        engine::log::Warning("This state already contains {}", action->ToString());
        return;
    }
    // A foreign owner only draws a warning; the action is still added and will run with this
    // state.
    if (action->owner != this)
        engine::log::Warning("This state doesn't own {}", action->ToString());
    actions.push_back(action);
}

bool FSMState::RemoveAction(FSMAction* action) {
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it == actions.end())
        return false;
    // An action leaving the running state still gets to clean up.
    if (owner != nullptr && owner->currentState == this)
        action->OnExit();
    // Searched for again because OnExit may have changed the list, which would leave the earlier
    // iterator invalid.
    actions.erase(std::find(actions.begin(), actions.end(), action));
    return true;
}

// The event is resolved against the machine's current state, which need not be this one.
void FSMState::SendEvent(int eventId) {
    if (owner != nullptr)
        owner->SendEvent(eventId);
}

FSMState* FSM::AddState(int id) {
    if (stateMap.count(id)) {
        engine::log::Warning("The FSM already contains: {}", id);
        return nullptr;
    }
    auto state = std::make_unique<FSMState>(id, this);
    FSMState* raw = state.get();
    stateMap[id] = std::move(state);
    return raw;
}

void FSM::Start(int stateId) {
    auto it = stateMap.find(stateId);
    if (it == stateMap.end()) {
        engine::log::Warning("The FSM doesn't contain: {}", stateId);
        return;
    }
    ChangeToState(it->second.get());
}

void FSM::ProcessActions(FSMState* state, Op op) {
    if (state == nullptr || state->actions.empty())
        return;
    // Marks where the loop began. An action that sends an event runs the whole change, the new
    // state's entry included, before control returns here; comparing currentState with this
    // pointer then reveals the switch.
    FSMState* remembered = currentState;
    // The count is read again after each call: an action may remove others.
    for (std::size_t i = 0; i < state->actions.size(); ++i) {
        FSMAction* action = state->actions[i];
        switch (op) {
            case Op::Enter:
                action->OnEnter();
                break;
            case Op::Update:
                action->OnUpdate();
                break;
            case Op::LateUpdate:
                action->OnLateUpdate();
                break;
            case Op::FixedUpdate:
                action->OnFixedUpdate();
                break;
            case Op::Exit:
                if (currentState != remembered) {
                    engine::log::Error("State cannont be changed on exit of the specified state");
                }
                action->OnExit();
                break;
        }
        // Exits run to the end (a switch during exit is reported above); the others stop as soon
        // as an action has moved the machine to another state.
        if (op != Op::Exit && currentState != remembered)
            return;
    }
}

void FSM::ChangeToState(FSMState* state) {
    if (currentState != nullptr)
        ProcessActions(currentState, Op::Exit);
    // Stored between the two passes, so exit actions still see the old state as current and enter
    // actions the new one. Null is accepted and leaves the machine idle, with GetCurrentState
    // giving -1.
    currentState = state;
    ProcessActions(currentState, Op::Enter);
}

void FSM::Update() {
    ProcessActions(currentState, Op::Update);
}
void FSM::LateUpdate() {
    ProcessActions(currentState, Op::LateUpdate);
}
void FSM::FixedUpdate() {
    ProcessActions(currentState, Op::FixedUpdate);
}

void FSM::SendEvent(int eventId) {
    FSMState* destination = ResolveTransition(eventId);
    if (destination == nullptr) {
        engine::log::Warning("The current state {} of FSM {} has no transition for event {}",
                             GetCurrentState(), name, eventId);
        return;
    }
    ChangeToState(destination);
}

// Null covers both a machine without a current state and an event that state does not handle.
FSMState* FSM::ResolveTransition(int eventId) const {
    return currentState ? currentState->GetTransition(eventId) : nullptr;
}

}  // namespace game
