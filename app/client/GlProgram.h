#pragma once
// Shader programs for the client's OpenGL passes. The sources are written once for GLSL 3.30 core
// and GLSL ES 3.00 (a phone back end takes the same text): the version line is put in front here.
#include <cstddef>
#include <string>

namespace client {

// A buffer refilled every frame: it grows when a frame needs more and is otherwise rewritten in
// place, so a frame in play allocates no new storage (fresh storage each frame costs the software
// rasteriser page faults on megabytes of vertices).
struct StreamBuffer {
    unsigned id = 0;  // made by the owner with glGenBuffers, deleted by it
    std::size_t capacity = 0;
    // Binds the buffer to `target` and puts `bytes` of `data` at its start.
    void Fill(unsigned target, const void* data, std::size_t bytes);
};

// Compiles and links a vertex and a fragment shader, `defines` put in front of both; 0 with the
// compiler's or linker's message in `error` when they do not build.
unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error, const char* defines = "");

}  // namespace client
