#pragma once
// An OpenGL 3.3 core context on a hidden window, current once opened: for drawing off-screen
// (the frame benchmark, the picture tests) where no window is shown. Needs a display (Xvfb will
// do). The video subsystem it starts is stopped again when it goes.
#include <SDL2/SDL.h>

#include <string>

namespace client {

class HiddenGlContext {
public:
    HiddenGlContext() = default;
    ~HiddenGlContext();
    HiddenGlContext(const HiddenGlContext&) = delete;
    HiddenGlContext& operator=(const HiddenGlContext&) = delete;

    // False with SDL's reason when there is no display or no OpenGL 3.3 core.
    bool Open(std::string& error);

private:
    bool m_video = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_gl = nullptr;
};

}  // namespace client
