#pragma once
// Draws the interface canvases over the world: images as coloured shapes (with their fill amount)
// and texts with SDL2_ttf in the CJK font, so the Chinese texts read correctly.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace engine {
class SceneManager;
}

namespace client {

struct ViewProjection;

class UiRenderer {
public:
    // Opens the font; false (with a reason) when it cannot be used: texts are then left out.
    bool Open(const std::string& fontPath, std::string& error);
    ~UiRenderer();

    void Draw(SDL_Renderer* renderer, const engine::SceneManager& scenes, int width, int height);
    // Images and texts that belong to no canvas live in the world (health bars over their owners,
    // damage numbers): drawn where the camera sees their object, bars one metre wide.
    void DrawWorldSpace(SDL_Renderer* renderer, const engine::SceneManager& scenes,
                        const ViewProjection& camera);
    // An arrow at the screen's edge towards every marked object the camera does not show (zombies
    // coming in from off-screen), in the marker's colour.
    void DrawOffScreenMarkers(SDL_Renderer* renderer, const engine::SceneManager& scenes,
                              const ViewProjection& camera);
    // One line of text in a window-pixel rectangle, centred vertically; `alignX` 0 left .. 1 right.
    void DrawText(SDL_Renderer* renderer, const std::string& text, int pixels, SDL_Color color,
                  const SDL_FRect& rect, float alignX);

private:
    TTF_Font* FontOfSize(int pixels);
    SDL_Texture* TextTexture(SDL_Renderer* renderer, const std::string& text, int pixels, SDL_Color color,
                             int& w, int& h);
    void Evict();

    std::string m_fontPath;
    bool m_open = false;
    std::map<int, TTF_Font*> m_fonts;
    struct Cached {
        SDL_Texture* texture;
        int w, h;
        int lastUse;
    };
    std::map<std::tuple<std::string, int, Uint32>, Cached> m_texts;
    int m_frame = 0;
};

}  // namespace client
