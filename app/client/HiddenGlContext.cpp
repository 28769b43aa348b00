/*
 * Starts SDL's video, then a hidden window, then its context, noting each in a member, so the
 * destructor can undo an Open that got only part of the way.
 */
#include "app/client/HiddenGlContext.h"

namespace client {

bool HiddenGlContext::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_video = true;
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    m_window = SDL_CreateWindow("offscreen", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    m_gl = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
    if (!m_gl)
        error = SDL_GetError();
    return m_gl != nullptr;
}

HiddenGlContext::~HiddenGlContext() {
    if (m_gl)
        SDL_GL_DeleteContext(m_gl);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_video)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace client
