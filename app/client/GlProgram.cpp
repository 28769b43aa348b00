/*
 * Builds OpenGL programs from shader text and refills growing buffers, all in the current GL
 * context. LinkProgram compiles each stage through Compile, and a failed build deletes the objects
 * it made.
 */
#include "app/client/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>

namespace client {

namespace {

#if defined(__ANDROID__)
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

unsigned Compile(GLenum type, const char* defines, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(type);
    // The order matters: GLSL wants the version line first, and the defines must precede the
    // #ifdef lines in the body.
    const char* sources[3] = {kVersion, defines, body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("shader does not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

void StreamBuffer::Fill(unsigned target, const void* data, std::size_t bytes) {
    // For GL_ELEMENT_ARRAY_BUFFER the binding is stored in the bound vertex array, so the caller
    // binds the right one first.
    glBindBuffer(target, id);
    if (bytes > capacity) {
        // Half as much again, at least 64 KiB: 100000 bytes reserve 150000, 10000 reserve 65536.
        capacity = std::max<std::size_t>(bytes + bytes / 2, 64 * 1024);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error, const char* defines) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs)
        return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go with the program, so both link
    // outcomes are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("shaders do not link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace client
