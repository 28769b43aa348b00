#pragma once
// The desktop front end: an SDL2 window that shows the world through the level camera and the
// interface on top, feeds mouse, keyboard and gamepad into the engine's input, plays the sounds
// through SDL2_mixer, and can render a fixed number of frames into a PNG.
#include <string>

#include "app/sim/HeadlessRunner.h"

namespace client {

struct ClientOptions {
    sim::RunOptions run;
    int width = 540;
    int height = 960;
    // With a screenshot file: render `run.frames` frames, save the last one, exit.
    std::string screenshot;
    std::string script;
};

// Exit code: 0, or 2 when there is no display, the content is unusable or the PNG cannot be saved.
int RunDesktopClient(const ClientOptions& options);

}  // namespace client
