/*
 * Turns the look's piece indices and a colour lookup into boxes to be drawn on the soldier.
 * SoldierGear takes the lookup as a function, so the same shapes can be coloured from different
 * sources; EquippedColour is the one that reads the player's equipment store. Boxes are appended
 * in a fixed order: head, armour, feet, backpack.
 */
#include "app/client/SoldierGear.h"

#include <algorithm>

#include "game/combat/SkinChanger.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystemBrain.h"

namespace client {

namespace {
constexpr glm::vec3 kShoes{0.24f, 0.18f, 0.14f};
}  // namespace

std::vector<GearPiece> SoldierGear(const game::SkinChanger& look, SlotColourFn colourOf) {
    using game::EquipmentType;
    std::vector<GearPiece> b;
    // Growth stops at index 6, so a higher index gives the same box as 6.
    auto tier = [](int index) { return static_cast<float>(std::clamp(index, 0, 6)); };

    const std::optional<glm::vec3> hat = colourOf(EquipmentType::Helmet);
    // An index above 0 and a colour are both needed; if either is missing the bare cap is drawn.
    if (look.TypeHat > 0 && hat) {
        const float t = tier(look.TypeHat);
        b.push_back({{0, 1.8f + 0.006f * t, 0.02f}, {0.42f, 0.14f + 0.012f * t, 0.44f}, *hat});
        b.push_back({{0, 1.76f, 0.24f}, {0.4f, 0.04f, 0.08f}, *hat * 0.8f});
    } else {
        b.push_back({{0, 1.82f, 0.02f}, {0.4f, 0.12f, 0.42f}, kBareCapColour});
    }
    const std::optional<glm::vec3> armor = colourOf(EquipmentType::Armor);
    if (look.TypeArmor > 0 && armor) {
        const float t = tier(look.TypeArmor);
        b.push_back({{0, 1.12f, 0}, {0.62f, 0.5f + 0.015f * t, 0.38f}, *armor});
        // From index 4 on, two slightly darker shoulder pieces join the chest box.
        if (t >= 4) {
            for (float side : {-1.0f, 1.0f})
                b.push_back({{0.33f * side, 1.42f, 0}, {0.22f, 0.1f, 0.34f}, *armor * 0.85f});
        }
    }
    const std::optional<glm::vec3> boots = colourOf(EquipmentType::Boot);
    for (int side : {-1, 1}) {
        const float x = 0.13f * static_cast<float>(side);
        if (look.TypeShoe > 0 && boots) {
            // The centre sits at half the height, which keeps the sole at y 0: index 3 gives a
            // height of 0.26 and a centre at 0.13.
            const float h = 0.2f + 0.02f * tier(look.TypeShoe);
            b.push_back({{x, h * 0.5f, 0.03f}, {0.25f, h, 0.32f}, *boots, side});
        } else {
            b.push_back({{x, 0.06f, 0.03f}, {0.22f, 0.12f, 0.3f}, kShoes, side});
        }
    }
    const std::optional<glm::vec3> pack = colourOf(EquipmentType::Backpack);
    if (look.TypeBackpack > 0 && pack) {
        const float t = tier(look.TypeBackpack);
        b.push_back({{0, 1.16f, -0.25f}, {0.4f, 0.4f + 0.02f * t, 0.16f + 0.01f * t}, *pack});
    }
    return b;
}

std::optional<glm::vec3> EquippedColour(game::EquipmentType slot) {
    const game::EquipmentDataManager* store = game::EquipmentDataManager::Instance();
    const auto item = store ? store->GetCurrentEquippedEquipment(slot) : nullptr;
    if (!item)
        return std::nullopt;
    const game::UiEquipmentSystemBrain* brain = game::UiEquipmentSystemBrain::Instance();
    // An item is worn but its rarity has no table to look in, so it gets grey; returning none
    // would make the slot count as empty.
    if (brain == nullptr || brain->RarityEffect() == nullptr)
        return glm::vec3(0.45f, 0.45f, 0.48f);
    return glm::vec3(game::RarityColour(brain->RarityEffect(), item->Rarity));
}

}  // namespace client
