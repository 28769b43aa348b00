#include "app/client/PreviewDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "app/client/SoldierGear.h"
#include "app/client/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/equipment/EquipmentChangerPreviewCharacter.h"
#include "game/equipment/EquipmentLook.h"

namespace client {
namespace {

struct Block {
    glm::vec3 centre;  // metres, feet at y 0, facing +z
    glm::vec3 size;
    glm::vec3 colour;  // 0..1
};

// The colours of the bare soldier, as in the levels.
constexpr glm::vec3 kSkin{0.96f, 0.76f, 0.6f}, kShirt{0.12f, 0.42f, 1.0f}, kTrousers{0.1f, 0.16f, 0.38f},
    kGunMetal{0.3f, 0.31f, 0.34f}, kEyes{0.08f, 0.08f, 0.1f};

// The soldier as the preview dresses him: each anchor's shown child (its index) decides whether
// the piece is worn and how big it is, the slot's item its colour.
std::vector<Block> Dressed(const game::EquipmentChangerPreviewCharacter& preview) {
    using game::EquipmentType;
    std::vector<Block> b;

    // Legs, body, head with eyes (so the front reads when he turns), the left arm.
    for (float side : {-1.0f, 1.0f})
        b.push_back({{0.13f * side, 0.45f, 0}, {0.2f, 0.78f, 0.24f}, kTrousers});
    b.push_back({{0, 1.12f, 0}, {0.56f, 0.64f, 0.32f}, kShirt});
    b.push_back({{0, 1.62f, 0.02f}, {0.34f, 0.34f, 0.34f}, kSkin});
    for (float side : {-1.0f, 1.0f})
        b.push_back({{0.08f * side, 1.65f, 0.195f}, {0.06f, 0.06f, 0.01f}, kEyes});
    b.push_back({{-0.37f, 1.14f, 0}, {0.16f, 0.6f, 0.18f}, kShirt});
    b.push_back({{-0.37f, 0.8f, 0}, {0.14f, 0.12f, 0.14f}, kSkin});
    // The right arm holds the gun forward.
    b.push_back({{0.37f, 1.3f, 0.16f}, {0.16f, 0.16f, 0.48f}, kShirt});
    b.push_back({{0.37f, 1.3f, 0.42f}, {0.13f, 0.13f, 0.1f}, kSkin});

    for (const GearPiece& piece : SoldierGear(preview, EquippedColour))
        b.push_back({piece.centre, piece.size, piece.colour});
    // The gun: longer and heavier along the weapon list (pistol first); the body in the weapon's
    // rarity colour, the barrel metal.
    const glm::vec3 gun = EquippedColour(EquipmentType::Weapon).value_or(kGunMetal);
    static constexpr std::array<float, 9> kLength{0.26f, 0.36f, 0.66f, 0.7f, 0.78f, 0.86f, 0.7f, 0.6f, 0.72f};
    const float length = kLength[static_cast<std::size_t>(std::clamp(preview.TypeWeapon, 0, 8))];
    const float thick = preview.TypeWeapon == 5 ? 0.2f : 0.13f;
    b.push_back({{0.37f, 1.34f, 0.42f + length * 0.35f}, {0.11f, thick, length * 0.7f}, gun});
    b.push_back({{0.37f, 1.36f, 0.42f + length * 0.85f}, {0.06f, 0.06f, length * 0.3f}, kGunMetal});
    return b;
}

struct Face {
    std::array<SDL_FPoint, 4> corners;
    float depth;
    SDL_Color colour;
};

}  // namespace

bool DrawSoldierPreview(Painter& painter, UiArt& art, const engine::Image& image, const SDL_FRect& rect,
                        SDL_Color backdrop) {
    if (image.sprite != kSoldierPreviewSprite)
        return false;
    const auto* preview = image.gameObject().GetComponent<game::EquipmentChangerPreviewCharacter>();
    if (preview == nullptr)
        return false;
    art.Panel(painter, rect, backdrop, std::min(rect.w, rect.h) * 0.06f, true);

    // Turned as the component is, seen from a little above and, unturned, three-quarter on so the
    // gun in his hand shows.
    const glm::quat turn =
        preview->transform().rotation() * glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0));
    const glm::quat tilt = glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));
    const glm::mat3 view = glm::mat3_cast(tilt * turn);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.6f));
    // About 2.1 m of figure fills the backdrop's height less a margin.
    const float scale = std::min(rect.h * 0.8f / 2.1f, rect.w * 0.9f / 1.3f);
    const float cx = rect.x + rect.w * 0.5f, feet = rect.y + rect.h * 0.9f;
    const float alpha = static_cast<float>(backdrop.a) / 255.0f;

    // The shadow under his feet.
    {
        constexpr int kSteps = 24;
        std::vector<SDL_Vertex> v{{{cx, feet}, {0, 0, 0, static_cast<Uint8>(90 * alpha)}, {0, 0}}};
        std::vector<int> idx;
        for (int i = 0; i <= kSteps; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSteps;
            v.push_back({{cx + std::cos(a) * 0.42f * scale, feet + std::sin(a) * 0.1f * scale},
                         {0, 0, 0, 0},
                         {0, 0}});
            if (i > 0)
                idx.insert(idx.end(), {0, i, i + 1});
        }
        painter.Geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                         static_cast<int>(idx.size()));
    }

    std::vector<Face> faces;
    for (const Block& block : Dressed(*preview)) {
        const glm::vec3 h = block.size * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {-1.0f, 1.0f}) {
                glm::vec3 normal(0.0f);
                normal[axis] = sign;
                const glm::vec3 n = view * normal;
                if (n.z <= 0.0f)
                    continue;  // faces away from the viewer
                // The face's four corners, in order around it.
                const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                Face f{};
                float depth = 0.0f;
                const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    glm::vec3 p = block.centre;
                    p[axis] += sign * h[axis];
                    p[u] += su[k] * h[u];
                    p[w] += sw[k] * h[w];
                    const glm::vec3 q = view * (p - glm::vec3(0, 1.0f, 0)) + glm::vec3(0, 1.0f, 0);
                    f.corners[static_cast<std::size_t>(k)] = {cx + q.x * scale, feet - q.y * scale};
                    depth += q.z;
                }
                f.depth = depth * 0.25f;
                const float lit = 0.55f + 0.45f * std::max(0.0f, glm::dot(n, light));
                auto ch = [&](float c) {
                    return static_cast<Uint8>(std::clamp(c * lit, 0.0f, 1.0f) * 255.0f);
                };
                f.colour = {ch(block.colour.r), ch(block.colour.g), ch(block.colour.b),
                            static_cast<Uint8>(255.0f * alpha)};
                faces.push_back(f);
            }
        }
    }
    // Far faces first, so the near ones cover them.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth < b.depth; });
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(faces.size() * 4);
    indices.reserve(faces.size() * 6);
    for (const Face& f : faces) {
        const int base = static_cast<int>(vertices.size());
        for (const SDL_FPoint& p : f.corners)
            vertices.push_back({p, f.colour, {0, 0}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    painter.Geometry(nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
    return true;
}

}  // namespace client
