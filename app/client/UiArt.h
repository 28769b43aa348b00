#pragma once
// The interface's pictures, made at start-up instead of loaded: a rounded, shaded panel with an
// outline and a soft drop shadow (drawn nine-slice at any size), and the icons the screens name
// (coin, gem, key, blueprint, gear, pause, home, video, lock, wheel, shop, the tutorial hand...),
// drawn as small vector shapes, and the equipment's and turrets' shapes. Shapes are grey shades, coloured by
// the image's tint.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>

#include "app/client/Painter.h"

namespace client {

class UiArt {
public:
    UiArt() = default;
    UiArt(const UiArt&) = delete;
    UiArt& operator=(const UiArt&) = delete;

    // A panel of colour `c` filling `rect` (window pixels) with corners of `radius` pixels.
    void Panel(Painter& p, const SDL_FRect& rect, SDL_Color c, float radius, bool shadow);
    // Draws the generated icon for `sprite` fitted into `rect`; false when there is none.
    bool Icon(Painter& p, const std::string& sprite, const SDL_FRect& rect, SDL_Color c);
    static bool HasIcon(const std::string& sprite);
    // An item's picture ("item_uzi_epic"): drawn on a card of the image's colour with the item's
    // shape in its rarity's colour, at any size (never as a button).
    static bool IsPicture(const std::string& sprite);

private:
    // Made on first use (null when it cannot be), kept while the art lives.
    const PaintTexture* Texture(const std::string& name);
    void NineSlice(Painter& p, const PaintTexture& t, const SDL_FRect& rect, float radius, SDL_Color tint);
    std::map<std::string, std::unique_ptr<PaintTexture>> m_textures;
};

}  // namespace client
