#include "app/client/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Camera.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/Renderer.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace client {

std::optional<glm::vec3> ViewProjection::Project(const glm::vec3& world) const {
    const glm::vec4 c = worldToCamera * glm::vec4(world, 1.0f);
    if (c.z < nearPlane)
        return std::nullopt;
    const glm::vec2 screen = ToScreen(glm::vec3(c));
    return glm::vec3(screen, c.z);
}

namespace {

struct Face {
    std::array<glm::vec3, 4> corners;
    SDL_Color color;
    float depth;
    // Floor faces lie under everything else and are drawn first whatever their depth: a floor's
    // middle can be nearer than a wall at its far edge.
    bool ground = false;
};

SDL_Color Shade(const glm::vec4& rgba, float light) {
    auto ch = [&](float v) { return static_cast<Uint8>(std::clamp(v * light, 0.0f, 1.0f) * 255.0f); };
    return SDL_Color{ch(rgba.r), ch(rgba.g), ch(rgba.b),
                     static_cast<Uint8>(std::clamp(rgba.a, 0.0f, 1.0f) * 255)};
}

// Light from above and slightly from the camera's side: tops bright, sides darker.
float Light(const glm::vec3& normal) {
    const glm::vec3 sun = glm::normalize(glm::vec3(0.35f, 1.0f, -0.45f));
    return 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, sun));
}

void AddBox(std::vector<Face>& faces, const glm::mat4& model, const glm::vec3& center, const glm::vec3& size,
            const glm::vec4& color, const ViewProjection& cam, bool ground = false) {
    const glm::vec3 h = size * 0.5f;
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i) {
        glm::vec3 local =
            center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        p[i] = glm::vec3(model * glm::vec4(local, 1.0f));
    }
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    const glm::vec3 eye = glm::vec3(glm::inverse(cam.worldToCamera)[3]);
    for (const auto& f : kFaces) {
        const glm::vec3 a = p[f[0]], b = p[f[1]], c = p[f[2]];
        glm::vec3 normal = glm::cross(b - a, c - a);
        if (glm::length(normal) < 1e-8f)
            continue;
        normal = glm::normalize(normal);
        const glm::vec3 mid = (p[f[0]] + p[f[1]] + p[f[2]] + p[f[3]]) * 0.25f;
        const glm::vec3 boxCenter = glm::vec3(model * glm::vec4(center, 1.0f));
        if (glm::dot(normal, mid - boxCenter) < 0)
            normal = -normal;  // outward
        if (glm::dot(normal, eye - mid) <= 0)
            continue;  // facing away
        const glm::vec4 camMid = cam.worldToCamera * glm::vec4(mid, 1.0f);
        faces.push_back(
            {{p[f[0]], p[f[1]], p[f[2]], p[f[3]]}, Shade(color, Light(normal)), camMid.z, ground});
    }
}

}  // namespace

std::vector<glm::vec3> ClipToNearPlane(const std::vector<glm::vec3>& polygon, float nearPlane) {
    // One Sutherland-Hodgman pass: keep the corners in front of the plane, and where an edge
    // crosses it put a corner on the plane.
    std::vector<glm::vec3> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = polygon[i];
        const glm::vec3& b = polygon[(i + 1) % n];
        const bool aIn = a.z >= nearPlane, bIn = b.z >= nearPlane;
        if (aIn)
            out.push_back(a);
        if (aIn != bIn)
            out.push_back(a + (b - a) * ((nearPlane - a.z) / (b.z - a.z)));
    }
    return out.size() >= 3 ? out : std::vector<glm::vec3>{};
}

glm::vec2 ViewProjection::ToScreen(const glm::vec3& c) const {
    const float half = height * 0.5f;
    return {width * 0.5f + c.x / c.z * focal * half, half - c.y / c.z * focal * half};
}

namespace {

void DrawDisc(SDL_Renderer* r, const glm::vec2& c, float radius, SDL_Color color) {
    constexpr int kSegments = 24;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.push_back({{c.x, c.y}, color, {0, 0}});
    for (int i = 0; i <= kSegments; ++i) {
        const float a = static_cast<float>(i) / kSegments * 2.0f * engine::math::kPi;
        v.push_back({{c.x + std::cos(a) * radius, c.y + std::sin(a) * radius}, color, {0, 0}});
        if (i > 0)
            idx.insert(idx.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

}  // namespace

void WorldRenderer::Draw(SDL_Renderer* renderer, const engine::SceneManager& scenes, int width, int height) {
    // The player's camera (placed by the level's rig); without one, look down on the origin from
    // behind, as the levels do.
    const engine::Camera* cam = engine::Camera::Main();
    m_camera.width = static_cast<float>(width);
    m_camera.height = static_cast<float>(height);
    const float fieldOfView = cam ? cam->fieldOfView : 60.0f;
    m_camera.focal = 1.0f / std::tan(fieldOfView * 0.5f * engine::math::kDeg2Rad);
    const glm::vec3 eye = cam ? cam->transform().position() : glm::vec3(0, 18, -12.6f);
    const glm::quat look = cam ? cam->transform().rotation() : engine::math::Euler(55, 0, 0);
    m_camera.worldToCamera = glm::inverse(glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(look));

    std::vector<Face> faces;
    struct Disc {
        glm::vec2 center;
        float radius;
        SDL_Color color;
        float depth;
    };
    std::vector<Disc> discs;
    const glm::vec4 kStone{0.42f, 0.44f, 0.40f, 1.0f};
    const glm::vec4 kGround{0.30f, 0.36f, 0.26f, 1.0f};

    for (const engine::Renderer* r : scenes.FindObjectsOfType<engine::Renderer>()) {
        if (!r->isVisible())
            continue;
        const engine::Transform& t = r->gameObject().transform();
        if (r->shape == engine::RenderShape::Box || r->shape == engine::RenderShape::Quad) {
            AddBox(faces, t.localToWorldMatrix(), r->offset, r->size, r->color, m_camera);
        } else {
            const glm::vec3 world = t.TransformPoint(r->offset);
            auto p = m_camera.Project(world);
            if (!p)
                continue;
            const glm::vec3 s = t.lossyScale() * r->size;
            const float radius = std::max(s.x, s.z) * 0.5f / p->z * m_camera.focal * m_camera.height * 0.5f;
            discs.push_back({{p->x, p->y}, radius, Shade(r->color, 1.0f), p->z});
        }
    }
    // Level geometry without a Renderer is still seen: floors and walls.
    for (const engine::BoxCollider* box : scenes.FindObjectsOfType<engine::BoxCollider>()) {
        if (box->IsTrigger() || box->GetComponent<engine::Renderer>() != nullptr)
            continue;
        const auto& go = box->gameObject();
        const bool ground = go.layer() == engine::Layers::NameToLayer("Ground");
        AddBox(faces, go.transform().localToWorldMatrix(), box->center, box->size, ground ? kGround : kStone,
               m_camera, ground);
    }

    // Ground first (it is under everything), then far to near.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
        if (a.ground != b.ground)
            return a.ground;
        return a.depth > b.depth;
    });
    std::vector<glm::vec3> polygon;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const Face& f : faces) {
        // A face reaching behind the camera (the floor under a low camera) is cut at the near
        // plane, not dropped: the part in front of the camera is still seen.
        polygon.clear();
        for (const glm::vec3& corner : f.corners)
            polygon.push_back(glm::vec3(m_camera.worldToCamera * glm::vec4(corner, 1.0f)));
        const std::vector<glm::vec3> clipped = ClipToNearPlane(polygon, m_camera.nearPlane);
        if (clipped.empty())
            continue;
        vertices.clear();
        indices.clear();
        for (std::size_t i = 0; i < clipped.size(); ++i) {
            const glm::vec2 p = m_camera.ToScreen(clipped[i]);
            vertices.push_back({{p.x, p.y}, f.color, {0, 0}});
            if (i >= 2)
                indices.insert(indices.end(), {0, static_cast<int>(i) - 1, static_cast<int>(i)});
        }
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
    }
    // Effects while they play: a soft disc of their colour and start size.
    for (const engine::ParticleEffect* fx : scenes.FindObjectsOfType<engine::ParticleEffect>()) {
        if (!fx->isPlaying())
            continue;
        auto p = m_camera.Project(fx->transform().position());
        if (!p)
            continue;
        glm::vec4 c = fx->color;
        c.a *= 0.6f;
        const float radius = std::max(0.2f, fx->startSize) / p->z * m_camera.focal * m_camera.height * 0.5f;
        discs.push_back({{p->x, p->y}, radius, Shade(c, 1.0f), p->z});
    }
    std::sort(discs.begin(), discs.end(), [](const Disc& a, const Disc& b) { return a.depth > b.depth; });
    for (const Disc& d : discs)
        DrawDisc(renderer, d.center, d.radius, d.color);
}

}  // namespace client
