#pragma once
// Shader programs for the client's OpenGL passes. The sources are written once for GLSL 3.30 core
// and GLSL ES 3.00 (a phone back end takes the same text): the version line is put in front here.
#include <string>

namespace client {

// Compiles and links a vertex and a fragment shader, `defines` put in front of both; 0 with the
// compiler's or linker's message in `error` when they do not build.
unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error, const char* defines = "");

}  // namespace client
