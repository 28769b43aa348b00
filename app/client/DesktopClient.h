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
    // The autoplay bot plays in the window (to watch it, or to reach later screens in a picture).
    bool autoplay = false;
    // With a screenshot: "win" or "lose" takes the picture once that end screen has been up for a
    // second, `run.frames` being the limit (exit 3 when it never showed).
    std::string until;
};

// Exit code: 0; 2 when there is no display, the content is unusable or the PNG cannot be saved; 3
// when the screen a screenshot waits for did not show.
int RunDesktopClient(const ClientOptions& options);

}  // namespace client
