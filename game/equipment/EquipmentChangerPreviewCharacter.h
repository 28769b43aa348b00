#pragma once
// The soldier preview of the equipment screen: dressed like the playing soldier from the equipped
// items (ids checked against the catalogue), and turned about its vertical axis by dragging: only
// the drag's direction counts, at `rotationSpeed` degrees a second.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/combat/SkinChanger.h"

namespace game {

struct EquipmentChangerPreviewCharacterConfig {
    // Degrees per second while a drag moves.
    float rotationSpeed = 360.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(EquipmentChangerPreviewCharacterConfig, rotationSpeed)
};

class EquipmentChangerPreviewCharacter final : public SkinChanger,
                                               public EquipmentChangerPreviewCharacterConfig {
public:
    using Config = EquipmentChangerPreviewCharacterConfig;

    glm::vec2 lastMousePosition{0.0f};
    glm::vec2 currentMousePosition{0.0f};

    void Update() override;

    void ChangeHat(int id) override;
    void ChangeWeapon(int id) override;
    void ChangeArmor(int id) override;
    void ChangeShoe(int id) override;
    void ChangeBackpack(int id) override;

private:
    // The slot's number of catalogue templates; −1 when there is no catalogue.
    static int TemplateCount(EquipmentType type);
    void ChangeChecked(EquipmentType type, engine::Ref<engine::Transform>& anchor,
                       engine::Ref<engine::GameObject>& shown, int& property, int id, const char* none,
                       const char* missing, const char* invalid, bool idMayEqualCount);
};

}  // namespace game
