/*
 * Batches flat, textured and tinted triangles and draws them with one small shader. Between Begin
 * and End the fill and copy calls append corners to one list, which goes to OpenGL when the
 * picture changes or the frame ends, so things appear in the order they were asked for. Plain
 * colours share a white disc picture, which lets panels, dots and sectors stay in one batch. Init
 * must have succeeded before Begin, and the drawing calls count on the program, vertex array and
 * buffer that Begin leaves bound.
 */
#include "app/client/Painter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "app/client/GlProgram.h"

namespace client {

namespace {

// The white picture's size: a map's disc of 300 pixels drawn from it keeps a rim of about a pixel.
constexpr int kDiscSize = 256;

// Turns pixels with y down into clip space with y up: on a 400 by 200 canvas, pixel (100, 50)
// becomes x = 100 / 400 * 2 - 1 = -0.5 and y = 1 - 50 / 200 * 2 = 0.5.
constexpr const char* kPaintVertex = R"(
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uCanvasSize;
// Flat on the screen: nothing to correct for perspective.
noperspective out vec2 vUv;
noperspective out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPixel.x / uCanvasSize.x * 2.0 - 1.0, 1.0 - aPixel.y / uCanvasSize.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kPaintFragment = R"(
uniform sampler2D uPicture;
noperspective in vec2 vUv;
noperspective in vec4 vColour;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vUv) * vColour;
}
)";

// About a screenful of panels and texts between two changes of picture.
constexpr std::size_t kBatchReserve = 6 * 512;

// Leaves the new texture bound. That does not disturb a batch in progress, as Flush binds its own
// picture before drawing.
unsigned MakeTexture(int width, int height, const void* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

std::unique_ptr<PaintTexture> PaintTexture::FromSurface(SDL_Surface* surface) {
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0)
        return nullptr;
    // Bytes R, G, B, A in memory, as OpenGL reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (rgba == nullptr)
        return nullptr;
    std::unique_ptr<PaintTexture> t(new PaintTexture());
    t->m_width = rgba->w;
    t->m_height = rgba->h;
    // Rows may be padded, so OpenGL is told their real length in pixels, four bytes each. The
    // setting is global and goes back to 0 for later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    t->m_id = MakeTexture(rgba->w, rgba->h, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_FreeSurface(rgba);
    return t;
}

PaintTexture::~PaintTexture() {
    const GLuint id = m_id;
    glDeleteTextures(1, &id);
}

Painter::~Painter() {
    // Init links the program before it makes anything else, so with no program there is nothing to
    // delete.
    if (m_program == 0)
        return;
    glDeleteProgram(m_program);
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteTextures(1, &m_white);
}

bool Painter::Init(std::string& error) {
    m_program = LinkProgram(kPaintVertex, kPaintFragment, error);
    if (m_program == 0)
        return false;
    m_sizeUniform = glGetUniformLocation(m_program, "uCanvasSize");
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "uPicture"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    // The vertex array records the attribute layout and the buffer each attribute reads from, so
    // Begin can bring it all back with one bind.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised: the bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    // Plain colour is the white picture tinted, read at its middle. The picture is a white disc
    // with a soft rim, so that a round dot or a whole map is one rectangle: as a fan of thin
    // triangles from its centre, a disc costs a software rasteriser many times its pixels.
    std::vector<std::uint8_t> disc(static_cast<std::size_t>(kDiscSize * kDiscSize * 4), 255);
    // The radius is 127 in a picture 256 wide, which leaves room for the rim to fade out: a pixel
    // centre 126.5 from the middle gets alpha 255, one at 127 gets 128, and one at 127.5 gets 0.
    const float middle = kDiscSize * 0.5f, radius = middle - 1.0f;
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - middle, static_cast<float>(y) + 0.5f - middle);
            disc[static_cast<std::size_t>((y * kDiscSize + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    m_white = MakeTexture(kDiscSize, kDiscSize, disc.data());
    m_vertices.reserve(kBatchReserve);
    return true;
}

void Painter::Begin(int width, int height) {
    // At least 1 each way, since the vertex shader divides by the size.
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_calls = 0;
    m_vertices.clear();
    m_texture = m_white;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // SDL's blending: colour over what is there by its alpha, and the alphas added up so far.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_program);
    glUniform2f(m_sizeUniform, static_cast<float>(m_width), static_cast<float>(m_height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
}

// Corners already in the list belong to the previous picture, so they are drawn before the switch.
// Alternating between two pictures therefore costs a draw call for each change.
void Painter::Use(unsigned texture) {
    if (texture == m_texture)
        return;
    Flush();
    m_texture = texture;
}

void Painter::Flush() {
    if (m_vertices.empty())
        return;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Replaces the buffer's whole storage, so the driver need not wait for an earlier batch still
    // being drawn from the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                 m_vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    m_vertices.clear();
    ++m_calls;
}

// Two triangles sharing the diagonal from top left to bottom right, six corners in all, because
// batches are drawn without an index buffer.
void Painter::PutQuad(const SDL_FRect& at, float u0, float v0, float u1, float v1, SDL_Color c) {
    const float l = at.x, t = at.y, r = at.x + at.w, b = at.y + at.h;
    const Vertex q[4] = {{l, t, u0, v0, c.r, c.g, c.b, c.a},
                         {r, t, u1, v0, c.r, c.g, c.b, c.a},
                         {r, b, u1, v1, c.r, c.g, c.b, c.a},
                         {l, b, u0, v1, c.r, c.g, c.b, c.a}};
    m_vertices.insert(m_vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

void Painter::FillRect(const SDL_FRect& rect, SDL_Color c) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || c.a == 0)
        return;
    Use(m_white);
    // All four corners read the disc's middle, where it is solid white, so the rectangle gets
    // exactly the colour c and none of the soft rim.
    PutQuad(rect, 0.5f, 0.5f, 0.5f, 0.5f, c);
}

void Painter::Copy(const PaintTexture& picture, const SDL_Rect* source, const SDL_FRect& dest, SDL_Color c) {
    if (dest.w <= 0.0f || dest.h <= 0.0f || c.a == 0)
        return;
    const SDL_Rect all{0, 0, picture.width(), picture.height()};
    const SDL_Rect& s = source ? *source : all;
    if (s.w <= 0 || s.h <= 0)
        return;
    Use(picture.id());
    SDL_FRect d = dest;
    // A picture drawn at its own size is moved to whole pixels, so that each pixel reads the
    // centre of one texel; at x = 10.4 linear filtering would blend neighbours and blur text.
    // Scaled pictures keep their fractional place.
    if (std::abs(d.w - static_cast<float>(s.w)) < 0.01f && std::abs(d.h - static_cast<float>(s.h)) < 0.01f) {
        d.x = std::round(d.x);
        d.y = std::round(d.y);
    }
    const float iw = 1.0f / static_cast<float>(picture.width()),
                ih = 1.0f / static_cast<float>(picture.height());
    const float u0 = static_cast<float>(s.x) * iw, v0 = static_cast<float>(s.y) * ih;
    const float u1 = static_cast<float>(s.x + s.w) * iw, v1 = static_cast<float>(s.y + s.h) * ih;
    PutQuad(d, u0, v0, u1, v1, c);
}

void Painter::Geometry(const PaintTexture* picture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) {
    if (vertices == nullptr || vertexCount <= 0)
        return;
    Use(picture ? picture->id() : m_white);
    // Adds one corner, or refuses an index outside the vertex array. Without a picture the texture
    // coordinates are ignored in favour of the white middle.
    auto put = [&](int i) {
        if (i < 0 || i >= vertexCount)
            return false;
        const SDL_Vertex& v = vertices[i];
        const float u = picture ? v.tex_coord.x : 0.5f, w = picture ? v.tex_coord.y : 0.5f;
        m_vertices.push_back({v.position.x, v.position.y, u, w, v.color.r, v.color.g, v.color.b, v.color.a});
        return true;
    };
    const int count = indices ? indexCount : vertexCount;
    // Corners left over after the last full triangle are dropped: a count of 7 gives triangles at
    // 0 and 3 only.
    for (int k = 0; k + 2 < count; k += 3) {
        const std::size_t before = m_vertices.size();
        bool ok = true;
        for (int j = 0; j < 3 && ok; ++j)
            ok = put(indices ? indices[k + j] : k + j);
        if (!ok)
            m_vertices.resize(before);  // a triangle naming a corner that is not there
    }
}

void Painter::FillSector(const SDL_FRect& rect, float from, float to, SDL_Color c) {
    if (c.a == 0 || to <= from || rect.w <= 0.0f || rect.h <= 0.0f)
        return;
    Use(m_white);
    constexpr float kTurn = 6.2831853f;
    // The small tolerance lets a full turn computed in floats still count as whole despite
    // rounding.
    if (to - from >= kTurn - 1e-4f) {
        // The whole ellipse: the white picture's disc over the rectangle.
        PutQuad(rect, 0.0f, 0.0f, 1.0f, 1.0f, c);
        return;
    }
    // 48 segments to a full turn and never fewer than 6: a sector of 1 radian gives 48 / 6.283 =
    // 7.6, rounded up to 8.
    const int segments = std::max(6, static_cast<int>(std::ceil(48.0f * (to - from) / kTurn)));
    const float cx = rect.x + rect.w * 0.5f, cy = rect.y + rect.h * 0.5f;
    // The corner at step i along the arc. Width and height scale separately, so a rectangle that
    // is not square gives a slice of an ellipse. As y runs down, growing angles turn clockwise on
    // screen.
    auto at = [&](int i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        return Vertex{cx + std::cos(a) * rect.w * 0.5f,
                      cy + std::sin(a) * rect.h * 0.5f,
                      0.5f,
                      0.5f,
                      c.r,
                      c.g,
                      c.b,
                      c.a};
    };
    const Vertex centre{cx, cy, 0.5f, 0.5f, c.r, c.g, c.b, c.a};
    Vertex last = at(0);
    for (int i = 1; i <= segments; ++i) {
        const Vertex next = at(i);
        m_vertices.insert(m_vertices.end(), {centre, last, next});
        last = next;
    }
}

void Painter::End() {
    // Draws the last batch while the painter's state is still bound, and before the count is kept,
    // so that it is included.
    Flush();
    m_lastCalls = m_calls;
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Puts blending and the depth test back to what solid 3D drawing needs, as Begin had switched
    // both.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace client
