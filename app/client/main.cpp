// zombie-defense: the game. It opens a window; with --headless, or when there is no display to
// open one on, it runs without one: the autoplay bot plays for a number of frames or until a
// number of levels is won, then a summary (and, if asked, a JSON report) is written.
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "app/client/DesktopClient.h"
#include "app/sim/CommandLine.h"
#include "app/sim/HeadlessRunner.h"
#include "engine/platform/LargePages.h"

namespace {
bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}
}  // namespace

int main(int argc, char** argv) {
    // Before anything is built: a big wave's objects then sit on large pages.
    engine::UseLargePagesForHeap();
    const sim::ParsedCommandLine parsed =
        sim::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), HasDisplay());
    if (parsed.exit) {
        if (parsed.exitCode == 0) {
            std::cout << parsed.message;
        } else {
            std::cerr << "zombie-defense: " << parsed.message << "Run with --help to see the options.\n";
        }
        return parsed.exitCode;
    }
    if (!parsed.notice.empty())
        std::cerr << "zombie-defense: " << parsed.notice << "\n";
    const sim::LaunchOptions& launch = parsed.options;

    if (launch.headless) {
        sim::RunResult result =
            sim::RunHeadless(launch.run, std::cout, ::isatty(STDERR_FILENO) ? &std::cerr : nullptr);
        if (result.exitCode != 0)
            std::cerr << "zombie-defense: " << result.error << "\n";
        return result.exitCode;
    }
    client::ClientOptions options;
    options.run = launch.run;
    options.width = launch.width;
    options.height = launch.height;
    options.screenshot = launch.screenshot;
    options.script = launch.script;
    options.autoplay = launch.watch;
    options.until = launch.until;
    return client::RunDesktopClient(options);
}
