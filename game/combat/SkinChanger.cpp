/*
 * Switches the models worn by a soldier and keeps the gun he fires in step with the weapon model.
 * Awake must run first, because it finds the anchors that the later changes need. Init and the
 * public Change both lead to the per-slot methods, which PlayerSkinChanger routes through one
 * private helper into ShowChild.
 */
#include "game/combat/SkinChanger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/WeaponManager.h"
#include "game/equipment/EquipmentDataManager.h"

namespace game {

void SkinChanger::Awake() {
    engine::Transform& self = transform();
    // Without a model the anchors stay empty, and the player's slot changes then log an error
    // instead of showing anything.
    if (self.childCount() == 0)
        return;
    engine::Transform* model = self.GetChild(0);
    hatTransform = model->Find(kHatPath);
    armorTransform = model->Find(kArmorPath);
    backpackTransform = model->Find(kBackpackPath);
    shoeTransform = model->Find(kShoePath);
    weaponTransform = model->Find(kWeaponPath);
}

void SkinChanger::Init() {
    ChangeHat(EquippedOrdinal(EquipmentType::Helmet));
    ChangeShoe(EquippedOrdinal(EquipmentType::Boot));
    ChangeBackpack(EquippedOrdinal(EquipmentType::Backpack));
    ChangeArmor(EquippedOrdinal(EquipmentType::Armor));
    ChangeWeapon(EquippedOrdinal(EquipmentType::Weapon));
}

void SkinChanger::Change(EquipmentType typeEquipment, int id) {
    switch (typeEquipment) {
        case EquipmentType::Weapon:
            ChangeWeapon(id);
            break;
        case EquipmentType::Backpack:
            ChangeBackpack(id);
            break;
        case EquipmentType::Helmet:
            ChangeHat(id);
            break;
        case EquipmentType::Armor:
            ChangeArmor(id);
            break;
        case EquipmentType::Boot:
            ChangeShoe(id);
            break;
    }
}

// A missing store, an empty slot and an item without a template all give 0, which for the weapon
// slot is also the first gun.
int SkinChanger::EquippedOrdinal(EquipmentType type) {
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (store == nullptr)
        return 0;
    const auto item = store->GetCurrentEquippedEquipment(type);
    return item && item->itemTemplate ? item->itemTemplate->ordinalNumber : 0;
}

void SkinChanger::ShowChild(engine::Transform& anchor, engine::Ref<engine::GameObject>& shown, int id) {
    // Valid ids run from 0 to childCount - 1: with three children, 3 is refused and the current
    // model stays visible.
    if (id < 0 || id >= anchor.childCount()) {
        engine::log::Error("{}: {} has no model {}; the look is unchanged", gameObject().Name(),
                           anchor.gameObject().Name(), id);
        return;
    }
    // Hiding comes before showing so that choosing the model already worn leaves it visible. Only
    // a child shown through here is known, so one left active in the scene is not hidden by the
    // first change.
    if (engine::GameObject* old = shown.Get())
        old->SetActive(false);
    engine::GameObject& next = anchor.GetChild(id)->gameObject();
    next.SetActive(true);
    shown = &next;
}

// ----- PlayerSkinChanger -----

bool PlayerSkinChanger::Change(engine::Ref<engine::Transform>& anchor, engine::Ref<engine::GameObject>& shown,
                               int& property, int id, const char* missing) {
    if (!anchor) {
        engine::log::ErrorText(gameObject().Name() + missing);
        return false;
    }
    // A negative id becomes 0. The number is stored before the model is looked up, so it keeps the
    // requested id even when the anchor has no such child.
    property = std::max(id, 0);
    ShowChild(*anchor, shown, property);
    return true;
}

void PlayerSkinChanger::ChangeHat(int id) {
    Change(hatTransform, hat, TypeHat, id, " does not have a transform to wear hat!");
}

void PlayerSkinChanger::ChangeWeapon(int id) {
    // Clamped here as well because the gun is chosen before the shared helper runs; -1 selects gun
    // 0 and model 0 alike.
    weaponActiveId = std::max(id, 0);
    // The gun fired follows the look even when the hand has no model socket.
    if (auto* guns = GetComponent<WeaponManager>())
        guns->SetActiveWeapon(weaponActiveId);
    Change(weaponTransform, weapon, TypeWeapon, id, " does not have a transform to wear weapon!");
}

void PlayerSkinChanger::ChangeArmor(int id) {
    Change(armorTransform, armor, TypeArmor, id, " does not have a transform to armor weapon!");
}

void PlayerSkinChanger::ChangeShoe(int id) {
    Change(shoeTransform, shoe, TypeShoe, id, " does not have a transform to shoe !");
}

void PlayerSkinChanger::ChangeBackpack(int id) {
    Change(backpackTransform, backpack, TypeBackpack, id, " does not have a transform to backpacks !");
}

}  // namespace game
