/*
 * Switches a background's sprite and colour together, using entry 1 when the flag is set and 0
 * otherwise.
 */
#include "game/equipment/ButtonFilter.h"

namespace game {

void ButtonFilter::ToggleImageBackground(bool flag) {
    engine::Image* image = imgBackground.Get();
    if (image == nullptr)
        return;
    const std::size_t i = flag ? 1 : 0;
    image->sprite = spriteBackground[i];
    image->color = colorBackground[i];
}

}  // namespace game
