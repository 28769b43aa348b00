#pragma once
// What the equipped items look like on a soldier model: under each slot's anchor one child per
// catalogue item lies in catalogue order, and exactly one of them is shown. The child index is
// the item template's ordinal (weapons from 0, the other slots from 1, child 0 being the bare
// look); an empty slot shows child 0.
//
// Anchors are found when the component wakes, by fixed paths under the model root (the object's
// first child): the hat under the head, the armour and the shoes at the root, the backpack on the
// upper body and the weapon in the right hand's socket.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/equipment/EquipmentTypes.h"

namespace game {

class SkinChanger : public engine::Component {
public:
    static constexpr const char* kHatPath = "Armature/body_d/body_u/neck/head/Hat";
    static constexpr const char* kArmorPath = "Armor";
    static constexpr const char* kBackpackPath = "Armature/body_d/body_u/Backpack";
    static constexpr const char* kShoePath = "Shoe";
    static constexpr const char* kWeaponPath =
        "Armature/body_d/body_u/collar.R/arm_u.R/arm_d.R/hand.R/WeaponParentSocket";

    // ----- run-time state -----
    engine::Ref<engine::Transform> hatTransform, armorTransform, backpackTransform, shoeTransform,
        weaponTransform;
    // The child shown under each anchor (none at first).
    engine::Ref<engine::GameObject> hat, armor, backpack, shoe, weapon;
    int TypeHat = 0, TypeWeapon = 0, TypeArmor = 0, TypeShoe = 0, TypeBackpack = 0;

    void Awake() override;

    // Dresses from the equipped items: hat, shoe, backpack, armour, weapon, in this order.
    virtual void Init();
    void Change(EquipmentType typeEquipment, int id);
    virtual void ChangeHat(int id) = 0;
    virtual void ChangeWeapon(int id) = 0;
    virtual void ChangeArmor(int id) = 0;
    virtual void ChangeShoe(int id) = 0;
    virtual void ChangeBackpack(int id) = 0;

protected:
    // The equipped item's ordinal, 0 for an empty slot (or no equipment store).
    static int EquippedOrdinal(EquipmentType type);
    // Hides `shown`, shows child `id` of `anchor` and remembers it; an id the anchor has no child
    // for is a content fault: logged, nothing changes.
    void ShowChild(engine::Transform& anchor, engine::Ref<engine::GameObject>& shown, int id);
};

// The playing soldier's look; it also picks the gun he fires.
class PlayerSkinChanger final : public SkinChanger {
public:
    // The index of the active gun in the soldier's gun list (read through the WeaponManager).
    int weaponActiveId = 0;

    void ChangeHat(int id) override;
    void ChangeWeapon(int id) override;
    void ChangeArmor(int id) override;
    void ChangeShoe(int id) override;
    void ChangeBackpack(int id) override;

private:
    bool Change(engine::Ref<engine::Transform>& anchor, engine::Ref<engine::GameObject>& shown, int& property,
                int id, const char* missing);
};

}  // namespace game
