#pragma once
// A small general-purpose state machine. States hold ordered lists of actions; entering, exiting
// and ticking a state call the matching operation of each action in order. An action that
// switches state cuts off the remaining actions of the old state.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class FSM;
class FSMState;

class FSMAction {
public:
    explicit FSMAction(FSMState* owner) : owner(owner) {}
    virtual ~FSMAction() = default;

    FSMState* owner;

    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnExit() {}

    // Text form used in warnings.
    virtual std::string ToString() const;
};

class FSMState {
public:
    FSMState(int id, FSM* owner) : id(id), owner(owner) {}

    int id;
    FSM* owner;
    std::map<int, FSMState*> transitionMap;
    std::vector<FSMAction*> actions;

    void AddTransition(int eventId, FSMState* destination);
    FSMState* GetTransition(int eventId) const;
    // Actions are owned by whoever made them; the state keeps them in order.
    void AddAction(FSMAction* action);
    bool RemoveAction(FSMAction* action);
    const std::vector<FSMAction*>& GetActions() const { return actions; }
    void SendEvent(int eventId);
    int GetId() const { return id; }
};

class FSM {
public:
    explicit FSM(std::string name) : name(std::move(name)) {}
    virtual ~FSM() = default;

    std::string name;
    FSMState* currentState = nullptr;
    std::map<int, std::unique_ptr<FSMState>> stateMap;

    // Null (with a warning) when the id exists.
    FSMState* AddState(int id);
    void Start(int stateId);
    void ChangeToState(FSMState* state);
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void SendEvent(int eventId);
    FSMState* ResolveTransition(int eventId) const;
    // The current state's id, or -1 before the first change.
    int GetCurrentState() const { return currentState ? currentState->id : -1; }
    const std::string& Name() const { return name; }

private:
    friend class FSMState;
    enum class Op { Enter, Update, LateUpdate, FixedUpdate, Exit };
    void ProcessActions(FSMState* state, Op op);
};

}  // namespace game
