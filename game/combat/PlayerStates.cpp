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

void PlayerBaseState::UpdateStates() {
    auto self = shared_from_this();  // a switch inside UpdateState may drop this state
    UpdateState();
    if (auto sub = _currentSubState)
        sub->UpdateStates();
}

void PlayerBaseState::SwitchState(std::shared_ptr<PlayerBaseState> newState) {
    ExitState();
    newState->EnterState();
    if (_isRootState) {
        _ctx._currentState = std::move(newState);
    } else if (_currentSuperState != nullptr) {
        _currentSuperState->SetSubState(std::move(newState));
    }
}

void PlayerBaseState::SetSubState(std::shared_ptr<PlayerBaseState> newSubState) {
    _currentSubState = std::move(newSubState);
    if (_currentSubState)
        _currentSubState->SetSuperState(this);
}

// ----- Attack -----

PlayerAttackState::PlayerAttackState(PlayerStateMachine& ctx, PlayerStateFactory& factory)
    : PlayerBaseState(ctx, factory, true) {
    InitializeSubState();
}

void PlayerAttackState::EnterState() {
    if (_ctx.gunKeeper)
        _ctx.gunKeeper->SetActive(true);
    if (_ctx.animator)
        _ctx.animator->SetBool("isAttackMode", true);
}

void PlayerAttackState::CheckSwitchStates() {
    if (_ctx.supState == SupState::Die) {
        ExitState();
        SwitchState(_factory.Die());
    } else if (_ctx.supState == SupState::Defend) {
        ExitState();
        SwitchState(_factory.Defend());
    }
}

void PlayerAttackState::InitializeSubState() {
    if (_ctx.subState == SubState::Walk)
        SetSubState(_factory.Walk());
    else if (_ctx.subState == SubState::Shoot)
        SetSubState(_factory.Shoot());
}

// ----- Defend -----

PlayerDefendState::PlayerDefendState(PlayerStateMachine& ctx, PlayerStateFactory& factory)
    : PlayerBaseState(ctx, factory, true) {
    InitializeSubState();
}

void PlayerDefendState::EnterState() {
    if (_ctx.gunKeeper)
        _ctx.gunKeeper->SetActive(false);
    if (_ctx.animator)
        _ctx.animator->SetBool("isAttackMode", false);
}

void PlayerDefendState::CheckSwitchStates() {
    if (_ctx.supState == SupState::Die) {
        ExitState();
        SwitchState(_factory.Die());
    } else if (_ctx.supState == SupState::Attack) {
        ExitState();
        SwitchState(_factory.Attack());
    }
}

void PlayerDefendState::InitializeSubState() {
    if (_ctx.subState == SubState::Walk)
        SetSubState(_factory.Walk());
    else if (_ctx.subState == SubState::Build)
        SetSubState(_factory.Build());
}

// ----- Die -----

void PlayerDieState::EnterState() {
    if (_ctx.m_bodyCollision)
        _ctx.m_bodyCollision->SetEnabled(false);
    if (_ctx.m_VisionCollide)
        _ctx.m_VisionCollide->SetEnabled(false);
    if (auto* controller = _ctx.CharacterController())
        controller->SetEnabled(false);
    if (WeaponControl* gun = _ctx.ActiveWeapon())
        gun->StopAttack();
    if (_ctx.animator)
        _ctx.animator->SetBool("isDieMode", true);
}

void PlayerDieState::ExitState() {
    if (_ctx.animator)
        _ctx.animator->SetBool("isDieMode", false);
    if (_ctx.m_bodyCollision)
        _ctx.m_bodyCollision->SetEnabled(true);
    if (auto* controller = _ctx.CharacterController())
        controller->SetEnabled(true);
    if (_ctx.m_VisionCollide)
        _ctx.m_VisionCollide->SetEnabled(true);
}

void PlayerDieState::CheckSwitchStates() {
    if (_ctx.supState == SupState::Defend) {
        engine::log::InfoText("switch to defend");
        ExitState();
        SwitchState(_factory.Defend());
    } else if (_ctx.supState == SupState::Attack) {
        ExitState();
        SwitchState(_factory.Attack());
    }
}

// ----- Walk -----

void PlayerWalkState::EnterState() {
    _ctx.TurnTowardInput();
    animDir = _ctx.Animate();
}

void PlayerWalkState::UpdateState() {
    _ctx.ApplyGravity(_velocity, _moveDirection);
    _ctx.Move(_moveDirection);
    _ctx.TurnTowardInput();
    animDir = _ctx.Animate();
    CheckSwitchStates();
}

void PlayerWalkState::CheckSwitchStates() {
    if (_ctx.subState == SubState::Build)
        SwitchState(_factory.Build());
    else if (_ctx.subState == SubState::Shoot)
        SwitchState(_factory.Shoot());
}

// ----- Shoot -----

void PlayerShootState::UpdateState() {
    _ctx.ApplyGravity(_velocity, _moveDirection);
    _ctx.Move(_moveDirection);
    _ctx.Animate();
    target = _ctx.AimAndFire();
    if (!target)
        _ctx.TurnTowardInput();
    CheckSwitchStates();
}

void PlayerShootState::ExitState() {
    if (WeaponControl* gun = _ctx.ActiveWeapon())
        gun->StopAttack();
}

void PlayerShootState::CheckSwitchStates() {
    if (_ctx.subState == SubState::Walk)
        SwitchState(_factory.Walk());
}

// ----- Build -----

void PlayerBuildState::UpdateState() {
    _ctx.PayMoneyToUpgrade();
    CheckSwitchStates();
}

void PlayerBuildState::CheckSwitchStates() {
    if (_ctx.subState == SubState::Walk)
        SwitchState(_factory.Walk());
}

}  // namespace game
