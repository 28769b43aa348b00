/*
 * Declares the state objects that drive the soldier and the factory that makes them. The machine
 * calls UpdateStates on its root, which runs the root's UpdateState and then the sub state's; each
 * working state calls CheckSwitchStates from there and asks the factory for a successor. Ownership
 * runs downward through shared pointers, while links to the parent, the machine and the factory do
 * not own. Data kept in a state lasts only until the next switch, so anything that must survive
 * belongs in the machine.
 */
#pragma once
// The soldier's states. Root states (Attack, Defend, Die) hold one sub state (Build, Shoot, Walk)
// built from the machine's wanted sub kind when the root is created. States are not cached: every
// switch creates a fresh object. A state that switches away keeps itself alive until its own
// update returns.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// Only declared, because PlayerStateMachine.h includes this header and including it back would
// make a cycle.
class PlayerStateMachine;
class PlayerStateFactory;

// Must be owned by a shared_ptr before UpdateStates is called, since shared_from_this throws
// otherwise; the factory's make_shared takes care of that.
class PlayerBaseState : public std::enable_shared_from_this<PlayerBaseState> {
public:
    PlayerBaseState(PlayerStateMachine& ctx, PlayerStateFactory& factory, bool isRootState = false);
    virtual ~PlayerBaseState() = default;

    // Called by SwitchState on the incoming state, before it is linked to a parent or to the
    // machine.
    virtual void EnterState() = 0;
    virtual void UpdateState() = 0;
    virtual void ExitState() = 0;
    virtual void CheckSwitchStates() = 0;
    // Called from the Attack and Defend constructors, so it can use the machine but not
    // shared_from_this.
    virtual void InitializeSubState() = 0;

    // This state's update, then its sub state's, down the chain.
    void UpdateStates();
    // A state that is neither a root nor attached to a parent still runs the exit and enter steps,
    // but the new state is then stored nowhere.
    void SwitchState(std::shared_ptr<PlayerBaseState> newState);
    void SetSuperState(PlayerBaseState* newSuperState) { _currentSuperState = newSuperState; }
    void SetSubState(std::shared_ptr<PlayerBaseState> newSubState);

    // States live inside their machine, so it is there whenever they run.
    PlayerStateMachine& CTX() const { return *_ctx; }
    PlayerStateFactory& Factory() const { return _factory; }
    // Null when the root has no sub state, as in Die, or in Attack built while Build is wanted.
    PlayerBaseState* SubStateObject() const { return _currentSubState.get(); }
    bool IsRootState() const { return _isRootState; }

protected:
    // Decides where SwitchState puts the successor: in the machine when true, in the parent state
    // when false.
    bool _isRootState;
    engine::Ref<PlayerStateMachine> _ctx;
    // State destructors must not use this: the machine declares its factory after _currentState,
    // so the factory is destroyed first.
    PlayerStateFactory& _factory;
    std::shared_ptr<PlayerBaseState> _currentSubState;
    // Not owning, since a shared_ptr back to the parent would form a cycle that is never freed.
    // UpdateStates keeps the parent alive while the sub state runs.
    PlayerBaseState* _currentSuperState = nullptr;
};

class PlayerAttackState final : public PlayerBaseState {
public:
    PlayerAttackState(PlayerStateMachine& ctx, PlayerStateFactory& factory);
    void EnterState() override;
    void UpdateState() override { CheckSwitchStates(); }
    void ExitState() override {}
    void CheckSwitchStates() override;
    void InitializeSubState() override;
};

class PlayerDefendState final : public PlayerBaseState {
public:
    PlayerDefendState(PlayerStateMachine& ctx, PlayerStateFactory& factory);
    void EnterState() override;
    void UpdateState() override { CheckSwitchStates(); }
    void ExitState() override {}
    void CheckSwitchStates() override;
    void InitializeSubState() override;
};

// Has no sub state, so he neither moves nor shoots under it; it just waits for supState to become
// Defend or Attack.
class PlayerDieState final : public PlayerBaseState {
public:
    PlayerDieState(PlayerStateMachine& ctx, PlayerStateFactory& factory)
        : PlayerBaseState(ctx, factory, true) {}
    void EnterState() override;
    void UpdateState() override { CheckSwitchStates(); }
    void ExitState() override;
    void CheckSwitchStates() override;
    void InitializeSubState() override {}
};

// The inherited constructor leaves isRootState at false, which makes this a sub state.
class PlayerWalkState final : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    void EnterState() override;
    void UpdateState() override;
    void ExitState() override {}
    void CheckSwitchStates() override;
    void InitializeSubState() override {}

    glm::vec3 _moveDirection{0.0f};
    float _gravity = -9.81f;
    // Starts at 0 in each new object, so a change between Walk and Shoot restarts the fall speed.
    float _velocity = 0;
    glm::vec3 animDir{0.0f};
};

class PlayerShootState final : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    void EnterState() override {}
    void UpdateState() override;
    // Leaving the fight stops the gun (flames and laser go out, a pending salvo is dropped).
    void ExitState() override;
    void CheckSwitchStates() override;
    void InitializeSubState() override {}

    glm::vec3 _moveDirection{0.0f};
    float _gravity = -9.81f;
    float _velocity = 0;
    // Result of the latest AimAndFire, replaced on each update; null means no enemy was found and
    // he turns with the joystick.
    engine::Ref<engine::Transform> target;
};

class PlayerBuildState final : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    void EnterState() override {}
    void UpdateState() override;
    void ExitState() override {}
    void CheckSwitchStates() override;
    void InitializeSubState() override {}
};

// Defined for completeness; the factory never creates them.
class PlayerIdleState final : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    void EnterState() override {}
    void UpdateState() override {}
    void ExitState() override {}
    void CheckSwitchStates() override {}
    void InitializeSubState() override {}
};

class PlayerReviveState final : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    void EnterState() override {}
    void UpdateState() override {}
    void ExitState() override {}
    void CheckSwitchStates() override {}
    void InitializeSubState() override {}
};

// Defined after the states because make_shared needs their complete types. Attack and Defend read
// the machine's subState while being built, so it must hold the wanted kind before the call.
class PlayerStateFactory {
public:
    explicit PlayerStateFactory(PlayerStateMachine& context) : _context(context) {}
    std::shared_ptr<PlayerBaseState> Attack() { return std::make_shared<PlayerAttackState>(_context, *this); }
    std::shared_ptr<PlayerBaseState> Defend() { return std::make_shared<PlayerDefendState>(_context, *this); }
    std::shared_ptr<PlayerBaseState> Die() { return std::make_shared<PlayerDieState>(_context, *this); }
    std::shared_ptr<PlayerBaseState> Walk() { return std::make_shared<PlayerWalkState>(_context, *this); }
    std::shared_ptr<PlayerBaseState> Shoot() { return std::make_shared<PlayerShootState>(_context, *this); }
    std::shared_ptr<PlayerBaseState> Build() { return std::make_shared<PlayerBuildState>(_context, *this); }

private:
    PlayerStateMachine& _context;
};

}  // namespace game
