// zombie-defense: the game. With --headless it runs without a window for a number of frames.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/sim/HeadlessRunner.h"
#include "engine/storage/PreferenceStore.h"

int main(int argc, char** argv) {
    CLI::App app{"zombie-defense: defend the soldier against waves of zombies"};
    bool headless = false;
    sim::RunOptions options;
    std::string assets;
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", options.frames, "Frames to run at a fixed 60 Hz, then exit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random generator (same seed, same game)");
    app.add_option("--data-dir", dataDir,
                   "Folder of the save store (default: $XDG_DATA_HOME/zombie-defense)");
    app.add_option("--assets", assets,
                   "Folder of the game content (default: the assets folder of the build)");
    std::string adPolicy = "watch";
    app.add_option("--ad-policy", adPolicy,
                   "Rewarded videos of the headless host: watch (reported finished after 3 s) or skip")
        ->check(CLI::IsMember({"watch", "skip"}));
    CLI11_PARSE(app, argc, argv);
    options.adPolicy = adPolicy == "skip" ? sim::AdPolicy::Skip : sim::AdPolicy::Watch;

    options.assetsDir = assets.empty() ? sim::DefaultAssetsDir() : std::filesystem::path(assets);
    options.dataDir =
        dataDir.empty() ? engine::DefaultDataFolder("zombie-defense") : std::filesystem::path(dataDir);

    if (!headless) {
        std::cerr << "zombie-defense: this build has no window front end yet; run it with --headless\n";
        return 2;
    }
    sim::RunResult result = sim::RunHeadless(options, std::cout);
    if (result.exitCode != 0)
        std::cerr << "zombie-defense: " << result.error << "\n";
    return result.exitCode;
}
