#include "app/client/GlWorld.h"

#include "app/client/GlProgram.h"
#include "app/client/SoldierGear.h"

#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Camera.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/Renderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "game/combat/Damageable.h"
#include "game/combat/SkinChanger.h"

namespace client {

CanvasFit FitCanvas(int windowWidth, int windowHeight) {
    // Match width or height, whichever keeps the whole portrait canvas inside the window.
    const float scale =
        std::min(static_cast<float>(windowWidth) / 1080.0f, static_cast<float>(windowHeight) / 1920.0f);
    CanvasFit fit;
    fit.width = std::max(1, std::min(windowWidth, static_cast<int>(std::lround(1080.0f * scale))));
    fit.height = std::max(1, std::min(windowHeight, static_cast<int>(std::lround(1920.0f * scale))));
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

namespace {

using Vertex = GlWorld::Vertex;
using Mesh = GlWorld::Mesh;

// ----- shaders: GLSL 3.30 core and GLSL ES 3.00 share everything below the version line -----

// Every mesh is drawn instanced: per instance its model matrix, normal matrix, colour and glow.
// One source, three programs: LIT (sun, shadow, ambient, rim), LIT with TEXTURED (the ground), and
// neither (bright or see-through things that take no light); all fogged towards the arena's edge.
constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aEmissive;
uniform mat4 uViewProjection;
// The sun's view straight to shadow-map texture coordinates and depth (0..1).
uniform mat4 uShadowTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec3 vWorld;
out vec4 vColor;
#ifdef LIT
// The light is worked out at the corners of the low-poly meshes; only the sun's shadow is looked
// up for every pixel. vShade is what reaches a point in shade, vSun what the sun adds.
out vec3 vShade;
out vec3 vSun;
out vec3 vLight;
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
#ifdef LIT
#ifdef TEXTURED
    // The ground faces the sky.
    vec3 n = vec3(0.0, 1.0, 0.0);
    vShade = aColor.rgb * uAmbient;
#else
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float facing = 1.0 - max(dot(n, normalize(uEye - world.xyz)), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vShade = aColor.rgb * (uAmbient * (0.6 + 0.4 * sky) + aEmissive + facing * facing * facing * 0.2);
#endif
    float sun = dot(n, uSunDirection);
    vSun = aColor.rgb * uSunColor * max(sun, 0.0);
    // The sun's view is orthographic: its coordinates interpolate exactly over a triangle, so
    // they (and the slope bias against acne) are worked out here, not for every pixel.
    vLight = (uShadowTexture * world).xyz;
    vLight.z -= max(0.0025 * (1.0 - sun), 0.0008);
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kWorldFragment = R"(
in vec3 vWorld;
in vec4 vColor;
#ifdef LIT
in vec3 vShade;
in vec3 vSun;
in vec3 vLight;
uniform highp sampler2DShadow uShadowMap;
#endif
#ifdef TEXTURED
uniform sampler2D uGround;
#endif
uniform vec3 uFogColor;
uniform vec3 uFogCentre;
uniform vec2 uFogRange;
out vec4 fragColor;

void main() {
#ifdef LIT
    // A linear-filtered depth comparison: four taps blended in one fetch, soft enough edges. Past
    // the map's edge the border of the map (kept clear) reads as sunlit.
    vec3 colour = vShade + vSun * texture(uShadowMap, vLight);
#else
    vec3 colour = vColor.rgb;
#endif
#ifdef TEXTURED
    colour *= texture(uGround, vWorld.xz * 0.125).rgb;
#endif
    float edge = clamp((length(vWorld.xz - uFogCentre.xz) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(colour, uFogColor, edge * 0.7), vColor.a);
}
)";

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// The world's smaller frame scaled up into the canvas: one rectangle over the whole viewport,
// its corners made from the vertex number, read with the filter its scale calls for. Flat on the
// screen, its coordinates need no perspective correction, which a software rasteriser would do
// per pixel.
constexpr const char* kUpscaleVertex = R"(
noperspective out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUpscaleFragment = R"(
uniform sampler2D uWorld;
noperspective in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uWorld, vUv).rgb, 1.0);
}
)";

// ----- meshes built at start-up (unit sized, centred on the origin) -----

void AddTriangle(std::vector<Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    if (glm::dot(n, a + b + c) < 0.0f)
        n = -n;  // the meshes are convex round their centre: outwards
    out.push_back({a, n});
    out.push_back({b, n});
    out.push_back({c, n});
}

std::vector<Vertex> BoxMesh() {
    std::vector<Vertex> v;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            const glm::vec3 u = axes[(axis + 1) % 3] * 0.5f, w = axes[(axis + 2) % 3] * 0.5f;
            const glm::vec3 c = n * 0.5f;
            const glm::vec3 p0 = c - u - w, p1 = c + u - w, p2 = c + u + w, p3 = c - u + w;
            for (const glm::vec3& p : {p0, p1, p2, p0, p2, p3})
                v.push_back({p, n});
        }
    }
    return v;
}

// Low-poly: a few rings, smooth normals.
std::vector<Vertex> SphereMesh(int rings, int segments) {
    std::vector<Vertex> v;
    auto at = [rings, segments](int ring, int seg) {
        const float theta = engine::math::kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2.0f * engine::math::kPi * static_cast<float>(seg) / static_cast<float>(segments);
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) *
               0.5f;
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            for (const glm::vec3& p : {a, b, c, a, c, d})
                v.push_back({p, glm::normalize(p)});
        }
    }
    return v;
}

// Sides of the round flat things (cylinders and discs).
constexpr int kRoundSides = 14;

// A flat disc facing up, at the top of the unit cylinder: what lies on the ground and is only ever
// seen from above (a figure's shadow blob) needs no sides or underside.
std::vector<Vertex> DiscMesh() {
    std::vector<Vertex> v;
    const glm::vec3 up{0, 1, 0}, top{0, 0.5f, 0};
    for (int i = 0; i < kRoundSides; ++i) {
        const float a0 = 2.0f * engine::math::kPi * static_cast<float>(i) / kRoundSides;
        const float a1 = 2.0f * engine::math::kPi * static_cast<float>(i + 1) / kRoundSides;
        v.insert(v.end(), {{top, up},
                           {top + glm::vec3(std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f), up},
                           {top + glm::vec3(std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f), up}});
    }
    return v;
}

// Unit height and diameter: the sides, the disc on top and the same disc turned under.
std::vector<Vertex> CylinderMesh() {
    std::vector<Vertex> v;
    for (int i = 0; i < kRoundSides; ++i) {
        const float a0 = 2.0f * engine::math::kPi * static_cast<float>(i) / kRoundSides;
        const float a1 = 2.0f * engine::math::kPi * static_cast<float>(i + 1) / kRoundSides;
        const glm::vec3 p0{std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f},
            p1{std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f};
        const glm::vec3 up{0, 0.5f, 0};
        const glm::vec3 n0 = glm::normalize(p0), n1 = glm::normalize(p1);
        v.insert(v.end(),
                 {{p0 - up, n0}, {p1 - up, n1}, {p1 + up, n1}, {p0 - up, n0}, {p1 + up, n1}, {p0 + up, n0}});
    }
    const std::vector<Vertex> top = DiscMesh();
    v.insert(v.end(), top.begin(), top.end());
    // The same disc mirrored through the middle faces down (Upload winds it outwards again).
    for (const Vertex& corner : top)
        v.push_back({{corner.position.x, -corner.position.y, corner.position.z}, -corner.normal});
    return v;
}

std::vector<Vertex> GemMesh() {
    // An octahedron, faceted.
    std::vector<Vertex> v;
    const glm::vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    const glm::vec3 ring[4] = {{0.35f, 0, 0}, {0, 0, 0.35f}, {-0.35f, 0, 0}, {0, 0, -0.35f}};
    for (int i = 0; i < 4; ++i) {
        AddTriangle(v, top, ring[(i + 1) % 4], ring[i]);
        AddTriangle(v, bottom, ring[i], ring[(i + 1) % 4]);
    }
    return v;
}

// A tile of grass: speckled blades over soft patches, and a faint stone seam every tile so
// movement over the ground reads.
std::vector<std::uint8_t> GroundPixels(int size) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
    std::uint32_t seed = 0x2545f491u;
    auto rnd = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed & 0xffff) / 65535.0f;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) / size * 2.0f * engine::math::kPi;
            const float fy = static_cast<float>(y) / size * 2.0f * engine::math::kPi;
            // Patches that wrap with the tile.
            const float patch =
                0.5f + 0.25f * std::sin(fx * 2.0f + std::cos(fy * 3.0f)) + 0.25f * std::sin(fy * 2.0f);
            float light = 0.82f + 0.3f * patch + (rnd() - 0.5f) * 0.22f;
            const bool seam = x % (size / 2) < 2 || y % (size / 2) < 2;
            glm::vec3 c = glm::vec3(light, light * 1.02f, light * 0.95f);
            if (seam)
                c *= 0.78f;
            if (rnd() > 0.985f)
                c = glm::vec3(1.25f, 1.2f, 0.7f);  // small dry flowers
            const std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
            px[i + 0] = static_cast<std::uint8_t>(std::clamp(c.r * 235.0f, 0.0f, 255.0f));
            px[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g * 235.0f, 0.0f, 255.0f));
            px[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b * 235.0f, 0.0f, 255.0f));
            px[i + 3] = 255;
        }
    }
    return px;
}

// ----- the characters -----

enum class Kind { None, Soldier, Stupid, Fast, Giant, Poison, Explosion, SoldierZombie };

Kind KindOfName(std::string_view name) {
    // Zombie names first: "SoldierZombie" also starts with "Soldier".
    static constexpr std::pair<std::string_view, Kind> kNames[] = {{"StupidZombie", Kind::Stupid},
                                                                   {"AccelerationZombie", Kind::Fast},
                                                                   {"GiantZombie", Kind::Giant},
                                                                   {"PoisonZombie", Kind::Poison},
                                                                   {"ExplosionZombie", Kind::Explosion},
                                                                   {"SoldierZombie", Kind::SoldierZombie},
                                                                   {"Soldier", Kind::Soldier}};
    for (const auto& [prefix, kind] : kNames) {
        if (name.substr(0, prefix.size()) == prefix)
            return kind;
    }
    return Kind::None;
}

enum class Limb { None, LeftArm, RightArm, LeftLeg, RightLeg };

struct Part {
    int mesh;  // 0 box, 1 sphere, 2 cylinder
    glm::vec3 centre;
    glm::vec3 size;
    int colour;  // into Look::colours
    Limb limb = Limb::None;
    bool upper = true;  // leans with the body
    float glow = 0.0f;
    std::optional<glm::vec3> own = std::nullopt;  // its own colour instead of one of the look's
};

struct Look {
    std::array<glm::vec3, 4> colours;  // skin, shirt, trousers, accent
    float lean = 0.0f;                 // radians forward at the hips
    float width = 1.0f;                // across the shoulders
    bool armsForward = true;
    std::vector<Part> extras;
};

constexpr float kHip = 0.82f, kShoulder = 1.42f;

// Legs, body, head and arms of an upright figure 1.8 m tall, feet at 0, facing +z.
std::vector<Part> BodyParts(float width) {
    return {
        {0, {-0.13f, 0.41f, 0}, {0.2f, 0.82f, 0.24f}, 2, Limb::LeftLeg, false},
        {0, {0.13f, 0.41f, 0}, {0.2f, 0.82f, 0.24f}, 2, Limb::RightLeg, false},
        {0, {0, 1.12f, 0}, {0.56f * width, 0.64f, 0.32f}, 1},
        {0, {0, 1.62f, 0.02f}, {0.34f, 0.34f, 0.34f}, 0},
        {0, {-0.37f * width, 1.14f, 0}, {0.16f, 0.6f, 0.18f}, 0, Limb::LeftArm},
        {0, {0.37f * width, 1.14f, 0}, {0.16f, 0.6f, 0.18f}, 0, Limb::RightArm},
    };
}

const Look& LookOf(Kind kind) {
    static const std::array<Look, 8> kLooks = [] {
        std::array<Look, 8> l{};
        // The soldier: upright, bright blue; what he wears comes from his equipment (SoldierGear).
        l[static_cast<int>(Kind::Soldier)] = {{glm::vec3(0.96f, 0.76f, 0.6f), glm::vec3(0.12f, 0.42f, 1.0f),
                                               glm::vec3(0.1f, 0.16f, 0.38f), kBareCapColour},
                                              0.0f,
                                              1.0f,
                                              false,
                                              {}};
        // The common zombie: hunched, grey-green skin, a torn brown shirt.
        l[static_cast<int>(Kind::Stupid)] = {{glm::vec3(0.5f, 0.63f, 0.57f), glm::vec3(0.42f, 0.36f, 0.3f),
                                              glm::vec3(0.28f, 0.3f, 0.33f), glm::vec3(0.3f, 0.3f, 0.3f)},
                                             0.3f,
                                             1.0f,
                                             true,
                                             {}};
        // The fast one: lean, pale, leaning far forward, a dark red vest.
        l[static_cast<int>(Kind::Fast)] = {{glm::vec3(0.66f, 0.68f, 0.62f), glm::vec3(0.58f, 0.14f, 0.16f),
                                            glm::vec3(0.22f, 0.22f, 0.24f), glm::vec3(0.3f, 0.3f, 0.3f)},
                                           0.6f,
                                           0.78f,
                                           true,
                                           {}};
        // The giant: brute shoulders, a hump, dusky skin (its size comes from its body).
        l[static_cast<int>(Kind::Giant)] = {
            {glm::vec3(0.52f, 0.44f, 0.4f), glm::vec3(0.3f, 0.26f, 0.24f), glm::vec3(0.22f, 0.2f, 0.2f),
             glm::vec3(0.42f, 0.36f, 0.32f)},
            0.35f,
            1.3f,
            true,
            {{1, {0, 1.45f, -0.12f}, {0.7f, 0.45f, 0.5f}, 3},
             {1, {-0.5f, 0.84f, 0.36f}, {0.3f, 0.3f, 0.3f}, 0, Limb::LeftArm},
             {1, {0.5f, 0.84f, 0.36f}, {0.3f, 0.3f, 0.3f}, 0, Limb::RightArm}}};
        // The poison zombie: sickly green that glows, a tank of bile on its back.
        l[static_cast<int>(Kind::Poison)] = {
            {glm::vec3(0.42f, 0.82f, 0.24f), glm::vec3(0.22f, 0.4f, 0.16f), glm::vec3(0.2f, 0.26f, 0.18f),
             glm::vec3(0.5f, 1.0f, 0.2f)},
            0.3f,
            1.0f,
            true,
            {{2, {0, 1.18f, -0.26f}, {0.3f, 0.5f, 0.3f}, 3, Limb::None, true, 0.8f}}};
        // The explosion zombie: swollen, blotchy pink flesh in a rust-red rag, a glowing orange
        // core (the soldier zombie owns the khaki and olive).
        l[static_cast<int>(Kind::Explosion)] = {
            {glm::vec3(0.8f, 0.54f, 0.5f), glm::vec3(0.52f, 0.26f, 0.18f), glm::vec3(0.34f, 0.24f, 0.22f),
             glm::vec3(1.0f, 0.5f, 0.08f)},
            0.15f,
            1.2f,
            true,
            {{1, {0, 1.05f, 0.12f}, {0.8f, 0.78f, 0.7f}, 0},
             {1, {0, 1.08f, 0.36f}, {0.34f, 0.34f, 0.34f}, 3, Limb::None, true, 1.0f}}};
        // The soldier zombie: khaki uniform, helmet, holding its gun.
        l[static_cast<int>(Kind::SoldierZombie)] = {
            {glm::vec3(0.5f, 0.6f, 0.46f), glm::vec3(0.4f, 0.42f, 0.28f), glm::vec3(0.3f, 0.32f, 0.22f),
             glm::vec3(0.26f, 0.3f, 0.2f)},
            0.2f,
            1.05f,
            false,
            {{0, {0, 1.82f, 0.02f}, {0.4f, 0.12f, 0.42f}, 3}}};
        return l;
    }();
    return kLooks[static_cast<int>(kind)];
}

struct Item {
    const Mesh* mesh;
    glm::mat4 model;
    glm::vec4 color;
    float emissive = 0.0f;
    bool textured = false;
    bool shadow = true;
    bool unlit = false;
};

glm::mat4 RotateAbout(const glm::vec3& pivot, float angle, const glm::vec3& axis) {
    return glm::translate(glm::mat4(1.0f), pivot) * glm::rotate(glm::mat4(1.0f), angle, axis) *
           glm::translate(glm::mat4(1.0f), -pivot);
}

}  // namespace

// What each instance carries, in the order of the world shaders' attributes 2..10.
struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    float emissive;
};
constexpr GLuint kInstanceFirstAttribute = 2, kInstanceLastAttribute = 10;

// The identity placement for corners already in the world: the shaders' model and normal
// matrix attributes, read as constants while their arrays are off.
void UseWorldPlacement() {
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(2 + c, c == 0, c == 1, c == 2, c == 3);
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib3f(6 + c, c == 0, c == 1, c == 2);
}

GlWorld::~GlWorld() {
    for (Mesh* m : m_meshes) {
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
        glDeleteVertexArrays(1, &m->vao);
    }
    const GLuint textures[] = {m_frameColor, m_frameDepth, m_worldColor, m_worldDepth, m_groundTexture};
    glDeleteTextures(5, textures);
    glDeleteFramebuffers(1, &m_frameFbo);
    glDeleteFramebuffers(1, &m_worldFbo);
    for (const ShadowMap& map : m_shadows) {
        glDeleteTextures(1, &map.depth);
        glDeleteFramebuffers(1, &map.fbo);
    }
    glDeleteVertexArrays(1, &m_upscaleVao);
    for (const StreamBuffer* b : {&m_instanceVbo, &m_mergedVbo, &m_mergedIbo})
        glDeleteBuffers(1, &b->id);
    glDeleteVertexArrays(1, &m_mergedVao);
    for (unsigned program : {m_litProgram, m_groundProgram, m_unlitProgram, m_depthProgram, m_upscaleProgram})
        glDeleteProgram(program);
}

Mesh GlWorld::Upload(const std::vector<Vertex>& given, bool instanced) {
    // Every triangle wound counter-clockwise seen from outside (where its normals point), so the
    // back faces of closed meshes can be culled. Triangles without area (a sphere's at its poles)
    // cover no pixel but cost a triangle set-up: they are left out.
    std::vector<Vertex> vertices;
    vertices.reserve(given.size());
    for (std::size_t i = 0; i + 2 < given.size(); i += 3) {
        const glm::vec3 a = given[i].position, b = given[i + 1].position, c = given[i + 2].position;
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) <= 1e-6f)
            continue;
        const glm::vec3 n = given[i].normal + given[i + 1].normal + given[i + 2].normal;
        if (glm::dot(face, n) < 0.0f)
            vertices.insert(vertices.end(), {given[i], given[i + 2], given[i + 1]});
        else
            vertices.insert(vertices.end(), {given[i], given[i + 1], given[i + 2]});
    }
    // Corners that triangles share go once through the vertex shader: the software rasteriser
    // shades the vertices of every figure's parts on one thread, and a sphere's corners are each
    // in six triangles.
    std::vector<Vertex> corners;
    std::vector<std::uint16_t> indices;
    indices.reserve(vertices.size());
    for (const Vertex& v : vertices) {
        std::size_t at = 0;
        while (at < corners.size() && (corners[at].position != v.position || corners[at].normal != v.normal))
            ++at;
        if (at == corners.size())
            corners.push_back(v);
        indices.push_back(static_cast<std::uint16_t>(at));
    }
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vertex)), corners.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    for (GLuint a = kInstanceFirstAttribute; instanced && a <= kInstanceLastAttribute; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.count = static_cast<int>(indices.size());
    m.corners = std::move(corners);
    m.indices = std::move(indices);
    return m;
}

namespace {
constexpr int kShadowSize = 1024;
constexpr int kMaxWorldWidth = 540;
}  // namespace

void GlWorld::PointInstances(const Mesh& mesh, std::size_t first) const {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo.id);
    const auto at = [first](std::size_t offset) {
        return reinterpret_cast<const void*>(first * sizeof(Instance) + offset);
    };
    constexpr GLsizei stride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emissive)));
}

bool GlWorld::Init(std::string& error) {
    m_litProgram = LinkProgram(kWorldVertex, kWorldFragment, error, "#define LIT\n");
    if (!m_litProgram)
        return false;
    m_groundProgram = LinkProgram(kWorldVertex, kWorldFragment, error, "#define LIT\n#define TEXTURED\n");
    if (!m_groundProgram)
        return false;
    m_unlitProgram = LinkProgram(kWorldVertex, kWorldFragment, error);
    if (!m_unlitProgram)
        return false;
    m_depthProgram = LinkProgram(kDepthVertex, kDepthFragment, error);
    if (!m_depthProgram)
        return false;
    m_upscaleProgram = LinkProgram(kUpscaleVertex, kUpscaleFragment, error);
    if (!m_upscaleProgram)
        return false;
    glGenVertexArrays(1, &m_upscaleVao);
    glGenBuffers(1, &m_instanceVbo.id);
    glGenVertexArrays(1, &m_mergedVao);
    glGenBuffers(1, &m_mergedVbo.id);
    glGenBuffers(1, &m_mergedIbo.id);
    glBindVertexArray(m_mergedVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_mergedVbo.id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_mergedIbo.id);
    {
        const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        constexpr GLsizei stride = sizeof(MergedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, normal)));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, color)));
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, emissive)));
    }
    glBindVertexArray(0);
    m_box = Upload(BoxMesh());
    m_sphere = Upload(SphereMesh(6, 10));
    m_figureSphere = Upload(SphereMesh(4, 8));
    m_cylinder = Upload(CylinderMesh());
    m_gem = Upload(GemMesh());
    m_disc = Upload(DiscMesh());
    m_meshes = {&m_box, &m_sphere, &m_figureSphere, &m_cylinder, &m_gem, &m_disc};

    constexpr int kGround = 256;
    const std::vector<std::uint8_t> ground = GroundPixels(kGround);
    glGenTextures(1, &m_groundTexture);
    glBindTexture(GL_TEXTURE_2D, m_groundTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kGround, kGround, 0, GL_RGBA, GL_UNSIGNED_BYTE, ground.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    for (ShadowMap& map : m_shadows) {
        glGenTextures(1, &map.depth);
        glBindTexture(GL_TEXTURE_2D, map.depth);
        // Float depth here and in the world's frame: the software rasteriser tests and reads it
        // without converting from 24-bit integers, a few per cent of a frame.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &map.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.depth, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the shadow map cannot be drawn into";
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

namespace {
// Sizes a colour + depth target, making its objects on first use; nothing is done when the size
// is unchanged. Only the world's colour is ever sampled, with the filter its scale calls for
// (ResolveWorld); until then it reads plain texels.
void SizeTarget(GLuint& fbo, GLuint& color, GLuint& depth, int& width, int& height, int w, int h) {
    if (w == width && h == height && fbo)
        return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &color);
        glGenTextures(1, &depth);
    }
    width = w;
    height = h;
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Scaled smoothly, the outermost rows would otherwise blend in the opposite edge's.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
}
}  // namespace

void GlWorld::ResizeFrame(int w, int h) {
    if (m_toWindow) {
        m_frameW = w;
        m_frameH = h;
        return;
    }
    SizeTarget(m_frameFbo, m_frameColor, m_frameDepth, m_frameW, m_frameH, w, h);
}

// The world's frame is scaled up to the canvas; how it is filtered is chosen as it is drawn there.
void GlWorld::ResizeWorld(int w, int h) {
    SizeTarget(m_worldFbo, m_worldColor, m_worldDepth, m_worldW, m_worldH, w, h);
}

void GlWorld::BeginFrame(int windowWidth, int windowHeight) {
    m_worldPending = false;
    ResizeFrame(std::max(1, windowWidth), std::max(1, windowHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    glViewport(0, 0, m_frameW, m_frameH);
    // Only the bands round the canvas show the backdrop: the canvas itself is covered by the
    // world (or the interface's own backdrop), so clearing it too would fill every pixel twice.
    const CanvasFit fit = FitCanvas(m_frameW, m_frameH);
    glClearColor(24 / 255.0f, 28 / 255.0f, 34 / 255.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    const int canvasBottom = m_frameH - fit.y - fit.height;
    const std::array<std::array<int, 4>, 4> bands = {
        {{0, 0, fit.x, m_frameH},
         {fit.x + fit.width, 0, m_frameW - fit.x - fit.width, m_frameH},
         {fit.x, 0, fit.width, canvasBottom},
         {fit.x, canvasBottom + fit.height, fit.width, fit.y}}};
    for (const auto& [x, y, w, h] : bands) {
        if (w <= 0 || h <= 0)
            continue;
        glScissor(x, y, w, h);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlWorld::DrawWorld(const engine::SceneManager& scenes, const CanvasFit& fit, float seconds) {
    // The player's camera (placed by the level's rig); without one, look down on the origin from
    // behind, as the levels do.
    const engine::Camera* cam = engine::Camera::Main();
    m_camera.width = static_cast<float>(fit.width);
    m_camera.height = static_cast<float>(fit.height);
    const float fieldOfView = cam ? cam->fieldOfView : 60.0f;
    m_camera.focal = 1.0f / std::tan(fieldOfView * 0.5f * engine::math::kDeg2Rad);
    const glm::vec3 eye = cam ? cam->transform().position() : glm::vec3(0, 18, -12.6f);
    const glm::quat look = cam ? cam->transform().rotation() : engine::math::Euler(55, 0, 0);
    m_camera.worldToCamera = glm::inverse(glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(look));
    const float nearClip = cam ? std::max(0.05f, cam->nearClip) : 0.3f;
    const float farClip = cam ? std::max(nearClip + 1.0f, cam->farClip) : 500.0f;
    m_camera.nearPlane = nearClip;

    // The engine's camera looks along +z; OpenGL's eye space looks along -z.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * m_camera.worldToCamera;
    const glm::mat4 projection =
        glm::perspective(fieldOfView * engine::math::kDeg2Rad,
                         m_camera.width / std::max(1.0f, m_camera.height), nearClip, farClip);
    const glm::mat4 viewProjection = projection * view;

    // Where the camera looks at the ground: the middle of the shadow map and of the fog.
    const glm::vec3 forward = look * glm::vec3(0, 0, 1);
    glm::vec3 target = eye + forward * 20.0f;
    if (forward.y < -0.05f)
        target = eye + forward * (-eye.y / forward.y);

    std::vector<Item> opaque, glowing, blobs;
    opaque.reserve(512);
    const int groundLayer = engine::Layers::NameToLayer("Ground");

    // The arena: colliders without a Renderer are the floor, walls and obstacles.
    glm::vec3 arenaMin(1e9f), arenaMax(-1e9f);
    for (const engine::BoxCollider* box : scenes.FindObjectsOfType<engine::BoxCollider>()) {
        if (box->IsTrigger() || box->GetComponent<engine::Renderer>() != nullptr)
            continue;
        const auto& go = box->gameObject();
        const glm::mat4 model = go.transform().localToWorldMatrix() *
                                glm::translate(glm::mat4(1.0f), box->center) *
                                glm::scale(glm::mat4(1.0f), box->size);
        const bool ground = go.layer() == groundLayer;
        Item item{&m_box, model, glm::vec4(0.47f, 0.52f, 0.33f, 1.0f)};
        if (ground) {
            item.textured = true;
            const glm::vec3 c = glm::vec3(model[3]);
            const glm::vec3 half =
                glm::abs(glm::vec3(model[0])) * 0.5f + glm::abs(glm::vec3(model[2])) * 0.5f;
            arenaMin = glm::min(arenaMin, c - half);
            arenaMax = glm::max(arenaMax, c + half);
        } else {
            // Low wide blocks are crates, tall ones stone walls.
            const glm::vec3 s =
                glm::abs(glm::vec3(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                   glm::length(glm::vec3(model[2]))));
            const bool crate = s.y <= 2.0f && std::max(s.x, s.z) <= 3.0f;
            item.color = crate ? glm::vec4(0.62f, 0.44f, 0.26f, 1.0f) : glm::vec4(0.56f, 0.56f, 0.6f, 1.0f);
        }
        opaque.push_back(item);
    }

    // The land goes on past the arena's floor, under the fog, so no bare backdrop shows at the edge.
    if (arenaMax.x > arenaMin.x) {
        const glm::vec3 c = (arenaMin + arenaMax) * 0.5f;
        Item land{&m_box,
                  glm::translate(glm::mat4(1.0f), glm::vec3(c.x, arenaMin.y - 0.6f, c.z)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(400.0f, 1.0f, 400.0f)),
                  glm::vec4(0.36f, 0.42f, 0.27f, 1.0f)};
        land.textured = true;
        opaque.push_back(land);
    }

    for (const engine::Renderer* r : scenes.FindObjectsOfType<engine::Renderer>()) {
        if (!r->isVisible())
            continue;
        const engine::GameObject& go = r->gameObject();
        const engine::Transform& t = go.transform();
        Kind kind = KindOfName(go.Name());
        const engine::GameObject* root = &go;
        if (kind == Kind::None && go.Name() == "Body" && t.parent() != nullptr) {
            root = &t.parent()->gameObject();
            kind = KindOfName(root->Name());
        }
        if (kind != Kind::None && r->shape == engine::RenderShape::Capsule) {
            const Look& lk = LookOf(kind);
            const engine::Animator* animator = root->GetComponent<engine::Animator>();
            const std::string state = animator ? animator->currentStateName() : std::string();
            const bool dying = state.rfind("Die", 0) == 0;
            const bool attacking = state == "Attack";
            const bool walking =
                state == "Walk" || state == "Crawl" || (kind == Kind::Soldier && state != "Win" && !dying);
            const float phaseOffset = static_cast<float>(go.InstanceId() % 97) * 0.37f;
            const float rate = kind == Kind::Fast ? 2.6f : kind == Kind::Giant ? 0.9f : 1.6f;
            const float phase = seconds * rate * 2.0f * engine::math::kPi + phaseOffset;
            const float swing = walking ? std::sin(phase) * 0.55f : 0.0f;
            // A body just hit flashes white for a moment.
            const game::Damageable* hurt = root->GetComponent<game::Damageable>();
            const float flash =
                hurt && hurt->isBlink && hurt->immunedTime > hurt->immuned - 0.12f ? 1.0f : 0.0f;
            const float progress = animator ? std::clamp(animator->normalizedTime(), 0.0f, 1.0f) : 0.0f;
            // The figure's frame: feet on the capsule's bottom, 1.8 m tall, as wide as the body.
            const glm::vec3 size = r->size;
            const glm::mat4 frame =
                t.localToWorldMatrix() *
                glm::translate(glm::mat4(1.0f), r->offset - glm::vec3(0, size.y * 0.5f, 0)) *
                glm::scale(glm::mat4(1.0f), glm::vec3(size.x / 0.85f, size.y / 1.8f, size.z / 0.85f));
            glm::mat4 pose(1.0f);
            if (dying)  // falls backwards over its heels
                pose = RotateAbout({0, 0, 0}, -std::min(1.0f, progress * 2.5f) * 1.45f, {1, 0, 0});
            const float lean = lk.lean + (attacking ? 0.25f * std::sin(seconds * 9.0f) : 0.0f);
            const glm::mat4 hunch = RotateAbout({0, kHip, 0}, lean, {1, 0, 0});
            std::vector<Part> parts = BodyParts(lk.width);
            parts.insert(parts.end(), lk.extras.begin(), lk.extras.end());
            if (kind == Kind::Soldier) {
                if (const auto* look = root->GetComponent<game::PlayerSkinChanger>()) {
                    for (const GearPiece& piece : SoldierGear(*look, EquippedColour)) {
                        const Limb limb = piece.leg < 0   ? Limb::LeftLeg
                                          : piece.leg > 0 ? Limb::RightLeg
                                                          : Limb::None;
                        parts.push_back(
                            {0, piece.centre, piece.size, 0, limb, piece.leg == 0, 0.0f, piece.colour});
                    }
                }
            }
            for (const Part& p : parts) {
                glm::mat4 limb(1.0f);
                switch (p.limb) {
                    case Limb::LeftLeg:
                    case Limb::RightLeg:
                        limb = RotateAbout({0, kHip, 0}, p.limb == Limb::LeftLeg ? swing : -swing, {1, 0, 0});
                        break;
                    case Limb::LeftArm:
                    case Limb::RightArm: {
                        const float side = p.limb == Limb::LeftArm ? 1.0f : -1.0f;
                        float angle = -side * swing * 0.8f;
                        if (lk.armsForward)
                            angle = -1.35f + side * swing * 0.25f;
                        if (kind == Kind::Soldier || kind == Kind::SoldierZombie)
                            angle = p.limb == Limb::RightArm ? -1.45f : -1.1f;  // holds the gun
                        if (attacking)
                            angle = -1.6f + std::sin(seconds * 9.0f + side) * 0.5f;
                        limb = RotateAbout({0, kShoulder, 0}, angle, {1, 0, 0});
                        break;
                    }
                    default:
                        break;
                }
                const glm::mat4 upper = p.upper ? hunch : glm::mat4(1.0f);
                const glm::mat4 model = frame * pose * upper * limb *
                                        glm::translate(glm::mat4(1.0f), p.centre) *
                                        glm::scale(glm::mat4(1.0f), p.size);
                const Mesh* mesh = p.mesh == 0 ? &m_box : p.mesh == 1 ? &m_figureSphere : &m_cylinder;
                float glow = p.glow;
                if (kind == Kind::Explosion && p.glow > 0.0f)
                    glow = 0.6f + 0.6f * (0.5f + 0.5f * std::sin(seconds * 7.0f));  // pulses before it bursts
                Item item{mesh, model,
                          glm::vec4(p.own.value_or(lk.colours[static_cast<std::size_t>(p.colour)]), 1.0f),
                          glow};
                if (kind == Kind::Poison && p.colour == 0)
                    item.emissive = 0.25f;
                if (flash > 0.0f) {
                    item.color = glm::vec4(glm::mix(glm::vec3(item.color), glm::vec3(1.0f), 0.75f), 1.0f);
                    item.emissive = std::max(item.emissive, 0.6f);
                }
                opaque.push_back(item);
            }
            // A soft shadow blob under every figure, so it stands on the ground even in shade: a
            // flat disc seen from above only (its underside would darken the same pixels again).
            const glm::vec3 feet = glm::vec3(frame * glm::vec4(0, 0, 0, 1));
            const float radius = std::max(size.x, size.z) * 1.1f;
            blobs.push_back({&m_disc,
                             glm::translate(glm::mat4(1.0f), glm::vec3(feet.x, 0.03f, feet.z)) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(radius, 0.01f, radius)),
                             glm::vec4(0.0f, 0.0f, 0.0f, 0.48f), 0.0f, false, false, true});
            continue;
        }

        const glm::mat4 model = t.localToWorldMatrix() * glm::translate(glm::mat4(1.0f), r->offset);
        const std::string& name = go.Name();
        const bool coin = name.rfind("Coin", 0) == 0 || name.rfind("Gold", 0) == 0;
        const bool gem = name.rfind("Gem", 0) == 0;
        if (coin || gem) {
            // Pickups spin and bob over the ground.
            const float spin = seconds * 3.0f + static_cast<float>(go.InstanceId() % 13);
            const glm::mat4 bob =
                glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.35f + 0.12f * std::sin(spin * 1.3f), 0));
            if (coin) {
                const glm::mat4 m =
                    model * bob * glm::rotate(glm::mat4(1.0f), spin, glm::vec3(0, 1, 0)) *
                    glm::rotate(glm::mat4(1.0f), engine::math::kPi * 0.5f, glm::vec3(1, 0, 0)) *
                    glm::scale(glm::mat4(1.0f), r->size * glm::vec3(1.0f, 0.18f, 1.0f));
                opaque.push_back({&m_cylinder, m, glm::vec4(1.0f, 0.78f, 0.12f, 1.0f), 0.35f});
            } else {
                const glm::mat4 m = model * bob * glm::rotate(glm::mat4(1.0f), spin, glm::vec3(0, 1, 0)) *
                                    glm::scale(glm::mat4(1.0f), r->size * glm::vec3(1.0f, 1.4f, 1.0f));
                opaque.push_back({&m_gem, m, glm::vec4(0.78f, 0.3f, 1.0f, 1.0f), 0.45f});
            }
            continue;
        }
        const Mesh* mesh = &m_box;
        switch (r->shape) {
            case engine::RenderShape::Sphere:
            case engine::RenderShape::Capsule:
                mesh = &m_sphere;
                break;
            case engine::RenderShape::Cylinder:
                mesh = &m_cylinder;
                break;
            default:
                break;
        }
        const glm::mat4 m = model * glm::scale(glm::mat4(1.0f), r->size);
        // Small fast things (bullets, bolts) and see-through ones glow rather than take light.
        const float extent = std::max({r->size.x, r->size.y, r->size.z});
        if (r->color.a < 0.99f) {
            glowing.push_back({mesh, m, r->color, 0.0f, false, false, true});
        } else if (r->shape == engine::RenderShape::Sphere && extent <= 0.4f) {
            opaque.push_back({mesh, m, r->color, 0.0f, false, false, true});
        } else {
            opaque.push_back({mesh, m, r->color, 0.15f});
        }
    }

    // Effects while they play: a burst that swells and fades.
    for (const engine::ParticleEffect* fx : scenes.FindObjectsOfType<engine::ParticleEffect>()) {
        if (!fx->isPlaying())
            continue;
        const float life = std::max(0.05f, fx->duration + fx->startLifetime);
        const float k =
            fx->loop ? 0.5f + 0.5f * std::sin(seconds * 5.0f) : std::clamp(fx->time() / life, 0.0f, 1.0f);
        const float size = std::max(0.2f, fx->startSize) * (0.6f + 0.8f * k);
        glm::vec4 c = fx->color;
        c.a *= 0.75f * (1.0f - 0.6f * k);
        glowing.push_back({&m_sphere,
                           glm::translate(glm::mat4(1.0f), fx->transform().position()) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(size)),
                           c, 0.0f, false, false, true});
        if (fx->startSize >= 1.0f && !fx->loop) {
            // Big bursts (explosions) throw a flat ring over the ground as well.
            glm::vec3 p = fx->transform().position();
            glowing.push_back({&m_cylinder,
                               glm::translate(glm::mat4(1.0f), glm::vec3(p.x, 0.08f, p.z)) *
                                   glm::scale(glm::mat4(1.0f), glm::vec3(size * 2.2f, 0.02f, size * 2.2f)),
                               glm::vec4(1.0f, 0.85f, 0.5f, 0.35f * (1.0f - k)), 0.0f, false, false, true});
        }
    }
    // Lines (lasers, lightning): a bright chain of thin boxes, jagged when it is long.
    for (const engine::LineRenderer* line : scenes.FindObjectsOfType<engine::LineRenderer>()) {
        if (!line->isActiveAndEnabled())
            continue;
        const std::vector<glm::vec3> points = line->WorldPositions();
        for (std::size_t i = 1; i < points.size(); ++i) {
            const glm::vec3 a = points[i - 1], b = points[i];
            const glm::vec3 d = b - a;
            const float len = glm::length(d);
            if (len < 1e-3f)
                continue;
            const glm::vec3 dir = d / len;
            const glm::vec3 up = std::abs(dir.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 x = glm::normalize(glm::cross(up, dir));
            const glm::vec3 y = glm::cross(dir, x);
            glm::mat4 basis(1.0f);
            basis[0] = glm::vec4(x * std::max(0.03f, line->width), 0);
            basis[1] = glm::vec4(y * std::max(0.03f, line->width), 0);
            basis[2] = glm::vec4(dir * len, 0);
            basis[3] = glm::vec4((a + b) * 0.5f, 1);
            glm::vec4 c = line->color;
            c = glm::vec4(glm::min(glm::vec3(c) * 1.3f, glm::vec3(1.0f)), std::max(c.a, 0.8f));
            glowing.push_back({&m_box, basis, c, 0.0f, false, false, true});
        }
    }

    // ----- instances: solid lit things, solid unlit ones, the ground, then the see-through ones -----
    // Solid things go nearest first and the ground last, so the ground's costly pixels behind a
    // figure or a wall are rejected by the depth test before they are shaded.
    enum Pass { kLit, kUnlit, kGround, kBlob, kBlended };
    struct Batch {
        Pass pass;
        const Mesh* mesh;
        std::size_t first, count;
    };
    std::vector<Batch> batches;
    std::vector<Instance> instances;
    instances.reserve(opaque.size() + blobs.size() + glowing.size());
    const glm::vec3 camForward = forward;
    auto depthOf = [&](const Item& item) { return glm::dot(glm::vec3(item.model[3]) - eye, camForward); };
    auto add = [&](Pass pass, const Item& item) {
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
        if (batches.empty() || batches.back().pass != pass || batches.back().mesh != item.mesh)
            batches.push_back({pass, item.mesh, instances.size(), 0});
        ++batches.back().count;
        instances.push_back({item.model, normal, item.color, item.emissive});
    };
    auto passOf = [](const Item& item) { return item.textured ? kGround : item.unlit ? kUnlit : kLit; };
    // The lit solid things go into one stream, nearest first: in a crowd most of a zombie's
    // pixels then fail the depth test before the lighting runs. The others are drawn by mesh.
    std::stable_sort(opaque.begin(), opaque.end(), [&](const Item& x, const Item& y) {
        const Pass px = passOf(x), py = passOf(y);
        if (px != py)
            return px < py;
        return px == kLit ? depthOf(x) < depthOf(y) : x.mesh < y.mesh;
    });
    std::vector<MergedVertex>& merged = m_merged;
    std::vector<std::uint32_t>& mergedIndices = m_mergedIndices;
    merged.clear();
    mergedIndices.clear();
    for (const Item& item : opaque) {
        const Pass pass = passOf(item);
        if (pass != kLit) {
            add(pass, item);
            continue;
        }
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
        const auto base = static_cast<std::uint32_t>(merged.size());
        for (const Vertex& v : item.mesh->corners)
            merged.push_back({glm::vec3(item.model * glm::vec4(v.position, 1.0f)), normal * v.normal,
                              item.color, item.emissive});
        for (const std::uint16_t i : item.mesh->indices)
            mergedIndices.push_back(base + i);
    }
    // See-through things over the solid ones, far to near, without hiding what lies behind them;
    // neighbours in that order that share a mesh still go in one call.
    std::sort(glowing.begin(), glowing.end(),
              [&](const Item& x, const Item& y) { return depthOf(x) > depthOf(y); });
    // The blobs lie on the ground, under everything else that is see-through.
    for (const Item& item : blobs)
        add(kBlob, item);
    for (const Item& item : glowing)
        add(kBlended, item);
    m_instanceVbo.Fill(GL_ARRAY_BUFFER, instances.data(), instances.size() * sizeof(Instance));
    glBindVertexArray(m_mergedVao);
    m_mergedVbo.Fill(GL_ARRAY_BUFFER, merged.data(), merged.size() * sizeof(MergedVertex));
    m_mergedIbo.Fill(GL_ELEMENT_ARRAY_BUFFER, mergedIndices.data(),
                     mergedIndices.size() * sizeof(std::uint32_t));
    glBindVertexArray(0);
    auto drawMerged = [&] {
        if (mergedIndices.empty())
            return;
        glBindVertexArray(m_mergedVao);
        UseWorldPlacement();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mergedIndices.size()), GL_UNSIGNED_INT, nullptr);
    };
    auto drawBatch = [&](const Batch& batch) {
        PointInstances(*batch.mesh, batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(batch.count));
    };

    // ----- the shadow map: the sun's view of the area around where the camera looks -----
    const glm::vec3 sun = glm::normalize(glm::vec3(0.45f, 1.0f, -0.35f));
    const float reach = 26.0f;
    const glm::mat4 lightView = glm::lookAt(target + sun * 60.0f, target, glm::vec3(0, 0, 1));
    const glm::mat4 lightProjection = glm::ortho(-reach, reach, -reach, reach, 1.0f, 140.0f);
    const glm::mat4 lightViewProjection = lightProjection * lightView;
    ShadowMap& drawing = m_shadows[m_nextShadow];
    const ShadowMap& before = m_shadows[1 - m_nextShadow];
    m_nextShadow = 1 - m_nextShadow;
    drawing.lookup = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * lightViewProjection;
    drawing.target = target;
    drawing.drawn = true;
    // After a cut (a level just shown, the camera moved far) last frame's map is of another
    // place: this frame's is waited for instead.
    const bool cut = !before.drawn || glm::distance(before.target, target) > 2.0f;
    const ShadowMap& lighting = cut ? drawing : before;
    glBindFramebuffer(GL_FRAMEBUFFER, drawing.fbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Nothing is drawn into the map's outermost texels: looked up past the edge, the map reads as
    // far away (sunlit) without a test in the shader.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, kShadowSize - 2, kShadowSize - 2);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The meshes are closed: the sides facing the sun are enough for the map, and half the work.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(m_depthProgram);
    glUniformMatrix4fv(glGetUniformLocation(m_depthProgram, "uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    drawMerged();

    // ----- the lit pass, in the canvas rectangle of the frame -----
    // A big canvas draws the world at a capped resolution and scales it up: the interface stays
    // sharp, and the shading work stays within what a phone (or a software rasteriser) can do.
    const int worldW = std::min(fit.width, kMaxWorldWidth);
    const bool scaled = worldW < fit.width;
    const int worldH = scaled ? std::max(1, fit.height * worldW / fit.width) : fit.height;
    if (scaled) {
        ResizeWorld(worldW, worldH);
        glBindFramebuffer(GL_FRAMEBUFFER, m_worldFbo);
        glViewport(0, 0, worldW, worldH);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, worldW, worldH);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
        glViewport(fit.x, m_frameH - fit.y - fit.height, fit.width, fit.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(fit.x, m_frameH - fit.y - fit.height, fit.width, fit.height);
    }
    const glm::vec3 fog(0.62f, 0.7f, 0.72f);
    glClearColor(fog.r * 0.8f, fog.g * 0.8f, fog.b * 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The view turns the engine's +z look into OpenGL's -z, a mirror: seen through it the
    // outsides of the meshes wind clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // The fog thickens over the last metres of the floor, and past it.
    glm::vec3 centre = target;
    float inner = 22.0f, outer = 40.0f;
    if (arenaMax.x > arenaMin.x) {
        centre = (arenaMin + arenaMax) * 0.5f;
        const float half = std::min(arenaMax.x - arenaMin.x, arenaMax.z - arenaMin.z) * 0.5f;
        inner = std::max(4.0f, half + 1.0f);
        outer = half + 30.0f;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, lighting.depth);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_groundTexture);
    auto useProgram = [&](unsigned program) {
        glUseProgram(program);
        auto loc = [program](const char* name) { return glGetUniformLocation(program, name); };
        glUniformMatrix4fv(loc("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniformMatrix4fv(loc("uShadowTexture"), 1, GL_FALSE, glm::value_ptr(lighting.lookup));
        glUniform3fv(loc("uSunDirection"), 1, glm::value_ptr(sun));
        glUniform3f(loc("uSunColor"), 0.95f, 0.9f, 0.8f);
        glUniform3f(loc("uAmbient"), 0.42f, 0.46f, 0.52f);
        glUniform3fv(loc("uEye"), 1, glm::value_ptr(eye));
        glUniform3fv(loc("uFogColor"), 1, glm::value_ptr(fog));
        glUniform3fv(loc("uFogCentre"), 1, glm::value_ptr(centre));
        glUniform2f(loc("uFogRange"), inner, outer);
        glUniform1i(loc("uShadowMap"), 0);
        glUniform1i(loc("uGround"), 1);
    };
    const unsigned programs[] = {m_litProgram, m_unlitProgram, m_groundProgram, m_unlitProgram,
                                 m_unlitProgram};
    useProgram(m_litProgram);
    drawMerged();
    unsigned current = m_litProgram;
    bool blending = false, culling = true;
    for (const Batch& batch : batches) {
        if (programs[batch.pass] != current) {
            current = programs[batch.pass];
            useProgram(current);
        }
        if (batch.pass >= kBlob && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        if (batch.pass == kBlended && culling) {
            // See-through things show their far side through the near one.
            culling = false;
            glDisable(GL_CULL_FACE);
        }
        drawBatch(batch);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
    m_worldPending = scaled;
    m_worldFit = fit;
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    m_lastBatchCount = static_cast<int>(batches.size()) + (mergedIndices.empty() ? 0 : 1);
    // Let the rasteriser start on the world while the interface is being drawn.
    glFlush();
    m_lastDrawCount = static_cast<int>(opaque.size() + blobs.size() + glowing.size());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

void GlWorld::BeginInterface(const CanvasFit& fit) {
    // The world first, scaled up by a plain copy; the interface is then drawn over it, clipped to
    // the canvas as a phone's screen clips it.
    ResolveWorld();
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    const int y = m_frameH - fit.y - fit.height;
    glViewport(fit.x, y, fit.width, fit.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(fit.x, y, fit.width, fit.height);
}

void GlWorld::ResolveWorld() {
    if (!m_worldPending)
        return;
    m_worldPending = false;
    // Drawn as a rectangle rather than copied with glBlitFramebuffer: the software rasteriser
    // spreads a draw over its threads, and a scaled blit there costs several times as much.
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    const CanvasFit& fit = m_worldFit;
    const int y0 = m_frameH - fit.y - fit.height;
    glViewport(fit.x, y0, fit.width, fit.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(m_upscaleProgram);
    glUniform1i(glGetUniformLocation(m_upscaleProgram, "uWorld"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_worldColor);
    // Scaled by a whole number (the phone's 1080x1920 canvas from a 540-wide world), each world
    // pixel becomes an even square block: as sharp as the world itself, and for a software
    // rasteriser an eighth of the frame cheaper than smooth filtering. At a fractional scale the
    // blocks would come out of uneven sizes, so there it is filtered smoothly.
    const bool whole = fit.width % m_worldW == 0 && fit.height % m_worldH == 0 &&
                       fit.width / m_worldW == fit.height / m_worldH;
    const GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(m_upscaleVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
}

void GlWorld::Present(SDL_Window* window) {
    ResolveWorld();
    if (m_toWindow) {
        SDL_GL_SwapWindow(window);
        return;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameTarget());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_frameW, m_frameH, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window);
}

std::vector<std::uint8_t> GlWorld::ReadFrame() {
    ResolveWorld();
    glDisable(GL_SCISSOR_TEST);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(m_frameW) * static_cast<std::size_t>(m_frameH) *
                                   4);
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_frameW, m_frameH, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL counts rows from the bottom, a picture from the top.
    const std::size_t row = static_cast<std::size_t>(m_frameW) * 4;
    std::vector<std::uint8_t> picture(rows.size());
    for (int y = 0; y < m_frameH; ++y)
        std::copy_n(
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(m_frameH - 1 - y) * row), row,
            picture.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    return picture;
}

bool GlWorld::SavePng(const std::string& file, std::string& error) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, m_frameW, m_frameH, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const std::vector<std::uint8_t> picture = ReadFrame();
    for (int y = 0; y < m_frameH; ++y) {
        std::uint8_t* dst = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        const std::uint8_t* src =
            picture.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_frameW) * 4;
        std::copy(src, src + m_frameW * 4, dst);
        for (int x = 0; x < m_frameW; ++x)
            dst[x * 4 + 3] = 255;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok)
        error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace client
