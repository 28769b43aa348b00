#pragma once
// WeaponManager: the soldier's guns, one per weapon template of the catalogue and in its order
// (pistol, UZI, shotgun, AK47, machine gun, rocket gun, flame gun, tesla gun, lazer gun). Only
// the active one is shown and fired.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "game/combat/WeaponControl.h"

namespace game {

struct WeaponManagerConfig {
    std::vector<engine::SceneRef<WeaponControl>> Weapons;
    // The equipped weapon's template ordinal (0 when none is equipped); written by the soldier's
    // dressing step through SetActiveWeapon.
    int weaponActiveId = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WeaponManagerConfig, Weapons, weaponActiveId)
};

class WeaponManager : public engine::Component, public WeaponManagerConfig {
public:
    using Config = WeaponManagerConfig;

    // Sets the wielder and its damage on every gun.
    void Init(engine::GameObject* owner, float damage);
    WeaponControl* GetActiveWeapon() const { return GetWeaponAtSlotIndex(weaponActiveId); }
    // Null when `index` is negative or past the list.
    WeaponControl* GetWeaponAtSlotIndex(int index) const;
    // Makes `index` the active gun: its object is shown, every other gun's hidden.
    void SetActiveWeapon(int index);
};

}  // namespace game
