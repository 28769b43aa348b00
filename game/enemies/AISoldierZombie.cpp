/*
 * Drives a walking gunner from its detection module's callbacks. Awake finds the module and
 * prepares the gun; activation subscribes three callbacks and deactivation removes them. Each
 * frame Update runs detection, whose callbacks set aiState, and then UpdateState moves, fires or
 * ceases fire by that state.
 */
#include "game/enemies/AISoldierZombie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void AISoldierZombie::Awake() {
    ZombieAI::Awake();
    m_DetectionModule = gameObject().GetComponentInChildren<DetectionModule>(true);
    // Set before any gun starts: a gun fixes its bullets' damage when it first starts.
    if (WeaponControl* weapon = m_Weapon.Get()) {
        weapon->ownerDamage = weaponDamage;
        weapon->SetOwner(&gameObject());
    }
}

void AISoldierZombie::Init() {
    // Leaves Die as well, so a zombie that is initialised again can walk.
    SetAttacking(false);
}

void AISoldierZombie::OnActivated() {
    if (DetectionModule* detection = m_DetectionModule.Get()) {
        detection->onAttack.Add(this, &AISoldierZombie::OnAttack);
        detection->onDetectedTarget.Add(this, &AISoldierZombie::OnDetectedTarget);
        detection->onLostTarget.Add(this, &AISoldierZombie::OnLostTarget);
    }
}

void AISoldierZombie::OnDeactivated() {
    // Must name the same three callbacks as OnActivated, so that an inactive zombie no longer
    // hears its module.
    if (DetectionModule* detection = m_DetectionModule.Get()) {
        detection->onAttack.Remove(this, &AISoldierZombie::OnAttack);
        detection->onDetectedTarget.Remove(this, &AISoldierZombie::OnDetectedTarget);
        detection->onLostTarget.Remove(this, &AISoldierZombie::OnLostTarget);
    }
}

void AISoldierZombie::SetAttacking(bool attacking) {
    aiState = attacking ? AIState::Attack : AIState::Invade;
    if (m_Animator)
        m_Animator->SetBool("Attack", attacking);
}

void AISoldierZombie::OnAttack() {
    SetAttacking(true);
}

// The first sighting does not attack, even within attack range; the module reports an attack from
// its next cycle at the earliest.
void AISoldierZombie::OnDetectedTarget() {
    SetAttacking(false);
}

void AISoldierZombie::OnLostTarget() {
    SetAttacking(false);
}

void AISoldierZombie::Update() {
    // A dead zombie's module still runs, but its callbacks no longer change the state.
    if (aiState != AIState::Die && m_DetectionModule)
        m_DetectionModule->HandleTargetDetection();
    // Acting after detection lets a shot follow in the same frame as the attack callback.
    UpdateState();
}

void AISoldierZombie::UpdateState() {
    switch (aiState) {
        case AIState::Invade:
            Move(Player());
            break;
        case AIState::Attack: {
            Move(Player());
            // Read afresh each frame, so the gun follows when the module switches targets without
            // a callback.
            engine::GameObject* target =
                m_DetectionModule ? m_DetectionModule->KnownDetectedTarget.Get() : nullptr;
            if (WeaponControl* weapon = m_Weapon.Get(); weapon && target)
                weapon->Attack(&target->transform());
            break;
        }
        case AIState::Die:
            if (WeaponControl* weapon = m_Weapon.Get())
                weapon->StopAttack();
            break;
    }
}

void AISoldierZombie::OnDeath() {
    // From here on UpdateState calls StopAttack each time instead of moving.
    aiState = AIState::Die;
    Die();
}

}  // namespace game
