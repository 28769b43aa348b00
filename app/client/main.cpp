// zombie-defense: the game. It opens a window; with --headless it runs without one for a number
// of frames and prints a summary.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/client/DesktopClient.h"
#include "app/sim/HeadlessRunner.h"
#include "engine/storage/PreferenceStore.h"

int main(int argc, char** argv) {
    CLI::App app{"zombie-defense: defend the soldier against waves of zombies"};
    bool headless = false;
    client::ClientOptions options;
    std::string assets;
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without a window");
    auto* frames = app.add_option("--frames", options.run.frames,
                                  "Frames to run at a fixed 60 Hz, then exit (headless default 600)")
                       ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.run.seed, "Seed of the random generator (same seed, same game)");
    app.add_option("--data-dir", dataDir,
                   "Folder of the save store (default: $XDG_DATA_HOME/zombie-defense)");
    app.add_option("--assets", assets,
                   "Folder of the game content (default: the assets folder of the build)");
    app.add_option("--lang", options.run.lang, "Interface language: zh (default) or en")
        ->check(CLI::IsMember({"zh", "en"}));
    app.add_option("--screenshot", options.screenshot, "Render --frames frames into this PNG file and exit");
    app.add_option("--script", options.script,
                   "JSON file of scripted input (clicks, joystick, keys) by frame");
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(120, 4096));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(200, 4096));
    std::string adPolicy = "watch";
    app.add_option("--ad-policy", adPolicy,
                   "Rewarded videos of the headless host: watch (reported finished after 3 s) or skip")
        ->check(CLI::IsMember({"watch", "skip"}));
    bool noAutoplay = false;
    app.add_flag("--no-autoplay", noAutoplay, "Headless: stay in the lobby instead of letting the bot play");
    bool autoplay = false;
    app.add_flag("--autoplay", autoplay, "The bot plays (headless: the default; in the window: to watch it)");
    app.add_option("--until", options.until,
                   "With --screenshot: take it once the win or lose screen has been up for a second")
        ->check(CLI::IsMember({"win", "lose"}));
    CLI11_PARSE(app, argc, argv);
    options.autoplay = autoplay;
    options.run.autoplay = !noAutoplay;
    options.run.adPolicy = adPolicy == "skip" ? sim::AdPolicy::Skip : sim::AdPolicy::Watch;

    options.run.assetsDir = assets.empty() ? sim::DefaultAssetsDir() : std::filesystem::path(assets);
    options.run.dataDir =
        dataDir.empty() ? engine::DefaultDataFolder("zombie-defense") : std::filesystem::path(dataDir);

    if (headless) {
        sim::RunResult result = sim::RunHeadless(options.run, std::cout);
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
