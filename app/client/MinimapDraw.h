#pragma once
// The in-level minimap: a round map centred on the soldier (world z up, x to the right) with a
// dot for every marked actor near him, his own blue marker in the middle and his vision cone
// turned the way he looks. The interface draws it where the map's image sits, in the canvas's
// draw order, so screens above the level cover it as they cover the rest.
#include <SDL2/SDL.h>

#include "app/client/Painter.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class SceneManager;
}

namespace client {

// Draws the map for the map's own image ("minimap" on the object carrying the radar) and takes
// the cone's image ("radar_cone"), which the map has drawn already. `rect` is the item's rectangle
// in window pixels. False for every other item, which the caller draws as usual.
bool DrawMinimapItem(Painter& p, const engine::UiDrawItem& item, const SDL_FRect& rect,
                     const engine::SceneManager& scenes);

}  // namespace client
