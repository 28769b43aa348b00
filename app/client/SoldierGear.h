#pragma once
// What the soldier wears over his bare body, the same in the levels and in the equipment screen's
// preview: the helmet, armour, boots and backpack that the look's anchors show (their child
// index: 0 is the bare look, higher items are bulkier), each in the colour of the equipped item's
// rarity. Pieces are boxes in the figure's frame: metres, feet at y 0, 1.8 m tall, facing +z.
#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "game/equipment/EquipmentTypes.h"

namespace game {
class SkinChanger;
}

namespace client {

struct GearPiece {
    glm::vec3 centre;
    glm::vec3 size;
    glm::vec3 colour;  // 0..1
    // -1 on the left leg, +1 on the right one (they swing with it), 0 on the body.
    int leg = 0;
};

// The green field cap he wears without a helmet (0..1).
inline constexpr glm::vec3 kBareCapColour{0.2f, 0.5f, 0.22f};

// The rarity colour of the item in `slot`, or none for an empty slot.
using SlotColourFn = std::optional<glm::vec3> (*)(game::EquipmentType slot);

// Without a helmet the soldier wears his green field cap, without boots plain shoes; an empty
// armour or backpack slot adds nothing.
std::vector<GearPiece> SoldierGear(const game::SkinChanger& look, SlotColourFn colourOf);

// The colour of what is equipped in `slot` by the player's equipment store, in its rarity's
// colour (the lobby's rarity table; a mid grey without it).
std::optional<glm::vec3> EquippedColour(game::EquipmentType slot);

}  // namespace client
