#pragma once
// Draws the 3D world with OpenGL 3.3 core (the GLSL ES 3.00 subset, so a phone back end can take
// the same shaders): a sun with a shadow map, ambient light, fog towards the arena's edge, a
// procedural ground texture, lit obstacles, the soldier and every zombie kind as low-poly meshes
// built at start-up and animated from their animator states, pickups, projectiles and effects.
// The interface is drawn over the world by the client's Painter, in the same frame.
//
// A hidden window (the screenshot runs) draws into an off-screen frame of the window's size and
// reads it back; a shown one draws the same passes straight into the window.
#include <SDL2/SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/client/GlProgram.h"
#include "app/client/WorldRenderer.h"

namespace engine {
class SceneManager;
}

namespace client {

// Where the 1080x1920 canvas sits in a window: as large as fits, centred.
struct CanvasFit {
    int x = 0, y = 0;  // top-left, window pixels
    int width = 0, height = 0;
};
CanvasFit FitCanvas(int windowWidth, int windowHeight);

class GlWorld {
public:
    GlWorld() = default;
    ~GlWorld();
    GlWorld(const GlWorld&) = delete;
    GlWorld& operator=(const GlWorld&) = delete;

    // Needs a current OpenGL 3.3 core context; false with a reason when shaders or buffers fail.
    bool Init(std::string& error);

    // Frames go straight into the window's own buffer, not through the off-screen frame: one
    // copy of every pixel less each frame. A window drawn so cannot be read back (ReadFrame,
    // SavePng); set before the first frame.
    void DrawToWindow(bool on) { m_toWindow = on; }
    // Starts a frame of the window's size: the bands round the canvas are cleared to the backdrop.
    void BeginFrame(int windowWidth, int windowHeight);
    // The world through the main camera, inside the canvas rectangle.
    void DrawWorld(const engine::SceneManager& scenes, const CanvasFit& fit, float seconds);
    // Points drawing at the canvas rectangle of the frame, over the world, for the interface.
    void BeginInterface(const CanvasFit& fit);
    // Shows the frame in the window.
    void Present(SDL_Window* window);
    // The frame's pixels, RGBA rows from the top.
    std::vector<std::uint8_t> ReadFrame();
    int frameWidth() const { return m_frameW; }
    int frameHeight() const { return m_frameH; }
    // The frame as a PNG.
    bool SavePng(const std::string& file, std::string& error);

    // The camera of the last DrawWorld, in canvas pixels (for bars and labels over the world).
    const ViewProjection& camera() const { return m_camera; }
    // Meshes and billboards the last DrawWorld drew.
    int lastDrawCount() const { return m_lastDrawCount; }
    // OpenGL draw calls of the last DrawWorld (meshes of a kind share one).
    int lastBatchCount() const { return m_lastBatchCount; }

    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
    };
    // A corner of the merged lit stream, already in the world: colour and glow per corner, the
    // model and normal matrices at their identity defaults.
    struct MergedVertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec4 color;
        float emissive;
    };
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
        // The corners and triangles again on the CPU, for figures put together each frame.
        std::vector<Vertex> corners;
        std::vector<std::uint16_t> indices;
    };

private:
    void ResizeFrame(int w, int h);
    void ResizeWorld(int w, int h);
    Mesh Upload(const std::vector<Vertex>& vertices, bool instanced = true);
    // Points a mesh's instance attributes at the instances from `first` on.
    void PointInstances(const Mesh& mesh, std::size_t first) const;
    // Copies the scaled-up world into the frame, once a frame, before anything goes over it.
    void ResolveWorld();
    // Where the frame is drawn: the off-screen frame, or the window's buffer (0).
    unsigned FrameTarget() const { return m_toWindow ? 0u : m_frameFbo; }

    ViewProjection m_camera;
    int m_lastDrawCount = 0;
    int m_lastBatchCount = 0;
    unsigned m_litProgram = 0, m_groundProgram = 0, m_unlitProgram = 0, m_depthProgram = 0,
             m_upscaleProgram = 0;
    unsigned m_upscaleVao = 0;
    // One buffer of per-instance data, refilled each frame; meshes of a kind draw in one call.
    StreamBuffer m_instanceVbo;
    // The lit solid things of a frame, placed in the world on the CPU and drawn in one call per
    // pass (the software rasteriser runs its whole vertex pipeline once per instance).
    unsigned m_mergedVao = 0;
    StreamBuffer m_mergedVbo, m_mergedIbo;
    std::vector<MergedVertex> m_merged;  // kept across frames for their capacity
    std::vector<std::uint32_t> m_mergedIndices;
    // Set when DrawWorld left the world in its smaller frame, to be scaled into the canvas.
    bool m_worldPending = false;
    CanvasFit m_worldFit;
    bool m_toWindow = false;
    unsigned m_frameFbo = 0, m_frameColor = 0, m_frameDepth = 0;
    int m_frameW = 0, m_frameH = 0;
    unsigned m_worldFbo = 0, m_worldColor = 0, m_worldDepth = 0;
    int m_worldW = 0, m_worldH = 0;
    // Two sun's-eye depth maps, drawn in turn. A frame lights the world with the map drawn the
    // frame before, which is finished by then: the software rasteriser waits for a texture that
    // is still being drawn before it takes the next draw, so the map drawn this frame would keep
    // the lit pass's setup waiting. The shadows trail their casters by one frame (1/60 s).
    struct ShadowMap {
        unsigned fbo = 0, depth = 0;
        glm::mat4 lookup{1.0f};  // world to the map's texture coordinates and depth
        glm::vec3 target{0.0f};  // where the sun looked when it was drawn
        bool drawn = false;
    };
    std::array<ShadowMap, 2> m_shadows;
    std::size_t m_nextShadow = 0;  // the map drawn next
    unsigned m_groundTexture = 0;
    // Round things: effects and pickups can fill much of the view; a figure's fist or belly is a
    // dozen pixels across in the world's frame, where more rings only add triangles to set up
    // (spheres were half of a crowd's triangles).
    Mesh m_box, m_sphere, m_figureSphere, m_cylinder, m_gem, m_disc;
    std::vector<Mesh*> m_meshes;
};

}  // namespace client
