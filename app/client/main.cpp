// zombie-defense: the game. It opens a window; with --headless, or when there is no display to
// open one on, it runs without one: the autoplay bot plays for a number of frames or until a
// number of levels is won, then a summary (and, if asked, a JSON report) is written.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/client/DesktopClient.h"
#include "app/sim/HeadlessRunner.h"
#include "engine/platform/LargePages.h"
#include "engine/storage/PreferenceStore.h"

namespace {
bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}
}  // namespace

int main(int argc, char** argv) {
    // Before anything is built: a big wave's objects then sit on large pages.
    engine::UseLargePagesForHeap();
    CLI::App app{"zombie-defense: defend the soldier against waves of zombies"};
    bool headless = false;
    client::ClientOptions options;
    std::string assets;
    std::string dataDir;
    std::string report;
    app.add_flag("--headless", headless, "Run without a window (also chosen when there is no display)");
    auto* frames =
        app.add_option("--frames", options.run.frames,
                       "Frames to run at a fixed 60 Hz, then exit (headless default 600); with --levels, "
                       "the most frames to run (default " +
                           std::to_string(sim::kFramesPerLevel) + " per level: 20 minutes of game time each)")
            ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.run.seed, "Seed of the random generator (same seed, same game)");
    app.add_option("--data-dir", dataDir,
                   "Folder of the save store (default: $XDG_DATA_HOME/zombie-defense)");
    app.add_option("--assets", assets,
                   "Folder of the game content (default: the assets folder of the build)");
    app.add_option("--lang", options.run.lang, "Interface language: zh (default) or en")
        ->check(CLI::IsMember({"zh", "en"}));
    app.add_option("--screenshot", options.screenshot,
                   "Render --frames frames into this PNG file and exit (needs a display)");
    app.add_option("--script", options.script,
                   "JSON file of scripted input (clicks, joystick, keys) by frame (needs a display)");
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(120, 4096));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(200, 4096));
    std::string adPolicy = "watch";
    app.add_option("--ad-policy", adPolicy,
                   "Rewarded videos of the headless host: watch (reported finished after 3 s) or skip")
        ->check(CLI::IsMember({"watch", "skip"}));
    bool autoplay = false;
    bool noAutoplay = false;
    auto* autoplayFlag =
        app.add_flag("--autoplay", autoplay, "Headless (implied): let the bot play, the default");
    app.add_flag("--no-autoplay", noAutoplay, "Headless: stay in the lobby instead of letting the bot play")
        ->excludes(autoplayFlag);
    auto* levels =
        app.add_option("--levels", options.run.levels,
                       "Headless (implied): stop once N levels are won, or at the frame limit with exit "
                       "code 1; 0: no goal, run --frames")
            ->check(CLI::NonNegativeNumber);
    auto* reportOption = app.add_option("--report", report,
                                        "Headless (implied): write a JSON report of the run into this file");
    app.add_flag("--watch", options.autoplay, "In the window: the bot plays while you watch")
        ->excludes(autoplayFlag);
    app.add_option("--until", options.until,
                   "With --screenshot: take it once the win or lose screen has been up for a second")
        ->check(CLI::IsMember({"win", "lose"}));
    CLI11_PARSE(app, argc, argv);
    options.run.autoplay = !noAutoplay;
    options.run.adPolicy = adPolicy == "skip" ? sim::AdPolicy::Skip : sim::AdPolicy::Watch;
    options.run.reportPath = report;

    options.run.assetsDir = assets.empty() ? sim::DefaultAssetsDir() : std::filesystem::path(assets);
    options.run.dataDir =
        dataDir.empty() ? engine::DefaultDataFolder("zombie-defense") : std::filesystem::path(dataDir);

    // Options that only mean something to the bot's run choose it.
    if (autoplayFlag->count() > 0 || levels->count() > 0 || reportOption->count() > 0)
        headless = true;
    // With nowhere to open a window the game plays itself, unless the window was the point.
    if (!headless && !HasDisplay() && options.screenshot.empty() && options.script.empty()) {
        std::cerr << "zombie-defense: no display: running headless autoplay (--headless chooses this "
                     "mode; --screenshot and --script need a display)\n";
        headless = true;
    }

    if (headless) {
        if (options.run.levels > 0 && frames->count() == 0)
            options.run.frames = sim::FrameLimitFor(options.run.levels);
        sim::RunResult result =
            sim::RunHeadless(options.run, std::cout, ::isatty(STDERR_FILENO) ? &std::cerr : nullptr);
        if (result.exitCode != 0)
            std::cerr << "zombie-defense: " << result.error << "\n";
        return result.exitCode;
    }
    if (!options.screenshot.empty() && frames->count() == 0)
        options.run.frames = 120;
    if (options.screenshot.empty() && frames->count() == 0)
        options.run.frames = -1;  // play until closed
    return client::RunDesktopClient(options);
}
