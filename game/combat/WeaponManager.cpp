/*
 * Hands the wielder and its damage to the guns and switches between them by slot index, skipping
 * empty references.
 */
#include "game/combat/WeaponManager.h"

#include "engine/core/GameObject.h"
#include "game/combat/WeaponControl.h"

namespace game {

void WeaponManager::Init(engine::GameObject* owner, float damage) {
    for (auto& weapon : Weapons) {
        if (!weapon)
            continue;
        weapon->SetOwner(owner);
        weapon->SetOwnerDamage(damage);
    }
}

WeaponControl* WeaponManager::GetWeaponAtSlotIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(Weapons.size()))
        return nullptr;
    return Weapons[static_cast<std::size_t>(index)].Get();
}

// The outgoing gun is stopped before weaponActiveId changes, because GetActiveWeapon looks it up
// through that id; selecting the same index again skips the stop. An index outside the list hides
// every gun and makes GetActiveWeapon return null.
void WeaponManager::SetActiveWeapon(int index) {
    WeaponControl* previous = GetActiveWeapon();
    if (previous != nullptr && index != weaponActiveId)
        previous->StopAttack();
    weaponActiveId = index;
    for (int i = 0; i < static_cast<int>(Weapons.size()); ++i) {
        if (WeaponControl* weapon = Weapons[static_cast<std::size_t>(i)].Get())
            weapon->gameObject().SetActive(i == index);
    }
}

}  // namespace game
