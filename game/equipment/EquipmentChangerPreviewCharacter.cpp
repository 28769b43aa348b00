/*
 * Dresses the preview soldier by item id and turns it while the pointer is dragged. Four of the
 * five Change methods pass their slot's anchor, shown object and stored id to ChangeChecked, while
 * ChangeHat applies its own silent check. Both routes take the limit from TemplateCount and end in
 * ShowChild. Update keeps the pointer position from frame to frame to find the drag's direction.
 */
#include "game/equipment/EquipmentChangerPreviewCharacter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/equipment/EquipmentDataManager.h"

namespace game {

int EquipmentChangerPreviewCharacter::TemplateCount(EquipmentType type) {
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (store == nullptr || !store->Catalogue())
        return -1;
    return static_cast<int>(store->Catalogue()->Templates(type).size());
}

// `shown` and `property` are references to the slot's own members, so one body serves four slots.
// Without templates or an anchor it logs and returns before touching either, leaving the current
// look in place. The message texts begin with a blank because they are appended to the object's
// name.
void EquipmentChangerPreviewCharacter::ChangeChecked(EquipmentType type,
                                                     engine::Ref<engine::Transform>& anchor,
                                                     engine::Ref<engine::GameObject>& shown, int& property,
                                                     int id, const char* none, const char* missing,
                                                     const char* invalid, bool idMayEqualCount) {
    const int count = TemplateCount(type);
    if (count <= 0) {
        engine::log::ErrorText(gameObject().Name() + none);
        return;
    }
    if (!anchor) {
        engine::log::ErrorText(gameObject().Name() + missing);
        return;
    }
    // Armour ordinals count from 1, so the last one equals the number of templates.
    if (idMayEqualCount ? id > count : id >= count) {
        engine::log::Error("{} has invalid {} id {}", gameObject().Name(), invalid, id);
        id = 0;
    }
    // With 4 templates, id 4 is kept when idMayEqualCount is set but becomes 0 for weapons, and 5
    // becomes 0 for both. A negative id also becomes 0, without a log line.
    property = id < 0 ? 0 : id;
    ShowChild(*anchor, shown, property);
}

// Accepts 0 up to and including the template count; anything else becomes 0. Unlike ChangeChecked
// it logs nothing.
void EquipmentChangerPreviewCharacter::ChangeHat(int id) {
    const int count = TemplateCount(EquipmentType::Helmet);
    if (count <= 0 || !hatTransform)
        return;
    TypeHat = id < 0 || id > count ? 0 : id;
    ShowChild(*hatTransform, hat, TypeHat);
}

void EquipmentChangerPreviewCharacter::ChangeWeapon(int id) {
    ChangeChecked(EquipmentType::Weapon, weaponTransform, weapon, TypeWeapon, id, " has no weapons!",
                  " does not have a transform to wear weapon!", "weapon", false);
}

void EquipmentChangerPreviewCharacter::ChangeArmor(int id) {
    ChangeChecked(EquipmentType::Armor, armorTransform, armor, TypeArmor, id, " has no armors!",
                  " does not have a transform to armor weapon!", "armors", true);
}

void EquipmentChangerPreviewCharacter::ChangeShoe(int id) {
    ChangeChecked(EquipmentType::Boot, shoeTransform, shoe, TypeShoe, id, " has no shoes!",
                  " does not have a transform to shoe !", "shoes", true);
}

void EquipmentChangerPreviewCharacter::ChangeBackpack(int id) {
    ChangeChecked(EquipmentType::Backpack, backpackTransform, backpack, TypeBackpack, id,
                  " has no backpacks!", " does not have a transform to backpacks !", "backpacks", true);
}

void EquipmentChangerPreviewCharacter::Update() {
    const engine::Input* input = engine::Input::Current();
    if (input == nullptr)
        return;
    // The press only records where the drag starts; comparing it with the end of the previous drag
    // would make the soldier jump.
    if (input->primaryDown()) {
        lastMousePosition = input->pointerPosition();
        return;
    }
    if (!input->primaryHeld())
        return;
    currentMousePosition = input->pointerPosition();
    // Unscaled time keeps the turning speed independent of the game's time scale. At 360 degrees a
    // second, a frame of 0.02 s turns 7.2 degrees however far the pointer moved.
    const float turn = rotationSpeed * engine::GameTime().unscaledDeltaTime();
    if (currentMousePosition.x > lastMousePosition.x)
        transform().Rotate(glm::vec3(0.0f, -turn, 0.0f));
    else if (currentMousePosition.x < lastMousePosition.x)
        transform().Rotate(glm::vec3(0.0f, turn, 0.0f));
    // Moving the reference point each frame makes the turning stop when the pointer rests, even if
    // it is still held away from the press point.
    lastMousePosition = currentMousePosition;
}

}  // namespace game
