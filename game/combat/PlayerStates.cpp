/*
 * Moves the soldier through his behaviour one step at a time: the root state checks whether it
 * must be replaced, then its sub state moves, shoots or pays and makes the same check. The wanted
 * kinds are only read here, from supState and subState of the machine. SwitchState exits the old
 * state, enters the new one and stores it in the machine or in the parent root. A sub state picked
 * while its root is being constructed is attached without a call to its EnterState.
 */
#include "game/combat/PlayerStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/PlayerBodyCollisionHandler.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/combat/PlayerVisionCollideHandler.h"
#include "game/combat/WeaponControl.h"

namespace game {

using SupState = PlayerStateMachine::SupState;
using SubState = PlayerStateMachine::SubState;

// ----- base -----

PlayerBaseState::PlayerBaseState(PlayerStateMachine& ctx, PlayerStateFactory& factory, bool isRootState)
    : _isRootState(isRootState), _ctx(&ctx), _factory(factory) {}

// After a root switch this object still updates its old sub state once; the new root is first
// updated on the machine's next call.
void PlayerBaseState::UpdateStates() {
    auto self = shared_from_this();  // a switch inside UpdateState may drop this state
    UpdateState();
    // The local copy keeps the sub state alive when it replaces itself in _currentSubState during
    // its own update.
    if (auto sub = _currentSubState)
        sub->UpdateStates();
}

// The new state is entered before it is stored, so its EnterState cannot rely on _currentState or
// on having a super state. Only this state's own ExitState runs; a sub state below it gets none.
void PlayerBaseState::SwitchState(std::shared_ptr<PlayerBaseState> newState) {
    ExitState();
    newState->EnterState();
    if (_isRootState) {
        CTX()._currentState = std::move(newState);
    } else if (_currentSuperState != nullptr) {
        _currentSuperState->SetSubState(std::move(newState));
    }
}

void PlayerBaseState::SetSubState(std::shared_ptr<PlayerBaseState> newSubState) {
    _currentSubState = std::move(newSubState);
    // Without this back link the sub state's own SwitchState would have nowhere to store its
    // successor.
    if (_currentSubState)
        _currentSubState->SetSuperState(this);
}

// ----- Attack -----

PlayerAttackState::PlayerAttackState(PlayerStateMachine& ctx, PlayerStateFactory& factory)
    : PlayerBaseState(ctx, factory, true) {
    // SetSubState passes on a plain this pointer, so it works in a constructor, where
    // shared_from_this would still throw.
    InitializeSubState();
}

void PlayerAttackState::EnterState() {
    if (CTX().gunKeeper)
        CTX().gunKeeper->SetActive(true);
    if (CTX().animator)
        CTX().animator->SetBool("isAttackMode", true);
}

void PlayerAttackState::CheckSwitchStates() {
    if (CTX().supState == SupState::Die) {
        ExitState();
        SwitchState(_factory.Die());
    } else if (CTX().supState == SupState::Defend) {
        ExitState();
        SwitchState(_factory.Defend());
    }
}

// Build has no branch: when it is wanted, Attack starts without a sub state and UpdateStates ends
// at the root.
void PlayerAttackState::InitializeSubState() {
    if (CTX().subState == SubState::Walk)
        SetSubState(_factory.Walk());
    else if (CTX().subState == SubState::Shoot)
        SetSubState(_factory.Shoot());
}

// ----- Defend -----

PlayerDefendState::PlayerDefendState(PlayerStateMachine& ctx, PlayerStateFactory& factory)
    : PlayerBaseState(ctx, factory, true) {
    InitializeSubState();
}

void PlayerDefendState::EnterState() {
    if (CTX().gunKeeper)
        CTX().gunKeeper->SetActive(false);
    if (CTX().animator)
        CTX().animator->SetBool("isAttackMode", false);
}

void PlayerDefendState::CheckSwitchStates() {
    if (CTX().supState == SupState::Die) {
        ExitState();
        SwitchState(_factory.Die());
    } else if (CTX().supState == SupState::Attack) {
        ExitState();
        SwitchState(_factory.Attack());
    }
}

void PlayerDefendState::InitializeSubState() {
    if (CTX().subState == SubState::Walk)
        SetSubState(_factory.Walk());
    else if (CTX().subState == SubState::Build)
        SetSubState(_factory.Build());
}

// ----- Die -----

void PlayerDieState::EnterState() {
    if (CTX().m_bodyCollision)
        CTX().m_bodyCollision->SetEnabled(false);
    if (CTX().m_VisionCollide)
        CTX().m_VisionCollide->SetEnabled(false);
    if (auto* controller = CTX().CharacterController())
        controller->SetEnabled(false);
    // A root switch does not call Shoot's ExitState, so the gun is stopped here.
    if (WeaponControl* gun = CTX().ActiveWeapon())
        gun->StopAttack();
    if (CTX().animator)
        CTX().animator->SetBool("isDieMode", true);
}

// Runs twice per switch, once from CheckSwitchStates and once inside SwitchState, so it may only
// do what can be repeated, such as setting fixed flags.
void PlayerDieState::ExitState() {
    if (CTX().animator)
        CTX().animator->SetBool("isDieMode", false);
    if (CTX().m_bodyCollision)
        CTX().m_bodyCollision->SetEnabled(true);
    if (auto* controller = CTX().CharacterController())
        controller->SetEnabled(true);
    if (CTX().m_VisionCollide)
        CTX().m_VisionCollide->SetEnabled(true);
}

void PlayerDieState::CheckSwitchStates() {
    if (CTX().supState == SupState::Defend) {
        engine::log::InfoText("switch to defend");
        ExitState();
        SwitchState(_factory.Defend());
    } else if (CTX().supState == SupState::Attack) {
        ExitState();
        SwitchState(_factory.Attack());
    }
}

// ----- Walk -----

void PlayerWalkState::EnterState() {
    CTX().TurnTowardInput();
    animDir = CTX().Animate();
}

void PlayerWalkState::UpdateState() {
    CTX().ApplyGravity(_velocity, _moveDirection);
    CTX().Move(_moveDirection);
    CTX().TurnTowardInput();
    animDir = CTX().Animate();
    CheckSwitchStates();
}

void PlayerWalkState::CheckSwitchStates() {
    if (CTX().subState == SubState::Build)
        SwitchState(_factory.Build());
    else if (CTX().subState == SubState::Shoot)
        SwitchState(_factory.Shoot());
}

// ----- Shoot -----

void PlayerShootState::UpdateState() {
    CTX().ApplyGravity(_velocity, _moveDirection);
    CTX().Move(_moveDirection);
    CTX().Animate();
    target = CTX().AimAndFire();
    // AimAndFire has already turned him to a target; following the joystick too would turn him
    // away from it.
    if (!target)
        CTX().TurnTowardInput();
    CheckSwitchStates();
}

void PlayerShootState::ExitState() {
    if (WeaponControl* gun = CTX().ActiveWeapon())
        gun->StopAttack();
}

// A wanted Build is ignored here; Shoot ends through Walk or with its root.
void PlayerShootState::CheckSwitchStates() {
    if (CTX().subState == SubState::Walk)
        SwitchState(_factory.Walk());
}

// ----- Build -----

void PlayerBuildState::UpdateState() {
    CTX().PayMoneyToUpgrade();
    CheckSwitchStates();
}

// A wanted Shoot is not picked up here; it takes a pass through Walk or a new Attack root.
void PlayerBuildState::CheckSwitchStates() {
    if (CTX().subState == SubState::Walk)
        SwitchState(_factory.Walk());
}

}  // namespace game
