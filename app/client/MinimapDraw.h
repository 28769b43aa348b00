#pragma once
// The in-level minimap: a round map centred on the soldier (world z up, x to the right) with a
// dot for every marked actor near him, his own blue marker in the middle and his vision cone
// turned the way he looks. The interface draws it where the map's image sits, in the canvas's
// draw order, so screens above the level cover it as they cover the rest.
#include <SDL2/SDL.h>

#include <memory>

#include "app/client/Painter.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class SceneManager;
}

namespace client {

// The map's face under its markers (a light rim, the ground in the map image's tint, a faint range
// ring) as one picture of the size it is drawn at, so the face costs one layer of pixels instead of
// one for each ring. Made again only when the size, the tint or the fade changes; lives in the
// OpenGL context, as the interface's other pictures do.
class MinimapFace {
public:
    // The face `diameter` pixels across, its rings faded to `alpha` each (as the map's canvas
    // fades them); null when it cannot be made.
    const PaintTexture* Get(int diameter, SDL_Color ground, Uint8 alpha);

private:
    std::unique_ptr<PaintTexture> m_texture;
    int m_diameter = 0;
    SDL_Color m_ground{0, 0, 0, 0};
    Uint8 m_alpha = 0;
};

// Draws the map for the map's own image ("minimap" on the object carrying the radar) and takes
// the cone's image ("radar_cone"), which the map has drawn already. `rect` is the item's rectangle
// in window pixels. False for every other item, which the caller draws as usual.
bool DrawMinimapItem(Painter& p, MinimapFace& face, const engine::UiDrawItem& item, const SDL_FRect& rect,
                     const engine::SceneManager& scenes);

}  // namespace client
