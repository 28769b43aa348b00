#include "app/client/MinimapDraw.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/MinimapIconManager.h"
#include "game/ui/RadarController.h"

namespace client {

namespace {

constexpr float kPi = 3.14159265f;

SDL_Color ToColor(const glm::vec4& c, float alpha) {
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(alpha)};
}

// A filled disc, or a sector of one from angle `from` to `to` (radians, screen y down, 0 = right).
void FillSector(Painter& p, SDL_FPoint centre, float radius, float from, float to, SDL_Color c) {
    p.FillSector(SDL_FRect{centre.x - radius, centre.y - radius, radius * 2, radius * 2}, from, to, c);
}

void FillDisc(Painter& p, SDL_FPoint centre, float radius, SDL_Color c) {
    FillSector(p, centre, radius, 0.0f, 2 * kPi, c);
}

// The cone's turn about the screen axis, counter-clockwise positive (radians).
float ConeTurn(const engine::Transform& cone) {
    const glm::quat q = cone.localRotation();
    return 2.0f * std::atan2(q.z, q.w);
}

// The face's rings, outside in: each a disc over the ones before it.
struct Ring {
    float radius;  // of the map's
    SDL_Color colour;
    bool ground;  // in the map image's tint
};
constexpr Ring kRings[] = {{1.0f, {230, 230, 220, 200}, false},
                           {0.95f, {0, 0, 0, 0}, true},
                           {0.5f, {255, 255, 255, 40}, false},
                           {0.48f, {0, 0, 0, 0}, true}};

void DrawMap(Painter& painter, MinimapFace& face, const engine::UiDrawItem& item, const SDL_FRect& rect,
             const engine::SceneManager& scenes, game::RadarController& radar) {
    const float alpha = std::clamp(item.alpha, 0.0f, 1.0f);
    const SDL_FPoint centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    const float radius = std::min(rect.w, rect.h) * 0.5f;
    const auto* background = dynamic_cast<const engine::Image*>(item.graphic);
    const glm::vec4 tint = background ? background->color : glm::vec4(0.1f, 0.12f, 0.1f, 0.7f);

    // Rim, ground and range ring, at its own size up to a size no screen shows a map at (a map
    // image laid out larger is scaled up rather than made at any size it asks for).
    constexpr int kLargestFace = 1024;
    const int diameter = std::clamp(static_cast<int>(std::lround(radius * 2.0f)), 1, kLargestFace);
    if (const PaintTexture* picture =
            face.Get(diameter, ToColor(tint, tint.a), static_cast<Uint8>(alpha * 255.0f + 0.5f))) {
        // At its own size the painter puts it on whole pixels.
        const float size = radius * 2.0f > kLargestFace ? radius * 2.0f : static_cast<float>(diameter);
        painter.Copy(*picture, nullptr, SDL_FRect{centre.x - size * 0.5f, centre.y - size * 0.5f, size, size},
                     SDL_Color{255, 255, 255, 255});
    }

    engine::GameObject* player = radar.Player();
    const glm::vec3 middle = player ? player->transform().position() : glm::vec3(0.0f);
    const float inner = radius * 0.9f;
    // One unit size of a marker, in pixels: the soldier's eight units are about a fifth of the map.
    const float unit = radius * 0.026f;

    // The vision cone, under the markers.
    if (const engine::RectTransform* cone = radar.PlayerVisionRadar.Get();
        cone != nullptr && cone->gameObject().activeInHierarchy()) {
        const auto* coneImage = cone->gameObject().GetComponent<engine::Image>();
        const glm::vec4 c = coneImage ? coneImage->color : glm::vec4(1.0f, 0.95f, 0.5f, 0.35f);
        // Pointing up (world z) when unturned; a counter-clockwise turn in the canvas is a
        // counter-clockwise turn on screen, where angles grow clockwise.
        const float towards = -kPi * 0.5f - ConeTurn(cone->transform());
        constexpr float kHalfAperture = 0.5f;  // radians, about 29 degrees either side
        FillSector(painter, centre, inner * 0.85f, towards - kHalfAperture, towards + kHalfAperture,
                   ToColor(c, alpha * c.a));
    }

    const game::MinimapIconManager* own = nullptr;
    for (const game::MinimapIconManager* icon : scenes.FindObjectsOfType<game::MinimapIconManager>()) {
        if (icon->sprite.color.a <= 0.0f)
            continue;
        if (icon->Actor() == player) {
            own = icon;
            continue;
        }
        const glm::vec2 p = icon->MapPosition(middle, radar.mapRadius);
        const SDL_FPoint at{centre.x + p.x * inner, centre.y - p.y * inner};
        const float size = std::max(2.0f, unit * icon->sprite.scale * 0.5f);
        FillDisc(painter, at, size + 1.5f, SDL_Color{20, 20, 20, static_cast<Uint8>(alpha * 160)});
        FillDisc(painter, at, size, ToColor(icon->sprite.color, alpha * icon->sprite.color.a));
    }
    if (own != nullptr) {
        const float size = std::max(3.0f, unit * own->sprite.scale * 0.5f);
        FillDisc(painter, centre, size + 2.0f, SDL_Color{255, 255, 255, static_cast<Uint8>(alpha * 230)});
        FillDisc(painter, centre, size, ToColor(own->sprite.color, alpha * own->sprite.color.a));
    }
}

}  // namespace

const PaintTexture* MinimapFace::Get(int diameter, SDL_Color ground, Uint8 alpha) {
    const bool same = m_texture && diameter == m_diameter && alpha == m_alpha && ground.r == m_ground.r &&
                      ground.g == m_ground.g && ground.b == m_ground.b && ground.a == m_ground.a;
    if (same)
        return m_texture.get();
    m_texture.reset();
    m_diameter = diameter;
    m_ground = ground;
    m_alpha = alpha;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, diameter, diameter, 32, SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr)
        return nullptr;
    // Each ring laid over the ones before as the painter blends them, kept premultiplied; the
    // soft edge is the painter's disc's, a pixel wide just inside the radius.
    const float half = static_cast<float>(diameter) * 0.5f;
    const float fade = static_cast<float>(alpha) / 255.0f;
    for (int y = 0; y < diameter; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < diameter; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            const float d = std::sqrt(dx * dx + dy * dy);
            float r = 0, g = 0, b = 0, a = 0;
            for (const Ring& ring : kRings) {
                const SDL_Color c = ring.ground ? ground : ring.colour;
                const float cover = std::clamp(ring.radius * half * (127.0f / 128.0f) - d + 0.5f, 0.0f, 1.0f);
                const float k = static_cast<float>(c.a) / 255.0f * fade * cover;
                r = static_cast<float>(c.r) * k + r * (1.0f - k);
                g = static_cast<float>(c.g) * k + g * (1.0f - k);
                b = static_cast<float>(c.b) * k + b * (1.0f - k);
                a = k + a * (1.0f - k);
            }
            Uint8* px = row + x * 4;
            const float unmultiply = a > 0.0f ? 1.0f / a : 0.0f;
            px[0] = static_cast<Uint8>(std::clamp(r * unmultiply, 0.0f, 255.0f) + 0.5f);
            px[1] = static_cast<Uint8>(std::clamp(g * unmultiply, 0.0f, 255.0f) + 0.5f);
            px[2] = static_cast<Uint8>(std::clamp(b * unmultiply, 0.0f, 255.0f) + 0.5f);
            px[3] = static_cast<Uint8>(std::clamp(a * 255.0f, 0.0f, 255.0f) + 0.5f);
        }
    }
    m_texture = PaintTexture::FromSurface(s);
    SDL_FreeSurface(s);
    return m_texture.get();
}

bool DrawMinimapItem(Painter& painter, MinimapFace& face, const engine::UiDrawItem& item,
                     const SDL_FRect& rect, const engine::SceneManager& scenes) {
    const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
    if (image == nullptr || (image->sprite != "minimap" && image->sprite != "radar_cone"))
        return false;
    if (image->sprite == "radar_cone")
        return true;  // drawn with the map
    auto* radar = image->gameObject().GetComponent<game::RadarController>();
    if (radar == nullptr)
        return false;
    DrawMap(painter, face, item, rect, scenes, *radar);
    return true;
}

}  // namespace client
