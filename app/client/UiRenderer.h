#pragma once
// Draws the interface canvases over the world through the Painter: images as coloured shapes
// (with their fill amount) and texts with SDL2_ttf in the CJK font, so the Chinese texts read
// correctly; the more-games creatives (PNG or JPEG from the network) as pictures decoded with
// SDL2_image.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/client/MinimapDraw.h"
#include "app/client/Painter.h"
#include "app/client/UiArt.h"

#include "engine/ui/UiDrawList.h"

namespace engine {
class SceneManager;
class Text;
}  // namespace engine

namespace client {

struct ViewProjection;

// How the client draws one sprite id (assets/ui/sprite_looks.json):
//   { "stage_locked": { "color": [0.16, 0.16, 0.18, 1], "border": [0.3, 0.3, 0.32, 1],
//                       "borderWidth": 6 }, ... }
// `color` is the sprite's own colour, multiplied by the image's tint as a sprite's pixels are;
// `border` is drawn `borderWidth` canvas units wide inside the rectangle. An image whose sprite
// has no look is a box of its tint.
struct SpriteLook {
    glm::vec4 color{1.0f};
    glm::vec4 border{0.0f};
    float borderWidth = 0.0f;
};

class UiRenderer {
public:
    // Opens the font; false (with a reason) when it cannot be used: texts are then left out.
    bool Open(const std::string& fontPath, std::string& error);
    ~UiRenderer();
    // Reads the sprite looks; a missing or malformed file, or a bad entry, is logged and skipped.
    // Returns the number of looks taken.
    int LoadSpriteLooks(const std::filesystem::path& file);

    void Draw(Painter& p, const engine::SceneManager& scenes, int width, int height);
    // Where each canvas text Draw would draw lands in a window of `width` x `height`: the box of
    // its letters (not of its rectangle), in window pixels. Empty without a font.
    struct TextBox {
        const engine::Text* text;
        SDL_FRect box;
    };
    std::vector<TextBox> TextBoxes(const engine::SceneManager& scenes, int width, int height);
    // A canvas item's rectangle in a window `height` pixels high: canvas units (origin
    // bottom-left) to window pixels (origin top-left). The item must belong to a canvas.
    static SDL_FRect WindowRect(const engine::UiDrawItem& item, int height);
    // Images and texts that belong to no canvas live in the world (health bars over their owners,
    // damage numbers): drawn where the camera sees their object, bars one metre wide.
    void DrawWorldSpace(Painter& p, const engine::SceneManager& scenes, const ViewProjection& camera);
    // An arrow at the screen's edge towards every marked object the camera does not show (zombies
    // coming in from off-screen), in the marker's colour.
    void DrawOffScreenMarkers(Painter& p, const engine::SceneManager& scenes, const ViewProjection& camera);
    // One line of text in a window-pixel rectangle, centred vertically; `alignX` 0 left .. 1 right.
    void DrawText(Painter& p, const std::string& text, int pixels, SDL_Color color, const SDL_FRect& rect,
                  float alignX);
    // The generated panels and icons, for overlays drawn outside the canvases.
    UiArt& art() { return m_art; }

private:
    TTF_Font* FontOfSize(int pixels);
    // The size of a text's letters at `pixels`, as the text's texture will have it.
    bool MeasureText(const std::string& text, int pixels, int& w, int& h);
    // The text's letters in white at `pixels`, tinted when drawn; null when it cannot be made.
    const PaintTexture* TextTexture(const std::string& text, int pixels);
    // The decoded picture of a more-games creative ("promo:<handle>"), or null when it is not
    // one or does not decode (remembered, so a bad picture is tried once).
    const PaintTexture* CreativeTexture(const std::string& sprite);
    void Evict();

    std::map<std::string, SpriteLook, std::less<>> m_looks;
    UiArt m_art;
    MinimapFace m_minimapFace;
    std::string m_fontPath;
    bool m_open = false;
    std::map<int, TTF_Font*> m_fonts;
    struct Cached {
        std::unique_ptr<PaintTexture> texture;
        int lastUse;
    };
    std::map<std::pair<std::string, int>, Cached> m_texts;
    int m_frame = 0;
    std::map<std::string, std::unique_ptr<PaintTexture>> m_creatives;
};

}  // namespace client
