#pragma once
// The interface's flat drawing on OpenGL, straight over the world in the frame: rectangles,
// pictures (texts, the generated art, the more-games creatives) and triangle fans, in canvas
// pixels from the top-left corner, blended in the order they are asked for. Draws in a row that
// use one picture go to the rasteriser as one call, so a screen of panels is a handful of calls.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace client {

// A picture in video memory. Made from an SDL surface of any format (SDL_ttf's texts, the art
// rasterised at start-up, decoded PNG or JPEG); sampled smoothly when drawn at another size.
class PaintTexture {
public:
    // Null when the surface cannot be converted.
    static std::unique_ptr<PaintTexture> FromSurface(SDL_Surface* surface);
    ~PaintTexture();
    PaintTexture(const PaintTexture&) = delete;
    PaintTexture& operator=(const PaintTexture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    unsigned id() const { return m_id; }

private:
    PaintTexture() = default;
    unsigned m_id = 0;
    int m_width = 0, m_height = 0;
};

class Painter {
public:
    Painter() = default;
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Needs a current OpenGL 3.3 core context; false with a reason when the shaders do not build.
    bool Init(std::string& error);

    // Starts the interface of a canvas `width` x `height` pixels big. The caller has pointed the
    // viewport at the canvas's rectangle of the frame (GlWorld::BeginInterface).
    void Begin(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    void FillRect(const SDL_FRect& rect, SDL_Color colour);
    // `source` in the picture's pixels (null: all of it); the picture's colours multiplied by
    // `tint`, as SDL's colour and alpha modulation do. Drawn at its own size it lands on whole
    // pixels, so texts stay sharp.
    void Copy(const PaintTexture& picture, const SDL_Rect* source, const SDL_FRect& dest, SDL_Color tint);
    // Triangles of `indices` into `vertices` (null: the vertices three by three), coloured per
    // corner and, with a picture, textured by the vertices' coordinates (0..1).
    void Geometry(const PaintTexture* picture, const SDL_Vertex* vertices, int vertexCount,
                  const int* indices, int indexCount);
    // An ellipse's sector filling `rect`, clockwise from angle `from` to `to` (radians, screen y
    // down, 0 pointing right); a whole turn fills the ellipse, as one rectangle with a soft rim.
    void FillSector(const SDL_FRect& rect, float from, float to, SDL_Color colour);

    // Sends what is still waiting; the frame then holds the whole interface.
    void End();
    // Draw calls the last pass made (between Begin and End).
    int lastCallCount() const { return m_lastCalls; }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    void Use(unsigned texture);
    // Two triangles over `at`, its corners reading the picture from (u0, v0) to (u1, v1).
    void PutQuad(const SDL_FRect& at, float u0, float v0, float u1, float v1, SDL_Color c);
    void Flush();

    // m_white: a white disc, opaque at its middle, where plain colours read it.
    unsigned m_program = 0, m_vao = 0, m_vbo = 0, m_white = 0;
    int m_sizeUniform = -1;
    int m_width = 0, m_height = 0;
    unsigned m_texture = 0;
    std::vector<Vertex> m_vertices;
    int m_calls = 0, m_lastCalls = 0;
};

}  // namespace client
