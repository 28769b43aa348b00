#pragma once
// The equipment screen's soldier preview, drawn in the interface pass: a figure of shaded boxes
// in the proportions of the soldier of the levels, wearing what is equipped (helmet, armour,
// boots, backpack and the gun in his hand) in the colours of the items' rarities, turned as the
// preview component is turned by the player's drag.
#include <SDL2/SDL.h>

#include "app/client/Painter.h"

namespace engine {
class Image;
}

namespace client {

class UiArt;

// The sprite of the preview's backdrop image; the preview component sits on the same object.
inline constexpr const char* kSoldierPreviewSprite = "preview_soldier";

// Draws the backdrop in `backdrop` and the dressed soldier over it into `rect` (window pixels);
// false, drawing nothing, when `image` is not the preview's backdrop.
bool DrawSoldierPreview(Painter& p, UiArt& art, const engine::Image& image, const SDL_FRect& rect,
                        SDL_Color backdrop);

}  // namespace client
