#pragma once
// The command line of zombie-defense, read into the options of a run. Every mistake is an error in
// words, not a silent default: a value that is not one ("--frames needs a whole number ≥ 0, got
// 'abc'"), and options that cannot both hold (--watch with --headless, --until without
// --screenshot, --script or --screenshot with --headless).
#include <string>
#include <vector>

#include "app/sim/HeadlessRunner.h"

namespace sim {

struct LaunchOptions {
    RunOptions run;
    // No window: asked for, implied by a headless-only option, or chosen for want of a display.
    bool headless = false;
    bool framesGiven = false;
    int width = 540;
    int height = 960;
    std::string screenshot;
    std::string script;
    std::string until;
    // The bot plays in the window.
    bool watch = false;
};

struct ParsedCommandLine {
    // Exit now with `exitCode` (help shown, or an error), printing `message`.
    bool exit = false;
    int exitCode = 0;
    // Help text (exit code 0) or the error, one line per problem, to print as they are.
    std::string message;
    // A note for stderr that does not stop the run (headless chosen for want of a display).
    std::string notice;
    LaunchOptions options;
};

// `args` without the program name. `hasDisplay`: whether a window could be opened.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, bool hasDisplay);

}  // namespace sim
