/*
 * Turns the argument list into run options in stages. CLI11 splits the arguments and fills plain
 * strings, then numbers and choices are checked by hand, then combinations that exclude each
 * other. These last two stages add to one error list, so a single run reports every problem they
 * find. Only when that list is empty are the remaining options filled in, ending with the headless
 * mode and the frame limits, which depend on several options at once.
 */
#include "app/sim/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "app/sim/ExitCodes.h"
#include "engine/storage/PreferenceStore.h"

namespace sim {

namespace {

// `text` as a whole decimal number in [min, max]: digits only, no sign, no spaces.
std::optional<std::uint64_t> WholeNumber(const std::string& text, std::uint64_t min, std::uint64_t max) {
    // An empty text needs its own test: find_first_not_of gives npos for it too, so it would pass
    // as all digits.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits comes back in `error`, so 18446744073709551616 is refused and
    // does not wrap round to 0.
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// The reason a number option was refused, in words.
std::string NumberError(const std::string& option, const std::string& text, std::uint64_t min,
                        std::uint64_t max) {
    std::string wanted;
    // This is the range that --frames and --levels pass in.
    if (min == 0 && max == static_cast<std::uint64_t>(INT_MAX)) {
        // The common case reads as the plain rule; the ceiling only matters once it is passed.
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        // For --frames, 'abc' gets the short rule, while 99999999999 is all digits and gets the
        // one that names the ceiling, 2147483647.
        wanted = digits ? "a whole number ≥ 0 and at most " + std::to_string(max) : "a whole number ≥ 0";
    } else {
        wanted = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    }
    // For example: "--width needs a whole number from 120 to 4096, got '100'".
    return option + " needs " + wanted + ", got '" + text + "'";
}

// An option whose value must be one of a few words. `value` points at the string CLI11 filled, and
// `allowed` needs at least two entries because the error message reads the first two.
struct Choice {
    const char* option;
    std::string* value;
    std::vector<std::string> allowed;
};

}  // namespace

// Check `exit` before using `options`: after an error they may be half filled, since each valid
// number is stored even when another option is refused.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, bool hasDisplay) {
    ParsedCommandLine parsed;
    // Options bound to fields of `o` are written straight into the result during parsing; those
    // bound to locals are copied over only after all checks have passed.
    LaunchOptions& o = parsed.options;
    CLI::App app{"zombie-defense: defend the soldier against waves of zombies"};
    // Numbers and choices are read as text and checked below, so that a refusal says what is
    // wanted in words.
    std::string frames, levels, seed, width, height;
    std::string dataDir, assets, report, record, replay;
    // These defaults stay when the option is absent, as CLI11 then leaves the string alone.
    std::string adPolicy = "watch";
    std::string economy = "play";
    bool headlessFlag = false, autoplay = false, noAutoplay = false;
    app.add_flag("--headless", headlessFlag, "Run without a window (also chosen when there is no display)");
    app.add_option("--frames", frames,
                   "Frames to run at a fixed 60 Hz, then exit (headless default 600); with --levels, the "
                   "most frames to run (default " +
                       std::to_string(kFramesPerLevel) + " per level: 20 minutes of game time each)");
    app.add_option("--seed", seed,
                   "Seed of the random generator, 0 to 18446744073709551615 (same seed, same game)");
    app.add_option("--data-dir", dataDir,
                   "Folder of the save store (default: $XDG_DATA_HOME/zombie-defense)");
    app.add_option("--assets", assets,
                   "Folder of the game content (default: the assets folder of the build)");
    app.add_option("--lang", o.run.lang, "Interface language: zh (default) or en");
    app.add_option("--screenshot", o.screenshot,
                   "Render --frames frames into this PNG file and exit (needs a display)");
    app.add_option("--script", o.script,
                   "JSON file of scripted input (clicks, joystick, keys) by frame (needs a display)");
    app.add_option("--width", width, "Window width in pixels, 120 to 4096");
    app.add_option("--height", height, "Window height in pixels, 200 to 4096");
    app.add_option("--ad-policy", adPolicy,
                   "Rewarded videos of the headless host: watch (reported finished after 3 s) or skip");
    app.add_option("--economy", economy,
                   "Headless: between levels the bot spends what it earned (play, the default: upgrades, "
                   "equipment, the free wheel spin) or keeps the bare soldier (none)");
    app.add_flag("--autoplay", autoplay, "Headless (implied): let the bot play, the default");
    app.add_flag("--no-autoplay", noAutoplay, "Headless: stay in the lobby instead of letting the bot play");
    app.add_option("--levels", levels,
                   "Headless (implied): stop once N levels are won, or at the frame limit with exit code 1; "
                   "0: no goal, run --frames");
    app.add_option("--report", report, "Headless (implied): write a JSON report of the run into this file");
    app.add_option("--record", record,
                   "Headless (implied): record the run (seed, content hash, every input by frame, the world "
                   "each second) into this file; the run starts from a new game, saves kept in memory");
    app.add_option(
        "--replay", replay,
        "Headless (implied): play a recording again, with its seed and settings, checking the world "
        "each second; stops at the first difference (exit code 8), or before the start when the "
        "recording is unusable or the content changed (exit code 7)");
    app.add_flag("--watch", o.watch, "In the window: the bot plays while you watch");
    app.add_option("--until", o.until,
                   "With --screenshot: take it once the win or lose screen has been up for a second");

    // The first entry stands in for the program name, which the parser skips. The other pointers
    // borrow from `args`, so they hold only while it lives unchanged.
    std::vector<const char*> argv{"zombie-defense"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        parsed.exit = true;
        // CLI11 reports a request for help as an exception too, one with exit code 0; a real
        // mistake has a different code.
        if (e.get_exit_code() == 0) {
            parsed.message = app.help();
            parsed.exitCode = 0;
        } else {
            parsed.message = std::string(e.what()) + "\n";
            parsed.exitCode = kExitUsage;
        }
        return parsed;
    }

    std::vector<std::string> errors;
    // Tells an option that was given from one left at its default. CLI11 throws for a name it does
    // not know, so the names used below must match those registered above.
    const auto count = [&app](const char* name) { return app.count(name); };
    // Leaves `target` at its default when the option is absent or refused. The range must fit the
    // type of `target`, because the cast does not check it.
    auto readNumber = [&](const char* option, const std::string& text, std::uint64_t min, std::uint64_t max,
                          auto& target) {
        if (count(option) == 0)
            return;
        if (auto value = WholeNumber(text, min, max))
            target = static_cast<std::remove_reference_t<decltype(target)>>(*value);
        else
            errors.push_back(NumberError(option, text, min, max));
    };
    readNumber("--frames", frames, 0, INT_MAX, o.run.frames);
    readNumber("--levels", levels, 0, INT_MAX, o.run.levels);
    // Here the range is all of 64 bits, so among digit strings only an overflow is refused.
    readNumber("--seed", seed, 0, std::numeric_limits<std::uint64_t>::max(), o.run.seed);
    readNumber("--width", width, 120, 4096, o.width);
    readNumber("--height", height, 200, 4096, o.height);
    // Kept apart from the number because 0 is a valid frame count and cannot mean "not given".
    o.framesGiven = count("--frames") > 0;

    for (const Choice& choice :
         {Choice{"--lang", &o.run.lang, {"zh", "en"}}, Choice{"--ad-policy", &adPolicy, {"watch", "skip"}},
          Choice{"--economy", &economy, {"none", "play"}}, Choice{"--until", &o.until, {"win", "lose"}}}) {
        if (count(choice.option) == 0)
            continue;
        // The match is exact, including case: '--lang EN' yields "--lang needs zh or en, got
        // 'EN'".
        bool known = false;
        for (const std::string& allowed : choice.allowed)
            known = known || *choice.value == allowed;
        if (!known) {
            errors.push_back(std::string(choice.option) + " needs " + choice.allowed[0] + " or " +
                             choice.allowed[1] + ", got '" + *choice.value + "'");
        }
    }

    // Contradictions: each pair would otherwise have one side quietly ignored.
    if (autoplay && noAutoplay)
        errors.push_back("--autoplay and --no-autoplay contradict each other: choose one");
    // The option that made the run headless, for the messages below.
    std::string headlessBy;
    // The order of this list decides which option is named, not the order typed: with --record and
    // --headless both given, the messages say --headless. An option missing from the list, such as
    // --economy, does not choose headless mode by itself.
    for (const char* option : {"--headless", "--autoplay", "--levels", "--report", "--record", "--replay"}) {
        if (headlessBy.empty() && count(option) > 0)
            headlessBy = option;
    }
    if (!headlessBy.empty()) {
        const std::string why =
            headlessBy == "--headless" ? "--headless" : headlessBy + " (which runs headless)";
        if (o.watch)
            errors.push_back("--watch shows the bot in the window; it cannot be combined with " + why);
        // The count also catches the option when it is given an empty text.
        if (!o.script.empty() || count("--script") > 0)
            errors.push_back("--script feeds input to the window; it cannot be combined with " + why);
        if (!o.screenshot.empty() || count("--screenshot") > 0)
            errors.push_back("--screenshot pictures the window; it cannot be combined with " + why);
    }
    // --report and --headless are not in the list below, so both may accompany a replay. --watch,
    // --script and --screenshot were already refused above, as --replay implies headless.
    if (count("--replay") > 0) {
        // The recording decides these; a second say would be quietly ignored.
        for (const char* option : {"--seed", "--frames", "--levels", "--economy", "--ad-policy", "--lang",
                                   "--data-dir", "--record", "--autoplay", "--no-autoplay"}) {
            if (count(option) > 0)
                errors.push_back(std::string("--replay plays the recording with its own settings; ") +
                                 option + " cannot be combined with it");
        }
    }
    if (count("--record") > 0 && count("--data-dir") > 0)
        errors.push_back(
            "--record starts from a new game with its saves in memory; --data-dir cannot be combined "
            "with it");
    if (count("--until") > 0 && count("--screenshot") == 0)
        errors.push_back("--until says when to take the screenshot; it needs --screenshot FILE.png");

    // Past this point every given number is in range and every choice is one of its allowed words.
    if (!errors.empty()) {
        parsed.exit = true;
        parsed.exitCode = kExitUsage;
        for (const std::string& error : errors)
            parsed.message += error + "\n";
        return parsed;
    }

    // Playing is the default, so only the negative flag matters here; `autoplay` served to choose
    // headless mode and to detect the contradiction.
    o.run.autoplay = !noAutoplay;
    // One comparison settles each choice, as the check above left just two possible words.
    o.run.adPolicy = adPolicy == "skip" ? AdPolicy::Skip : AdPolicy::Watch;
    o.run.economy = economy == "none" ? EconomyPolicy::None : EconomyPolicy::Play;
    o.run.reportPath = report;
    o.run.recordPath = record;
    o.run.replayPath = replay;
    // An empty path counts as not given and falls back to the default folder, here and for the
    // data folder.
    o.run.assetsDir = assets.empty() ? DefaultAssetsDir() : std::filesystem::path(assets);
    o.run.dataDir =
        dataDir.empty() ? engine::DefaultDataFolder("zombie-defense") : std::filesystem::path(dataDir);
    o.headless = !headlessBy.empty();
    // With nowhere to open a window the game plays itself, unless the window was the point.
    if (!o.headless && !hasDisplay && o.screenshot.empty() && o.script.empty() && !o.watch) {
        parsed.notice =
            "no display: running headless autoplay (--headless chooses this mode; --screenshot, --script "
            "and --watch need a display)";
        o.headless = true;
    }
    // Has to follow the display rule above, which can still switch `headless` on. With --levels 3
    // and no --frames the limit is worked out for 3 levels; with --levels 0 the default frame
    // count stays.
    if (o.headless && o.run.levels > 0 && !o.framesGiven)
        o.run.frames = FrameLimitFor(o.run.levels);
    // A screenshot without --frames is taken after 120 frames, two seconds at 60 Hz.
    if (!o.headless && !o.framesGiven)
        o.run.frames = o.screenshot.empty() ? -1 : 120;  // -1: play until closed
    return parsed;
}

}  // namespace sim
